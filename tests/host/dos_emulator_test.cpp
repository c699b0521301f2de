// DOS programs in the DOS emulator: the line its DOS shell runs, and how the emulator is found
// and started, with stand-in emulators that record where and how they were run.
#include "platform/host/dos_emulator.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "host/temp_tree.h"
#include "platform/host/child_programs.h"
#include "platform/host/editor_stand_in.h"
#include "platform/host/host_files.h"

namespace platform::host {
namespace {

TEST(DosCommandLines, TheProgramByItsFullPathAndTheTailAsTyped) {
    using Lines = std::vector<std::string>;
    struct Case {
        const char* name;
        std::string tail;
        Lines lines;
    };
    const std::vector<Case> cases = {
        {"TAIL.COM", "", {"C:\\TAIL.COM"}},
        {"TAIL.COM", "/X  \"two words\" a>b", {"C:\\TAIL.COM /X  \"two words\" a>b"}},
        {"KEEN1.EXE",
         "\x81"
         "ber",
         {"C:\\KEEN1.EXE \x81"
          "ber"}},  // code page 437 as it stands
        // The emulator reads its lines as a batch file's, which would expand these.
        {"50%.COM", "50% %PATH%", {"C:\\50%%.COM 50%% %%PATH%%"}},
        {"TAIL.COM", std::string("a\tb\x1b[2J\r\nc\x7f\0", 12), {"C:\\TAIL.COM ab[2Jc"}},
        // A batch file run without CALL would never come back to the emulator's EXIT.
        {"SETUP.BAT", "one", {"CALL C:\\SETUP.BAT one"}},
        // Names of the shell's own commands, and the "@" its batch reader drops.
        {"DEL.COM", "", {"C:\\DEL.COM"}},
        {"MD.BAT", "x", {"CALL C:\\MD.BAT x"}},
        {"@X.COM", "", {"C:\\@X.COM"}},
        // A pipe's stages pass the output on through a file.
        {"TAIL.COM",
         "a \"b|c\" | MORE | SORT /R",
         {"C:\\TAIL.COM a \"b|c\"  >Y:\\PIPE1.TMP", " MORE  <Y:\\PIPE1.TMP >Y:\\PIPE2.TMP",
          " SORT /R <Y:\\PIPE2.TMP"}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DosCommandLines(c.name, c.tail), c.lines) << c.name << " " << c.tail;
}

class DosEmulatorTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.Dir("games");
        tree.Dir("bin");
        tree.Dir("other");
        tree.Dir("tmp");
        tree.File("games/TAIL.COM", "\xb4\x4c\xcd\x21");
        tree.File("games/setup.bat", "@echo off\r\n");
        tree.File("games/my game.com", "\xb4\x4c\xcd\x21");
    }

    // An emulator that writes its directory and its arguments, one per line in brackets, to
    // `record`; it marks the DOS program failed in the run's directory when the file "fail"
    // exists, and ends with the status the file "status" holds.
    void Emulator(const std::string& relative, const std::string& record = "record") {
        tree.File(relative,
                  "#!/bin/sh\n{ pwd; for a in \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                      tree.Path(record) +
                      "'\n"
                      "for a in \"$@\"; do case $a in 'MOUNT Y '*) run=${a#MOUNT Y };; esac; done\n"
                      "[ -d \"$run\" ] || exit 9\n"
                      "if [ -e '" +
                      tree.Path("fail") + "' ]; then mkdir \"$run/FAILED\"; fi\nexit $(cat '" +
                      tree.Path("status") + "' 2>/dev/null || echo 0)\n",
                  0755);
    }
    // The record with the run's directory, made afresh for each run, as RUN.
    std::string Record() const {
        std::string record = tree.Read("record");
        constexpr std::string_view kRunDir = "/torlane-dos.";
        constexpr std::size_t kUniqueLetters = 6;
        for (std::size_t at = record.find(kRunDir); at != std::string::npos;
             at = record.find(kRunDir, at))
            record.replace(at, kRunDir.size() + kUniqueLetters, "/RUN");
        return record;
    }
    // The lines every emulator runs, after its own options.
    std::string Lines(const std::string& secureMode, const std::string& program) const {
        return "[-noautoexec]\n[-c]\n[MOUNT C .]\n[-c]\n[MOUNT Y " + tree.Path("tmp") +
               "/RUN]\n[-c]\n[" + secureMode + "]\n[-c]\n[C:]\n[-c]\n[" + program +
               "]\n[-c]\n[IF ERRORLEVEL 1 MD Y:\\FAILED]\n[-c]\n[EXIT]\n";
    }

    // Runs the DOS program with the emulator variable and PATH given, from the directory OTHER.
    std::uint16_t Run(const char* chosen, const std::string& path, std::string_view dosPath,
                      std::string_view tail) {
        files = std::make_unique<HostFiles>(
            fs, std::vector<platform::host::HostDrive>{{'C', DriveKind::kHardDisk, tree.Root()}},
            tree.Root(), "");
        editor = std::make_unique<EditorStandIn>(*files, nullptr, nullptr, path.c_str());
        emulator = std::make_unique<DosEmulator>(chosen, path.c_str(), tree.Path("tmp").c_str());
        children = std::make_unique<ChildPrograms>(*files, *editor, *emulator);
        EXPECT_EQ(files->ChangeDir("OTHER"), 0);
        return children->Execute(dosPath, tail);
    }

