// DOS programs in the DOS emulator: the line its DOS shell runs, and how the emulator is found
// and started, with stand-in emulators that record where and how they were run.
#include "platform/host/dos_emulator.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/child_programs.h"
#include "platform/host/editor_stand_in.h"
#include "platform/host/host_files.h"

namespace {

using platform::DriveKind;
using platform::host::ChildPrograms;
using platform::host::DosCommandLine;
using platform::host::DosEmulator;
using platform::host::EditorStandIn;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;
namespace dos_error = platform::dos_error;

TEST(DosCommandLine, TheTailAsTypedAfterTheName) {
    struct Case {
        const char* name;
        std::string tail;
        const char* line;
    };
    const std::vector<Case> cases = {
        {"TAIL.COM", "", "TAIL.COM"},
        {"TAIL.COM", "/X  \"two words\" a>b", "TAIL.COM /X  \"two words\" a>b"},
        {"KEEN1.EXE",
         "\x81"
         "ber",
         "KEEN1.EXE \x81"
         "ber"},  // code page 437 as it stands
        // The emulator reads its lines as a batch file's, which would expand these.
        {"TAIL.COM", "50% %PATH%", "TAIL.COM 50%% %%PATH%%"},
        {"TAIL.COM", std::string("a\tb\x1b[2J\r\nc\x7f", 12), "TAIL.COM ab[2Jc"},
        // A batch file run without CALL would never come back to the emulator's EXIT.
        {"SETUP.BAT", "one", "CALL SETUP.BAT one"},
    };
    for (const Case& c : cases) EXPECT_EQ(DosCommandLine(c.name, c.tail), c.line) << c.line;
}

class DosEmulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.Dir("games");
        tree.Dir("bin");
        tree.Dir("other");
        tree.File("games/TAIL.COM", "\xb4\x4c\xcd\x21");
        tree.File("games/setup.bat", "@echo off\r\n");
        tree.File("games/my game.com", "\xb4\x4c\xcd\x21");
    }

    // An emulator that writes its directory and its arguments, one per line in brackets.
    void Emulator(const std::string& relative) {
        tree.File(relative,
                  "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                      tree.Path("record") + "'\n",
                  0755);
    }

    // Runs the DOS program with the emulator variable and PATH given, from the directory OTHER.
    std::uint16_t Run(const char* chosen, const std::string& path, std::string_view dosPath,
                      std::string_view tail) {
        files = std::make_unique<HostFiles>(
            fs, std::vector<platform::host::HostDrive>{{'C', DriveKind::kHardDisk, tree.Root()}},
            tree.Root(), "");
        editor = std::make_unique<EditorStandIn>(*files, nullptr, nullptr, path.c_str());
        emulator = std::make_unique<DosEmulator>(chosen, path.c_str());
        EXPECT_EQ(files->ChangeDir("OTHER"), 0);
        return ChildPrograms(*files, *editor, *emulator).Execute(dosPath, tail);
    }

    TempTree tree;
    PosixFileSystem fs;
    std::unique_ptr<HostFiles> files;
    std::unique_ptr<EditorStandIn> editor;
    std::unique_ptr<DosEmulator> emulator;
};

TEST_F(DosEmulatorTest, StartedInTheProgramsDirectoryWhichBecomesDriveC) {
    Emulator("bin/dosbox");
    Emulator("bin/dosbox-x");
    // dosbox-x is preferred wherever PATH has it.
    ASSERT_EQ(Run(nullptr, tree.Path("other") + ":" + tree.Path("bin"), "C:\\GAMES\\TAIL.COM",
                  "a \"b c\""),
              0);
    EXPECT_EQ(tree.Read("record"), tree.Path("games") +
                                       "\n[-fastlaunch]\n[-nopromptfolder]\n[-noautoexec]\n"
                                       "[-c]\n[MOUNT C .]\n[-c]\n[C:]\n[-c]\n[TAIL.COM a \"b c\"]\n"
                                       "[-c]\n[EXIT]\n");
    EXPECT_EQ(emulator->EndNotice(), "");
}

TEST_F(DosEmulatorTest, TheChosenEmulatorTakesDosboxsOptionsUnlessItsNameSaysOtherwise) {
    Emulator("bin/dosbox-x");
    Emulator("other/my-emulator");
    ASSERT_EQ(
        Run(tree.Path("other/my-emulator").c_str(), tree.Path("bin"), "C:\\GAMES\\SETUP.BAT", ""),
        0);
    EXPECT_EQ(tree.Read("record"), tree.Path("games") +
                                       "\n[-noautoexec]\n[-c]\n[MOUNT C .]\n[-c]\n[C:]\n"
                                       "[-c]\n[CALL SETUP.BAT]\n[-c]\n[EXIT]\n");
}

TEST_F(DosEmulatorTest, TheLineInTheEncodingTheEmulatorReads) {
    Emulator("bin/dosbox-staging");
    ASSERT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\TAIL.COM",
                  "\x81"
                  "ber"),
              0);
    EXPECT_NE(tree.Read("record").find("[TAIL.COM \xc3\xbc"
                                       "ber]"),
              std::string::npos)
        << tree.Read("record");
    Emulator("bin/dosbox");
    ASSERT_EQ(Run(tree.Path("bin/dosbox").c_str(), "", "C:\\GAMES\\TAIL.COM",
                  "\x81"
                  "ber"),
              0);
    EXPECT_NE(tree.Read("record").find("[TAIL.COM \x81"
                                       "ber]"),
              std::string::npos)
        << tree.Read("record");
}

TEST_F(DosEmulatorTest, WithoutAnEmulatorTheStartFailsAndTheEndNamesThePackage) {
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\TAIL.COM", ""), dos_error::kFileNotFound);
    EXPECT_NE(emulator->EndNotice().find("Debian's package dosbox"), std::string::npos)
        << emulator->EndNotice();

    // A chosen emulator that is not there is not replaced by another.
    Emulator("bin/dosbox");
    EXPECT_EQ(Run("dosbox-x", tree.Path("bin"), "C:\\GAMES\\TAIL.COM", ""),
              dos_error::kFileNotFound);
    EXPECT_NE(emulator->EndNotice().find("TORLANE_DOS_EMULATOR"), std::string::npos);
}

// The emulator gives names of its own to the others, and ignores case.
TEST_F(DosEmulatorTest, AProgramTheEmulatorMightTakeForAnotherIsNotRun) {
    Emulator("bin/dosbox");
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\MYGAME~1.COM", ""),
              dos_error::kFileNotFound);
    ASSERT_TRUE(files->FileExists("C:\\GAMES\\MYGAME~1.COM"));
    tree.File("games/Setup.bat", "@echo off\r\n");
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\SETUP.BAT", ""), dos_error::kFileNotFound);
    EXPECT_EQ(tree.Read("record"), "");
    EXPECT_EQ(emulator->EndNotice(), "") << "an emulator was there";
}

}  // namespace
