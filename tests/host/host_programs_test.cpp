// What runs as a program on the host: a regular file the user may execute, whatever its name or
// the names of the directories above it; asked of a real tree by a user who is not root.
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/host_files.h"

namespace {

using platform::DriveKind;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;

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
