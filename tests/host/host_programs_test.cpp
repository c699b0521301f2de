// What runs as a program on the host: a regular file the user may execute, whatever its name or
// the names of the directories above it, asked of a real tree by a user who is not root; a DOS
// program by its host name and first bytes; and on a file system without execute bits, seen
// through the file-system seam, what the first bytes say.
#include <gtest/gtest.h>
#include <unistd.h>

#include <optional>
#include <string>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/host_files.h"
#include "platform/host/program_kinds.h"

namespace platform::host {
namespace {

TEST(HostPrograms, ARegularFileTheUserMayExecute) {
    if (getuid() != 0) GTEST_SKIP() << "needs root to ask as another user";
    TempTree tree;
    chmod(tree.Root().c_str(), 0755);
    tree.File("hello", "#!/bin/sh\n", 0755);
    tree.File("readme.comments", "text", 0644);  // its alias ends in .COM
    tree.Dir("example.com");
    chmod(tree.Path("example.com").c_str(), 0755);
    tree.File("example.com/notes.txt", "text", 0644);
    tree.File("ownerx", "#!/bin/sh\n", 0744);  // root's: only root may run it
    tree.Link("tool", "hello");
    tree.Link("dirlink", "example.com");
    tree.Fifo("pipe");
    chmod(tree.Path("pipe").c_str(), 0777);

    struct Case {
        const char* dosPath;
        bool program;
    };
    const std::vector<Case> cases = {
        {"C:\\HELLO", true},         {"C:\\TOOL", true},
        {"C:\\README~1.COM", false}, {"C:\\EXAMPLE.COM\\NOTES.TXT", false},
        {"C:\\EXAMPLE.COM", false},  {"C:\\DIRLINK", false},
        {"C:\\OWNERX", false},       {"C:\\PIPE", false},
        {"C:\\MISSING", false},
    };

    PosixFileSystem fs;
    HostFiles files(fs, {{'C', DriveKind::kHardDisk, tree.Root()}}, tree.Root());
    // The names a DOS rule would take for programs are there.
    ASSERT_TRUE(files.FileExists("C:\\README~1.COM"));
    ASSERT_TRUE(files.FileExists("C:\\EXAMPLE.COM\\NOTES.TXT"));
    std::string answers = AsNobody([&] {
        std::string text;
        for (const Case& c : cases) text += files.IsProgram(c.dosPath) ? '1' : '0';
        return text;
    });
    ASSERT_EQ(answers.size(), cases.size()) << answers;
    for (std::size_t i = 0; i < cases.size(); ++i)
        EXPECT_EQ(answers[i] == '1', cases[i].program) << cases[i].dosPath;
}

}  // namespace

namespace {

struct KindCase {
    const char* dosPath;
    ProgramKind kind;
};

void ExpectKinds(HostFiles& files, const std::vector<KindCase>& cases) {
    for (const KindCase& c : cases) {
        std::string hostPath;
        EXPECT_EQ(files.ProgramAt(c.dosPath, hostPath), c.kind) << c.dosPath;
        EXPECT_EQ(files.IsProgram(c.dosPath), c.kind != ProgramKind::kNone) << c.dosPath;
    }
}

const std::string kElfStart = std::string(
    "\x7f"
    "ELF\x02\x01\x01",
    7);

TEST(DosPrograms, ByTheirHostNameAndFirstBytes) {
    TempTree tree;
    tree.File("KEEN1.EXE", std::string("MZ\x90\x00", 4));
    tree.File("old.exe", std::string("ZM\x90\x00", 4));
    tree.File("fake.exe", "plain text");
    tree.File("TAIL.COM", "\xb4\x4c\xcd\x21");
    tree.File("setup.bat", "@echo off\r\n");
    tree.File("Mixed.Bat", "@echo off\r\n");
    tree.File("tool.com", "#!/bin/sh\n", 0755);  // the host runs it
    // Copied with the execute bits of a stick.
    tree.File("copied.com", "\xb4\x4c\xcd\x21", 0755);
    tree.File("copied.exe", std::string("MZ\x90\x00", 4), 0755);
    tree.File("other", "\xca\xfe\xba\xbe", 0755);  // what binfmt_misc may run
    tree.File("readme.comments", "text");          // its alias ends in .COM
    tree.File("notes.txt", "text");
    tree.Dir("x.exe");
    tree.Link("link.com", "TAIL.COM");

    PosixFileSystem fs;
    HostFiles files(fs, {{'C', DriveKind::kHardDisk, tree.Root()}}, tree.Root());
    ExpectKinds(files, {
                           {"C:\\KEEN1.EXE", ProgramKind::kDos},
                           {"C:\\OLD.EXE", ProgramKind::kDos},
                           {"C:\\FAKE.EXE", ProgramKind::kNone},
                           {"C:\\TAIL.COM", ProgramKind::kDos},
                           {"C:\\SETUP.BAT", ProgramKind::kDos},
                           {"C:\\MIXED.BAT", ProgramKind::kDos},
                           {"C:\\TOOL.COM", ProgramKind::kHost},
                           {"C:\\COPIED.COM", ProgramKind::kDos},
                           {"C:\\COPIED.EXE", ProgramKind::kDos},
                           {"C:\\OTHER", ProgramKind::kHost},
                           {"C:\\README~1.COM", ProgramKind::kNone},
                           {"C:\\NOTES.TXT", ProgramKind::kNone},
                           {"C:\\X.EXE", ProgramKind::kNone},
                           {"C:\\LINK.COM", ProgramKind::kDos},
                           {"C:\\MISSING.COM", ProgramKind::kNone},
                       });
}

// A volume without execute bits under the test's directory: every file there shows them, as
// vfat does. The listing never looks into a file or the mount table.
class WithoutExecuteBits : public PosixFileSystem {
  public:
    std::optional<std::string> FileSystemType(const std::string&) override {
        ++typeQueries;
        return "vfat";
    }
    std::size_t ReadStart(const std::string& path, char* buffer, std::size_t size) override {
        ++startsRead;
        return PosixFileSystem::ReadStart(path, buffer, size);
    }
    int typeQueries = 0;
    int startsRead = 0;
};

TEST(DosPrograms, OnAFileSystemWithoutExecuteBitsTheFirstBytesTell) {
    TempTree tree;
    tree.File("notes.txt", "text", 0755);
    tree.File("prog", kElfStart, 0755);
    tree.File("run.sh", "#!/bin/sh\n", 0755);
    tree.File("TAIL.COM", "\xb4\x4c\xcd\x21", 0755);
    tree.File("KEEN1.EXE", std::string("MZ\x90\x00", 4), 0755);
    tree.File("empty", "", 0755);

    WithoutExecuteBits fs;
    HostFiles files(fs, {{'C', DriveKind::kRemovableDisk, tree.Root()}}, tree.Root());
    platform::SearchRec rec;
    int listed = 0;
    for (std::uint16_t error = files.FindFirst("C:\\*.*", 0x31, rec); error == 0;
         error = files.FindNext(rec))
        ++listed;
    EXPECT_EQ(listed, 6);
    EXPECT_EQ(fs.typeQueries + fs.startsRead, 0) << "the listing examined a file's content";

    ExpectKinds(files, {
                           {"C:\\NOTES.TXT", ProgramKind::kNone},
                           {"C:\\PROG", ProgramKind::kHost},
                           {"C:\\RUN.SH", ProgramKind::kHost},
                           {"C:\\TAIL.COM", ProgramKind::kDos},
                           {"C:\\KEEN1.EXE", ProgramKind::kDos},
                           {"C:\\EMPTY", ProgramKind::kNone},
                       });
}

TEST(DosPrograms, TheFileSystemTypeComesFromTheMountTable) {
    PosixFileSystem fs;
    EXPECT_EQ(fs.FileSystemType("/proc/version"), "proc");
    EXPECT_EQ(fs.FileSystemType("/no/such/file"), std::nullopt);
}

}  // namespace
}  // namespace platform::host
