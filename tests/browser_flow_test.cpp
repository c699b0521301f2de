// The browser as the user sees it: list pages cell for cell, the order of the names, paging with
// the keys and codes, the letter search, and leaving with F1.
#include <string>
#include <vector>

#include "support/program_flow.h"

namespace {

using namespace flow;
using platform::DriveKind;
using platform::virtual_pc::AttrAt;
using platform::virtual_pc::CharAt;
using platform::virtual_pc::VirtualMachine;

constexpr std::string_view kBlankItem = "                        ";

class BrowserFlow : public ProgramTest {
  protected:
    std::vector<std::string> Items(std::size_t shot, int lines) {
        std::vector<std::string> items;
        for (int line = 1; line <= lines; ++line) items.push_back(ListItem(Shot(shot), line));
        return items;
    }
    // The scroll arrows in column 53 of rows 10 and 20.
    bool UpArrow(std::size_t shot) { return CharAt(Shot(shot), 53, 10) == 0x1E; }
    bool DownArrow(std::size_t shot) { return CharAt(Shot(shot), 53, 20) == 0x1F; }
    // ".." and F01.TXT..F20.TXT and the drive line: pages of 9, 9 and 4 lines.
    void AddPagedDirectory() {
        vm.AddDirectory("C:\\PAGE");
        for (int i = 20; i >= 1; --i) {
            std::string number = (i < 10 ? "0" : "") + std::to_string(i);
            vm.AddFile("C:\\PAGE\\F" + number + ".TXT");
        }
    }
    static std::string PageFile(int i) {
        return FileItem("F" + std::string(i < 10 ? "0" : "") + std::to_string(i), "TXT");
    }
};

TEST_F(BrowserFlow, APageShowsIconsColumnsAndDriveWordsCellForCell) {
    vm.AddDirectory("C:\\WORK");
    vm.AddFile("C:\\WORK\\README.TXT");
    vm.AddDirectory("C:\\WORK\\SUB");
    vm.AddFile("C:\\WORK\\LONGNAME.EXT", platform::attr::kArchive | platform::attr::kReadOnly);
    vm.AddDirectory("C:\\WORK\\FOO.BAR");
    vm.AddDrive('A', DriveKind::kDiskette);
    vm.AddDrive('B', DriveKind::kDiskette);
    vm.AddDrive('E', DriveKind::kCdRom);
    vm.AddDrive('N', DriveKind::kNetwork);
    vm.SetDisketteDrives(1);
    vm.SetCurrentDirectory("C:\\WORK");
    vm.Key(keys::kEnter);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 1u);

    EXPECT_EQ(Items(0, 9), (std::vector<std::string>{
                               ParentItem(),
                               DirItem("FOO", "BAR"),
                               DirItem("SUB"),
                               FileItem("LONGNAME", "EXT"),
                               FileItem("README", "TXT"),
                               DriveItem('A', "Diskette"),  // B: is the same single drive
                               DriveItem('C', "Festplatte"),
                               DriveItem('E', "CD-ROM"),
                               DriveItem('N', "Netzlaufwerk"),
                           }));
    const VideoMemory& page = Shot(0);
    // The bar of line 1 from column 28 to 53, the icons in the hot-letter colour.
    for (int column = 27; column <= 54; ++column) {
        std::uint8_t bar = column == 29                   ? kBarIconAttr
                           : column >= 28 && column <= 53 ? kBarAttr
                                                          : kListAttr;
        std::uint8_t plain = column == 29 ? kIconAttr : kListAttr;
        EXPECT_EQ(AttrAt(page, column, 11), bar) << "column " << column;
        EXPECT_EQ(AttrAt(page, column, 12), plain) << "column " << column;
    }
    EXPECT_FALSE(UpArrow(0));
    EXPECT_FALSE(DownArrow(0));
    EXPECT_EQ(PathLine(page), "C:\\WORK");
    EXPECT_EQ(ShotRow(0, 24, 2, 41), "<F1>  : Verzeichnis wechseln und beenden");
    EXPECT_EQ(ShotRow(0, 25, 2, 15), "<ESC> : Zurück");
}

