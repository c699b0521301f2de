// The path prompt: what the typed path browses, what comes back at the prompt, the failures
// that ask again, and the end with Esc.
#include <string>
#include <vector>

#include "support/program_flow.h"

namespace {

using namespace flow;
using platform::DriveKind;
using platform::virtual_pc::VirtualMachine;

void AddTree(VirtualMachine& vm) {
    vm.AddDirectory("C:\\DOS");
    vm.AddFile("C:\\DOS\\FORMAT.EXE");
    vm.AddFile("C:\\DOS\\MODE.COM");
    vm.AddFile("C:\\DOS\\HELP.TXT");
    vm.AddFile("C:\\DOS\\DOSKEY.EXE");
    vm.AddDirectory("C:\\GAMES");
    vm.AddFile("C:\\CONFIG.SYS");
    vm.AddFile("C:\\AUTOEXEC.BAT");
    vm.SetCurrentDirectory("C:\\");
}

std::vector<std::string> ListItems(const VideoMemory& video, int lines) {
    std::vector<std::string> items;
    for (int line = 1; line <= lines; ++line) items.push_back(ListItem(video, line));
    return items;
}

class PromptFlow : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        AddTree(vm);
    }
};

TEST_F(PromptFlow, FirstPromptShowsAStarAndEnterBrowsesTheCurrentDirectory) {
    vm.Snapshot();
    vm.Key(keys::kEnter);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 2u);

    EXPECT_EQ(PromptText(Shot(0)), "*");
    EXPECT_EQ(ShotRow(1, 6, 14, 59), " Bitte Laufwerk, Verzeichnis und Datei wählen:");
    EXPECT_EQ(PathLine(Shot(1)), "C:\\");
    EXPECT_EQ(platform::virtual_pc::AttrAt(Shot(1), 15, 8), 0x20);
    // Every name the search reports, directories first; no ".." in a root.
    EXPECT_EQ(ListItems(Shot(1), 6),
              (std::vector<std::string>{DirItem("DOS"), DirItem("GAMES"),
                                        FileItem("AUTOEXEC", "BAT"), FileItem("CONFIG", "SYS"),
                                        DriveItem('C', "Festplatte"), std::string(24, ' ')}));
    EXPECT_EQ(HighlightedLine(Shot(1)), 1);
}

// Each typed path split into directory, mask and filter; after Esc in the browser the prompt
// shows the directory shown, a backslash and the mask, never the typed extension.
TEST(PromptSplit, TheTypedPathChoosesDirectoryMaskAndFilter) {
    struct Case {
        std::string_view typed;
        std::string pathLine;
        std::vector<std::string> items;
        std::string promptAfterEsc;
    };
    const Case cases[] = {
        {"",
         "C:\\",
         {DirItem("DOS"), DirItem("GAMES"), FileItem("AUTOEXEC", "BAT"), FileItem("CONFIG", "SYS")},
         "C:\\*.*"},
        {"C:\\DOS", "C:\\", {DirItem("DOS"), DriveItem('C', "Festplatte")}, "C:\\DOS.*"},
        {"C:\\DOS\\", "C:\\", {DirItem("DOS"), DriveItem('C', "Festplatte")}, "C:\\DOS.*"},
        {"C:\\DOS\\*.EXE",
         "C:\\DOS",
         {ParentItem(), FileItem("DOSKEY", "EXE"), FileItem("FORMAT", "EXE"),
          DriveItem('C', "Festplatte")},
         "C:\\DOS\\*.*"},
        {"c:\\dos\\*.exe",
         "C:\\DOS",
         {ParentItem(), FileItem("DOSKEY", "EXE"), FileItem("FORMAT", "EXE"),
          DriveItem('C', "Festplatte")},
         "C:\\DOS\\*.*"},
        // The filter is a substring test: ".CO" admits MODE.COM.
        {"C:\\DOS\\M*.CO",
         "C:\\DOS",
         {FileItem("MODE", "COM"), DriveItem('C', "Festplatte")},
         "C:\\DOS\\M*.*"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        Session vm;
        AddTree(vm);
        vm.Key(keys::kBackspace);
        vm.Type(c.typed);
        vm.Key(keys::kEnter);
        vm.Snapshot();
        vm.Key(keys::kEsc);
        vm.Snapshot();
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 2u);
        const VideoMemory& list = vm.snapshots[0].video;
        EXPECT_EQ(PathLine(list), c.pathLine);
        EXPECT_EQ(ListItems(list, static_cast<int>(c.items.size())), c.items);
        EXPECT_EQ(PromptText(vm.snapshots[1].video), c.promptAfterEsc);
        // Esc leaves the directory shown current.
        EXPECT_EQ(vm.CurrentDirectory(), c.pathLine);
    }
}

