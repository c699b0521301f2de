// The hand-over file the shell integration reads, the rule for names on a command line, and
// the name the program leaves in the emulated keyboard ring.
#include "platform/host/shell_handover.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/bios.h"
#include "platform/pc.h"
#include "shell/keyboard_handover.h"
#include "support/machine_test.h"

namespace platform::host {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void Put(const fs::path& path, std::string_view bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// A private directory for each test, removed afterwards.
class ScratchTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::string pattern = (fs::temp_directory_path() / "handover_test.XXXXXX").string();
        ASSERT_NE(mkdtemp(pattern.data()), nullptr);
        dir_ = pattern;
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path dir_;
};

class HandOverFileTest : public ScratchTest {
  protected:
    void SetUp() override {
        ScratchTest::SetUp();
        file_ = dir_ / "handover";
        Fresh(file_);
    }

    // An empty file as mktemp makes it, private to its owner.
    static void Fresh(const fs::path& path) {
        Put(path, "");
        fs::permissions(path, fs::perms::owner_read | fs::perms::owner_write);
    }

    fs::path file_;
};

using QuotingTest = ScratchTest;

TEST_F(HandOverFileTest, HoldsTheRawBytesOfDirectoryAndNameEachEndedByANul) {
    const std::string name = "it's $(touch x) \\ \xE9\xFF";
    ASSERT_EQ(WriteHandOverFile(file_, "/srv/a b", name), HandOverFileResult::kWritten);
    EXPECT_EQ(Contents(file_), std::string("/srv/a b\0", 9) + name + std::string(1, '\0'));

    const fs::path other = dir_ / "other";
    Fresh(other);
    ASSERT_EQ(WriteHandOverFile(other, "/", std::nullopt), HandOverFileResult::kWritten);
    EXPECT_EQ(Contents(other), std::string("/\0", 2));
}

// Only what mktemp makes is written: every other file, the user's own (and as root any of
// root's), is refused and left with its contents. A link in the directory part is followed as
// mktemp followed it, and judged by the file it leads to.
TEST_F(HandOverFileTest, RefusesAnyFileButAFreshPrivateOneAndLeavesItAsItIs) {
    constexpr auto kPrivate = fs::perms::owner_read | fs::perms::owner_write;
    const bool root = geteuid() == 0;
    struct Case {
        std::string_view what;
        std::string_view contents;
        fs::perms perms;
        bool secondLink;
        bool throughLinkedDirectory;
        HandOverFileResult expected;
    };
    const Case cases[] = {
        {"holds data", "older contents", kPrivate, false, false, HandOverFileResult::kNotEmpty},
        {"hard link", "", kPrivate, true, false, HandOverFileResult::kOtherLinks},
        {"hard link with data", "theirs", kPrivate, true, false, HandOverFileResult::kOtherLinks},
        {"group may read", "", kPrivate | fs::perms::group_read, false, false,
         HandOverFileResult::kOpenToOthers},
        {"others may write", "", kPrivate | fs::perms::others_write, false, false,
         HandOverFileResult::kOpenToOthers},
        // Only root gets so far as the check; anyone else is refused the opening.
        {"read-only", "", fs::perms::owner_read, false, false,
         root ? HandOverFileResult::kReadOnly : HandOverFileResult::kSystemError},
        {"data through a linked directory", "older contents", kPrivate, false, true,
         HandOverFileResult::kNotEmpty},
        {"fresh through a linked directory", "", kPrivate, false, true,
         HandOverFileResult::kWritten},
    };
    int n = 0;
    for (const Case& c : cases) {
        const fs::path real = dir_ / ("case" + std::to_string(n++));
        fs::create_directory(real);
        Put(real / "handover", c.contents);
        fs::permissions(real / "handover", c.perms);
        if (c.secondLink) fs::create_hard_link(real / "handover", real / "elsewhere");
        fs::path path = real / "handover";
        if (c.throughLinkedDirectory) {
            fs::create_directory_symlink(real, real.string() + "-link");
            path = real.string() + "-link/handover";
        }
        EXPECT_EQ(WriteHandOverFile(path, "/tmp", "x"), c.expected) << c.what;
        if (c.expected == HandOverFileResult::kWritten)
            EXPECT_EQ(Contents(real / "handover"), std::string("/tmp\0x\0", 7)) << c.what;
        else
            EXPECT_EQ(Contents(real / "handover"), c.contents) << c.what;
    }
}

// Stopped by a file-size limit, at the start of the record or in its middle (as by a full
// disk), the write is a refusal with its reason, never the end of the process by SIGXFSZ, and
// the file is left empty: never a directory cut short that the shell could change into.
TEST_F(HandOverFileTest, ARecordOverAFileSizeLimitIsRefusedAndTakenBack) {
    for (rlim_t bytes : {rlim_t{0}, rlim_t{10}}) {
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const rlimit limit{bytes, bytes};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(2);
            const bool failed = WriteHandOverFile(file_, "/srv/longer/than/ten", "name") ==
                                HandOverFileResult::kSystemError;
            _exit(failed && errno == EFBIG ? 0 : 1);
        }
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << bytes << ": " << status;
        EXPECT_EQ(Contents(file_), "") << bytes;
    }
}

TEST_F(HandOverFileTest, NeverFollowsASymbolicLink) {
    const fs::path target = dir_ / "target";
    Put(target, "untouched");
    const fs::path link = dir_ / "link";
    fs::create_symlink(target, link);
    EXPECT_EQ(WriteHandOverFile(link, "/tmp", "x"), HandOverFileResult::kSymbolicLink);
    EXPECT_EQ(Contents(target), "untouched");
}