TEST_F(BrowserFlow, DirectoriesThenFilesByCodeValue) {
    vm.AddDirectory("C:\\MIX");
    vm.AddFile("C:\\MIX\\\x99L.TXT");
    vm.AddDirectory("C:\\MIX\\_TMP");
    vm.AddFile("C:\\MIX\\_A.TXT");
    vm.AddDirectory("C:\\MIX\\\x8ERGER");
    vm.AddDirectory("C:\\MIX\\1990");
    vm.AddFile("C:\\MIX\\9.TXT");
    vm.AddDirectory("C:\\MIX\\$SYS");
    vm.SetCurrentDirectory("C:\\MIX");
    vm.Key(keys::kEnter);
    vm.Snapshot();
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 1u);
    // "$" (36) sorts before the dot of ".."; digits before letters; "_" after them; bytes from
    // 128 (Ä, Ö) last.
    EXPECT_EQ(Items(0, 9), (std::vector<std::string>{
                               DirItem("$SYS"),
                               ParentItem(),
                               DirItem("1990"),
                               DirItem("_TMP"),
                               DirItem("\x8ERGER"),
                               FileItem("9", "TXT"),
                               FileItem("_A", "TXT"),
                               FileItem("\x99L", "TXT"),
                               DriveItem('C', "Festplatte"),
                           }));
}

TEST_F(BrowserFlow, AFullTableEndsWithItsLastFileAndNoDriveLines) {
    vm.AddDirectory("C:\\BIG");
    for (int i = 599; i >= 0; --i)
        vm.AddFile("C:\\BIG\\F" + std::to_string(i + 1000).substr(1) + ".DAT");
    vm.AddDrive('D');
    vm.SetCurrentDirectory("C:\\BIG");
    vm.Key(keys::kEnter);
    vm.Key(keys::kEnd);
    vm.Snapshot();
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 1u);
    // ".." and the first 511 files DOS reported (F599 down to F089), ordered: F599 is last.
    EXPECT_EQ(Items(0, 2),
              (std::vector<std::string>{FileItem("F599", "DAT"), std::string(kBlankItem)}));
    EXPECT_EQ(HighlightedLine(Shot(0)), 1);
    EXPECT_TRUE(UpArrow(0));
    EXPECT_FALSE(DownArrow(0));
}

TEST_F(BrowserFlow, PagingWithTheKeysAndCodes) {
    AddPagedDirectory();
    EnterPath(1, "C:\\PAGE\\*.*");
    vm.Snapshot();          // 0: first page
    Press(keys::kDown, 6);  // line 7
    Press(keys::kPgDn);
    vm.Snapshot();  // 1: offset 9, line 7
    Press(keys::kPgDn);
    vm.Snapshot();  // 2: offset 18, four lines, line 4
    Press(keys::kPgDn);
    Press(keys::kDown);
    vm.Snapshot();  // 3: unchanged on the last page
    Press(keys::kHome);
    vm.Snapshot();           // 4: offset 0, line 1
    Press(keys::kDown, 13);  // line 9, then four... five scrolls by one
    vm.Snapshot();           // 5: offset 5, line 9
    Press(keys::kPgUp);
    vm.Snapshot();  // 6: offset 0, line 9
    Press(keys::kPgUp);
    Press(keys::kUp, 9);
    vm.Snapshot();  // 7: offset 0, line 1
    Press(keys::kEnd);
    vm.Snapshot();  // 8: the last entry alone
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 9u);

    EXPECT_EQ(ListItem(Shot(0), 1), ParentItem());
    EXPECT_EQ(ListItem(Shot(0), 9), PageFile(8));
    EXPECT_FALSE(UpArrow(0));
    EXPECT_TRUE(DownArrow(0));

    EXPECT_EQ(ListItem(Shot(1), 1), PageFile(9));
    EXPECT_EQ(HighlightedLine(Shot(1)), 7);
    EXPECT_TRUE(UpArrow(1));
    EXPECT_TRUE(DownArrow(1));

    EXPECT_EQ(Items(2, 5),
              (std::vector<std::string>{PageFile(18), PageFile(19), PageFile(20),
                                        DriveItem('C', "Festplatte"), std::string(kBlankItem)}));
    EXPECT_EQ(HighlightedLine(Shot(2)), 4);
    EXPECT_TRUE(UpArrow(2));
    EXPECT_FALSE(DownArrow(2));

    EXPECT_EQ(Items(3, 5), Items(2, 5));
    EXPECT_EQ(HighlightedLine(Shot(3)), 4);

    EXPECT_EQ(ListItem(Shot(4), 1), ParentItem());
    EXPECT_EQ(HighlightedLine(Shot(4)), 1);

    EXPECT_EQ(ListItem(Shot(5), 1), PageFile(5));
    EXPECT_EQ(HighlightedLine(Shot(5)), 9);

    EXPECT_EQ(ListItem(Shot(6), 1), ParentItem());
    EXPECT_EQ(HighlightedLine(Shot(6)), 9);

    EXPECT_EQ(ListItem(Shot(7), 1), ParentItem());
    EXPECT_EQ(HighlightedLine(Shot(7)), 1);

    EXPECT_EQ(Items(8, 2),
              (std::vector<std::string>{DriveItem('C', "Festplatte"), std::string(kBlankItem)}));
    EXPECT_EQ(HighlightedLine(Shot(8)), 1);
}