    TempTree tree;
    PosixFileSystem fs;
    std::unique_ptr<HostFiles> files;
    std::unique_ptr<EditorStandIn> editor;
    std::unique_ptr<DosEmulator> emulator;
    std::unique_ptr<ChildPrograms> children;
};

TEST_F(DosEmulatorTest, StartedInTheProgramsDirectoryWhichBecomesDriveC) {
    Emulator("bin/dosbox");
    Emulator("bin/dosbox-x");
    // dosbox-x is preferred wherever PATH has it.
    ASSERT_EQ(Run(nullptr, tree.Path("other") + ":" + tree.Path("bin"), "C:\\GAMES\\TAIL.COM",
                  "a \"b c\""),
              0);
    EXPECT_EQ(Record(),
              tree.Path("games") +
                  "\n[-fastlaunch]\n[-nopromptfolder]\n[-userconf]\n[-conf]\n[/dev/null]\n" +
                  Lines("Z:\\SYSTEM\\CONFIG.COM -securemode", "C:\\TAIL.COM a \"b c\""));
    EXPECT_EQ(emulator->EndNotice(), "");
    EXPECT_EQ(children->TakeExitCode(), 0);
}

// Each reads the user's configuration, never the program directory's, and gets its own secure
// mode's line, in the encoding it reads its lines in. A chosen one is told by its name.
TEST_F(DosEmulatorTest, EachEmulatorWithTheUsersConfigurationAndItsSecureMode) {
    struct Case {
        const char* file;
        std::string options;
        const char* secureMode;
        const char* program;
    };
    const std::vector<Case> cases = {
        {"dosbox-staging", "[--nolocalconf]\n", "Z:\\CONFIG.COM -securemode",
         "C:\\TAIL.COM \xc3\xbc"
         "ber"},
        {"dosbox", "[-userconf]\n[-conf]\n[/dev/null]\n", "Z:\\CONFIG.COM -securemode",
         "C:\\TAIL.COM \x81"
         "ber"},
        {"my-emulator", "[-userconf]\n[-conf]\n[/dev/null]\n", "Z:\\CONFIG.COM -securemode",
         "C:\\TAIL.COM \x81"
         "ber"},
    };
    for (const Case& c : cases) {
        std::string file = std::string("bin/") + c.file;
        Emulator(file);
        ASSERT_EQ(Run(tree.Path(file).c_str(), "", "C:\\GAMES\\TAIL.COM",
                      "\x81"
                      "ber"),
                  0)
            << c.file;
        EXPECT_EQ(Record(), tree.Path("games") + "\n" + c.options + Lines(c.secureMode, c.program))
            << c.file;
    }
}

// The browsed medium may hold a file of the emulator's name, which must never run.
TEST_F(DosEmulatorTest, TheEmulatorOnlyAlongTheAbsoluteEntriesOfPath) {
    Emulator("games/dosbox-x", "decoy");
    Emulator("other/dosbox-x", "decoy");
    Emulator("bin/dosbox");
    ASSERT_EQ(chdir(tree.Path("other").c_str()), 0);
    ASSERT_EQ(Run(nullptr, ".::other:" + tree.Path("bin"), "C:\\GAMES\\TAIL.COM", ""), 0);
    EXPECT_EQ(Record().substr(0, tree.Path("games").size() + 13),
              tree.Path("games") + "\n[-userconf]\n");  // dosbox's
    for (const char* chosen : {"dosbox-x", "./dosbox-x", "../other/dosbox-x"}) {
        EXPECT_EQ(Run(chosen, ":.", "C:\\GAMES\\TAIL.COM", ""), dos_error::kFileNotFound) << chosen;
        EXPECT_NE(emulator->EndNotice().find("absolute"), std::string::npos)
            << emulator->EndNotice();
    }
    EXPECT_EQ(tree.Read("decoy"), "");
    ASSERT_EQ(chdir("/"), 0);
}

// The emulator's own failure, else whether the DOS program's shell saw a code other than 0; the
// run's directory is gone either way.
TEST_F(DosEmulatorTest, TheExitCodeAsFarAsTheEmulatorTellsIt) {
    Emulator("bin/dosbox");
    struct Case {
        bool programFailed;
        const char* emulatorStatus;
        std::uint16_t code;
    };
    for (Case c :
         {Case{false, "0", 0}, Case{true, "0", 1}, Case{true, "3", 3}, Case{false, "9", 9}}) {
        if (c.programFailed) tree.File("fail");
        tree.File("status", c.emulatorStatus);
        ASSERT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\TAIL.COM", ""), 0);
        EXPECT_EQ(children->TakeExitCode(), c.code) << c.programFailed << c.emulatorStatus;
        EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
        std::filesystem::remove(tree.Path("fail"));
    }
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

// The emulator gives names of its own to the others, and ignores case; it takes only so many
// lines.
TEST_F(DosEmulatorTest, AProgramTheEmulatorMightTakeForAnotherIsNotRun) {
    Emulator("bin/dosbox");
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\MYGAME~1.COM", ""),
              dos_error::kFileNotFound);
    ASSERT_TRUE(files->FileExists("C:\\GAMES\\MYGAME~1.COM"));
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\TAIL.COM", "|A|B|C|D|E"),
              dos_error::kFileNotFound);
    tree.File("games/Setup.bat", "@echo off\r\n");
    EXPECT_EQ(Run(nullptr, tree.Path("bin"), "C:\\GAMES\\SETUP.BAT", ""), dos_error::kFileNotFound);
    EXPECT_EQ(tree.Read("record"), "");
    EXPECT_EQ(emulator->EndNotice(), "") << "an emulator was there";
    EXPECT_TRUE(std::filesystem::is_empty(tree.Path("tmp")));
}

}  // namespace
}  // namespace platform::host