TEST_F(HandOverFileTest, RefusesWhatIsNotARegularFile) {
    EXPECT_EQ(WriteHandOverFile(dir_, "/tmp", std::nullopt), HandOverFileResult::kNotRegularFile);
    // Opening a FIFO with no reader must neither wait nor write.
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    EXPECT_EQ(WriteHandOverFile(fifo, "/tmp", std::nullopt), HandOverFileResult::kNotRegularFile);
    EXPECT_EQ(WriteHandOverFile("/dev/null", "/tmp", std::nullopt),
              HandOverFileResult::kNotRegularFile);
}

TEST_F(HandOverFileTest, RefusesAFileOwnedBySomeoneElseAndLeavesItAlone) {
    if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
    Put(file_, "theirs");
    ASSERT_EQ(chown(file_.c_str(), 65534, 65534), 0);
    EXPECT_EQ(WriteHandOverFile(file_, "/tmp", "x"), HandOverFileResult::kNotOwnedByUser);
    EXPECT_EQ(Contents(file_), "theirs");
}

TEST_F(HandOverFileTest, AMissingFileIsNotCreated) {
    const fs::path missing = dir_ / "missing";
    EXPECT_EQ(WriteHandOverFile(missing, "/tmp", std::nullopt), HandOverFileResult::kSystemError);
    EXPECT_EQ(errno, ENOENT);
    EXPECT_FALSE(fs::exists(missing));
}

TEST(CommandLineNameTest, ControlCharactersDelAndC1ControlsNeverFit) {
    struct Case {
        std::string name;
        bool fits;
    };
    const Case cases[] = {
        {"README.TXT", true},
        {"a b'c\\d$(touch sentinel)", true},
        {"caf\xE9", true},             // Latin-1, not UTF-8
        {"\xFF\xFE", true},            // invalid UTF-8
        {"gr\xC3\xBC\xC3\x9F", true},  // UTF-8 "grüß"
        {"\xC2\xA0", true},            // U+00A0, the first character after the C1 block
        {"a\nb", false},
        {"a\tb", false},
        {"\x1B[31m", false},
        {std::string("a\0b", 3), false},
        {"a\x7F", false},
        {"a\x9B"
         "31m",
         false},  // raw 8-bit CSI
        {"a\xC2\x9B"
         "31m",
         false},                  // CSI in UTF-8
        {"\xC2\x80", false},      // U+0080
        {"\xE0\x82\x9B", false},  // an overlong form decodes to nothing; 9Bh stays raw C1
    };
    for (const Case& c : cases) EXPECT_EQ(FitsOnCommandLine(c.name), c.fits) << c.name;
}

TEST(CommandLineNameTest, ANameThatLooksLikeAnOptionGetsADirectoryInFront) {
    EXPECT_EQ(CommandLineWord("-rf"), "./-rf");
    EXPECT_EQ(CommandLineWord("--"), "./--");
    EXPECT_EQ(CommandLineWord("a-b"), "a-b");
    EXPECT_EQ(CommandLineWord(".."), "..");
    EXPECT_EQ(CommandLineWord("/media/usb"), "/media/usb");
}

// What sh reads back from the quoted word must be the word itself, and nothing may run.
TEST_F(QuotingTest, ReadsBackAsTheSameWordInSh) {
    const std::string sentinel = (dir_ / "sentinel").string();
    const std::string words[] = {
        "plain.txt",
        "a b",
        "it's",
        "back\\slash",
        "trailing\\",
        "$(touch " + sentinel + ")",
        "`touch " + sentinel + "`",
        "~user",
        "*",
        "a;b|c&d",
        "caf\xE9",
        "''",
        "\\'",
    };
    for (const std::string& word : words) {
        const std::string out = (dir_ / "out").string();
        const std::string command = "printf %s " + QuoteForAnyShell(word) + " >" + out;
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        EXPECT_EQ(Contents(out), word) << command;
        fs::remove(out);
    }
    EXPECT_FALSE(fs::exists(sentinel));
    EXPECT_EQ(QuoteForAnyShell("README.TXT"), "README.TXT");
    EXPECT_EQ(QuoteForAnyShell("a\\b"), "'a'\\\\'b'");  // fish has no backslash in quotes
}

class TypedTextTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
};

TEST_F(TypedTextTest, ReadsWhatTheProgramTypedAndNothingWhenTheRingIsEmpty) {
    vm.pc().StoreKey(0x1E61);  // type-ahead, discarded by the hand-over
    TypeIntoKeyboard(platform::DosName("README12.TXT"));
    EXPECT_EQ(platform::host::TypedText(vm.pc()), "README12.TXT");
    TypeIntoKeyboard("äB"_cp);
    EXPECT_EQ(platform::host::TypedText(vm.pc()), std::string("\x84"  // the PC's ä
                                                              "B"));
    bios::ClearKeyboardBuffer();
    EXPECT_EQ(platform::host::TypedText(vm.pc()), "");
}

TEST_F(TypedTextTest, FollowsTheRingAcrossItsEnd) {
    platform::Pc& pc = vm.pc();
    pc.WriteWord(platform::bda::kKeyboardHead, 0x3C);
    pc.WriteWord(platform::bda::kKeyboardTail, 0x3C);
    pc.StoreKey('X');
    pc.StoreKey('Y');
    EXPECT_EQ(pc.ReadWord(platform::bda::kKeyboardTail), 0x20);
    EXPECT_EQ(platform::host::TypedText(pc), "XY");
}

}  // namespace
}  // namespace platform::host