// A push of the mouse moves the bar like an arrow key, past the last line it scrolls, and one
// press chooses the line.
TEST_F(BrowserFlow, TheMouseMovesScrollsAndChooses) {
    AddPagedDirectory();
    EnterPath(1, "C:\\PAGE\\*.*");
    for (int i = 0; i < 9; ++i) vm.MouseAt(316, 112);
    vm.Snapshot();
    vm.MousePress();
    vm.Snapshot();
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 2u);
    EXPECT_EQ(ListItem(Shot(0), 1), PageFile(1));
    EXPECT_EQ(ListItem(Shot(0), 9), PageFile(9));
    EXPECT_EQ(HighlightedLine(Shot(0)), 9);
    // The action menu's path line names the chosen file.
    EXPECT_EQ(Trimmed(ShotRow(1, 12, 16, 66)), "C:\\PAGE\\F09.TXT");
}

// A press on a line that is not lit moves the bar there; on the lit line it chooses it. The
// second press of a double click that entered a directory is dropped, so it cannot choose the
// ".." lit in the new list. Line k stands on row 10 + k.
TEST_F(BrowserFlow, ClicksPointAtLines) {
    vm.AddDirectory("C:\\DOS\\SUB1");
    vm.AddDirectory("C:\\DOS\\SUB2");
    EnterPath(1, "C:\\*.*");  // DOS is line 1, lit
    vm.MousePressOnCell(35, 11);
    vm.TickHundredths(20);
    vm.MousePressOnCell(35, 11);
    vm.Snapshot();
    vm.TickHundredths(50);
    vm.MousePressOnCell(40, 13);
    vm.Snapshot();
    vm.MousePressOnCell(40, 13);
    vm.Snapshot();
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 3u);
    EXPECT_EQ(PathLine(Shot(0)), "C:\\DOS");
    EXPECT_EQ(HighlightedLine(Shot(0)), 1);
    EXPECT_EQ(PathLine(Shot(1)), "C:\\DOS");
    EXPECT_EQ(ListItem(Shot(1), 3), DirItem("SUB2"));
    EXPECT_EQ(HighlightedLine(Shot(1)), 3);
    EXPECT_EQ(PathLine(Shot(2)), "C:\\DOS\\SUB2");
}

// Column 27 is the list window's first column, which the menu never writes: a mark there
// survives until the window is opened afresh.
TEST_F(BrowserFlow, TheListWindowIsClearedOnlyWhenItsNumberOfLinesChanges) {
    AddPagedDirectory();
    EnterPath(1, "C:\\PAGE\\*.*");
    vm.At([](VirtualMachine& m) { m.pc().PutCell(27, 15, 'X', 0xA0); });
    Press(keys::kPgDn);
    vm.Snapshot();  // nine lines again
    Press(keys::kPgDn);
    vm.Snapshot();  // four lines
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 2u);
    EXPECT_EQ(CharAt(Shot(0), 27, 15), 'X');
    EXPECT_EQ(CharAt(Shot(1), 27, 15), ' ');
    EXPECT_EQ(AttrAt(Shot(1), 27, 15), kListAttr);
}