TEST_F(PromptFlow, EnteringADirectoryKeepsTheFilterAndEscShowsItAtThePrompt) {
    EnterPath(1, "*.BAT");
    vm.Snapshot();
    vm.Key(keys::kEnter);  // on DOS
    vm.Snapshot();
    vm.Key(keys::kEsc);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 3u);
    EXPECT_EQ(ListItems(Shot(0), 4), (std::vector<std::string>{DirItem("DOS"), DirItem("GAMES"),
                                                               FileItem("AUTOEXEC", "BAT"),
                                                               DriveItem('C', "Festplatte")}));
    EXPECT_EQ(PathLine(Shot(1)), "C:\\DOS");
    EXPECT_EQ(ListItems(Shot(1), 2),
              (std::vector<std::string>{ParentItem(), DriveItem('C', "Festplatte")}));
    EXPECT_EQ(PromptText(Shot(2)), "C:\\DOS\\*.*");
}

TEST_F(PromptFlow, EscAtTheFirstPromptPutsTheDosScreenBackAndEndsWithZero) {
    Start();
    // The shell's command line on row 24, the cursor at the start of row 25.
    std::string_view command = "C:\\>TORLANE";
    for (std::size_t i = 0; i < command.size(); ++i)
        vm.pc().PutCell(static_cast<int>(i + 1), 24, static_cast<std::uint8_t>(command[i]), 0x07);
    vm.pc().SetCursorPosition(24, 0);
    vm.Key(keys::kEsc);
    EXPECT_EQ(RunTorlane(), 0);
    EXPECT_EQ(vm.terminalLog, (std::vector<std::string>{"dos-screen"}));
    EXPECT_EQ(Row(25, 1, 11), "C:\\>TORLANE");
    EXPECT_EQ(vm.CurrentDirectory(), "C:\\");
}

// A directory that cannot be shown is reported, the home directory is current again, and the
// prompt asks again with the path rebuilt from what failed.
TEST(PromptFailures, TheBoxNamesTheFailureAndThePromptAsksAgain) {
    struct Case {
        std::string_view typed;
        std::string message;
        std::string promptAgain;
    };
    const Case cases[] = {
        {"A:\\*.*", "Laufwerk nicht bereit", "A:\\*.*"},
        {"C:\\NOWHERE\\*.*", "Verzeichnis nicht gefunden!", "C:\\NOWHERE\\*.*"},
        {"Q:\\*.*", "Verzeichnis nicht gefunden!", "Q:\\*.*"},
        {"C:\\DOS\\X*.*", "File nicht gefunden", "C:\\DOS\\X*.*"},
        {"D:\\*.*", "File nicht gefunden", "D:\\*.*"},  // an empty root
        {"C:\\DOS\\*.BAT", "", ""},                     // ".." is still found
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.typed));
        Session vm;
        AddTree(vm);
        vm.AddDrive('A', DriveKind::kDiskette).ready = false;
        vm.AddDrive('D');
        vm.Key(keys::kBackspace);
        vm.Type(c.typed);
        EXPECT_EQ(vm.RunEnteringTwice(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 2u);
        if (c.message.empty()) {
            // Not a failure: the list is shown and Enter on ".." enters C:\.
            EXPECT_EQ(ListItem(vm.snapshots[0].video, 1), ParentItem());
            EXPECT_EQ(PathLine(vm.snapshots[1].video), "C:\\");
            continue;
        }
        EXPECT_EQ(MessageLine(vm.snapshots[0].video), c.message);
        EXPECT_EQ(PromptText(vm.snapshots[1].video), c.promptAgain);
        EXPECT_EQ(vm.CurrentDirectory(), "C:\\");
    }
}

// A listed drive without its medium is found out only when its line is chosen.
TEST_F(PromptFlow, ANotReadyDriveIsFoundOutWhenItsLineIsChosen) {
    vm.AddDrive('A', DriveKind::kDiskette).ready = false;
    EnterPath(1, "C:\\GAMES\\*.*");
    vm.Snapshot();
    vm.Key(keys::kDown);
    vm.Key(keys::kEnter);
    vm.Snapshot();
    vm.Key(keys::kEnter);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 3u);
    EXPECT_EQ(ListItem(Shot(0), 2), DriveItem('A', "Diskette"));
    EXPECT_EQ(MessageLine(Shot(1)), "File nicht gefunden");
    EXPECT_EQ(PromptText(Shot(2)), "A:\\*.*");
    EXPECT_EQ(vm.CurrentDirectory(), "C:\\");
}

}  // namespace