TEST_F(BrowserFlow, TheLetterSearchMovesScrollsAndWraps) {
    vm.AddDirectory("C:\\ABC");
    for (std::string_view name :
         {"KIT", "ALPHA", "BETA", "CAT", "DOG", "EGG", "FIG", "GUM", "HAT", "ICE", "JAM"})
        vm.AddFile("C:\\ABC\\" + std::string(name) + ".TXT");
    EnterPath(1, "C:\\ABC\\*.*");
    // 1 "..", 2 ALPHA .. 12 KIT, 13 the drive line C:.
    const char* typed[] = {"k", "a", "c", "c", "z", "c", "d", "d"};
    for (const char* key : typed) {
        vm.Type(key);
        vm.Snapshot();
    }
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 8u);
    struct Expect {
        std::string firstLine;
        int highlighted;
    };
    const Expect expected[] = {
        {FileItem("KIT", "TXT"), 1},        // beyond the page: KIT becomes the first line
        {FileItem("ALPHA", "TXT"), 1},      // wraps past the drive line and ".."
        {FileItem("ALPHA", "TXT"), 3},      // CAT is on the page: only the bar moves
        {DriveItem('C', "Festplatte"), 1},  // the drive letter finds the drive line
        {DriveItem('C', "Festplatte"), 1},  // no name begins with Z: nothing changes
        {FileItem("CAT", "TXT"), 1},        // wraps to CAT, beyond the page
        {FileItem("CAT", "TXT"), 2},        // DOG
        {FileItem("CAT", "TXT"), 2},        // only DOG begins with D: unchanged
    };
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        EXPECT_EQ(ListItem(Shot(i), 1), expected[i].firstLine) << "after key " << i;
        EXPECT_EQ(HighlightedLine(Shot(i)), expected[i].highlighted) << "after key " << i;
    }
}

// The icons are the items' hot letters: the byte of the ".." icon chooses that line.
TEST_F(BrowserFlow, TheParentIconChoosesTheParentLine) {
    vm.AddDirectory("C:\\DOS\\SUB");
    vm.AddFile("C:\\DOS\\A.TXT");
    EnterPath(1, "C:\\DOS\\*.*");
    Press(keys::kDown, 2);
    vm.Key(keys::CharacterKey(28));
    vm.Snapshot();
    RunTorlane();
    ASSERT_EQ(vm.snapshots.size(), 1u);
    EXPECT_EQ(PathLine(Shot(0)), "C:\\");
    EXPECT_EQ(ListItem(Shot(0), 1), DirItem("DOS"));
}

// F1 leaves at once with the browsed directory current; with /DN the highlighted name stands in
// the keyboard buffer, without a line end.
TEST(BrowserF1, LeavesInTheBrowsedDirectoryAndHandsTheNameOver) {
    struct Case {
        std::string_view commandTail;
        std::vector<std::uint16_t> keys;
        std::string handedOver;
        std::string currentAfter;
    };
    using keys::kDown;
    using keys::kEnter;
    // C:\DOS lists 1 "..", 2 SUB, 3 FOO.TXT, 4 C:, 5 D:.
    const Case cases[] = {
        {"/DN", {kDown, kDown}, "FOO.TXT", "C:\\DOS"},
        {"/dn", {kDown}, "SUB", "C:\\DOS"},
        {"/DN", {}, "..", "C:\\DOS"},
        {"/DN", {kDown, kDown, kDown}, "C:", "C:\\DOS"},
        {"", {kDown, kDown}, "", "C:\\DOS"},
        {"", {}, "", "C:\\DOS"},
        // Into D: by its drive line, then F1 on its only file.
        {"/DN", {kDown, kDown, kDown, kDown, kEnter}, "FILE.TXT", "D:\\"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.commandTail) + " -> " + c.handedOver);
        Session vm;
        vm.AddDirectory("C:\\DOS\\SUB");
        vm.AddFile("C:\\DOS\\FOO.TXT");
        vm.AddDrive('D');
        vm.AddFile("D:\\FILE.TXT");
        vm.commandTail = std::string(c.commandTail);
        vm.Key(keys::kBackspace);
        vm.Type("C:\\DOS\\*.*");
        vm.Key(keys::kEnter);
        for (std::uint16_t key : c.keys) vm.Key(key);
        vm.Key(keys::kF1);
        EXPECT_EQ(vm.RunTorlane(), 0);
        EXPECT_EQ(vm.keysLeftInRing, c.handedOver);
        EXPECT_EQ(vm.CurrentDirectory(), c.currentAfter);
        ASSERT_FALSE(vm.terminalLog.empty());
        EXPECT_EQ(vm.terminalLog.back(), "dos-screen");
    }
}

}  // namespace
