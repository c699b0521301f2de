// The title screen with its clock, the saved DOS screen and desktop, and the help lines.
#include "toolkit/title_screen.h"

#include <string>

#include "platform/pc.h"
#include "platform/text_screen.h"
#include "shell/startup.h"
#include "support/machine_test.h"
#include "toolkit/clock.h"
#include "toolkit/shared_state.h"
#include "toolkit/video.h"
#include "toolkit/window_slots.h"

namespace {

// Brings up the title screen on the emulated PC and compares its text cells, character and
// attribute, with the expected picture. A test that needs the program's own texts calls
// StoreProgramInfo before SetUpScreen; without that call the screen shows default texts. Char and
// Attr read one cell as bytes, while Row gives part of a row as UTF-8. The later tests first
// disturb or record the screen, then check what RestoreDosScreen, DrawTitleScreen and
// ShowHelpLines make of it.
constexpr std::uint8_t kBandBlank = 0x97;  // light blue, cleared over the start's grey text
constexpr std::uint8_t kBandText = 0x90;   // black on light blue
constexpr std::uint8_t kClock = 0x9F;      // white on light blue

class TitleScreenTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
    // One row as expected: a character and an attribute for each column.
    struct ExpectedRow {
        std::string chars = std::string(80, ' ');
        std::string attrs;
        // The row starts as 80 blanks in one attribute, and Put lays texts over it. Attributes
        // from 0x80 up may turn negative as char, so ExpectRow casts them back to an unsigned byte
        // before comparing.
        explicit ExpectedRow(std::uint8_t attr) : attrs(80, static_cast<char>(attr)) {}
        // Columns count from 1 and each byte fills one column: ten characters at column 4 go to
        // indices 3 to 12. The text must end by column 80, where both strings end.
        void Put(int column, std::string_view cp437, std::uint8_t attr) {
            for (std::size_t i = 0; i < cp437.size(); ++i) {
                chars[column - 1 + i] = cp437[i];
                attrs[column - 1 + i] = static_cast<char>(attr);
            }
        }
    };
    // A mismatch does not stop the loop, so one run reports each wrong cell of the row.
    void ExpectRow(int row, const ExpectedRow& expected) {
        for (int column = 1; column <= 80; ++column) {
            EXPECT_EQ(Char(column, row), static_cast<std::uint8_t>(expected.chars[column - 1]))
                << "row " << row << " column " << column << "\n"
                << Screen();
            EXPECT_EQ(Attr(column, row), static_cast<std::uint8_t>(expected.attrs[column - 1]))
                << "row " << row << " column " << column;
        }
    }
};

TEST_F(TitleScreenTest, StartUpDrawsTheFinishedTitleScreen) {
    StoreProgramInfo();
    SetUpScreen();

    ExpectedRow row1(kBandBlank);
    row1.Put(4, "05.03.1997", kClock);
    // Centred texts start at column 40 minus half their length, rounded down: 25 characters give
    // 40 - 12 = 28, and the 62 of row 3 give 40 - 31 = 9.
    row1.Put(28, "-=-   R o v u d a v   -=-", kBandText);
    row1.Put(70, "09:04:07", kClock);
    ExpectRow(1, row1);
    ExpectedRow row2(kBandText);
    row2.Put(1, std::string(80, '\xCD'), kBandText);
    ExpectRow(2, row2);
    ExpectedRow row3(kBandBlank);
    row3.Put(9, "F\x81r Verzeichniswechsel und Programmstart bzw. Dateibetrachtung", kBandText);
    ExpectRow(3, row3);
    for (int row = 4; row <= 23; ++row) {
        ExpectedRow desktop(0x10);
        desktop.Put(1, std::string(80, '\xB0'), 0x10);
        ExpectRow(row, desktop);
    }
    ExpectedRow row24(kBandText);
    row24.Put(59, "\xB3", kBandText);
    row24.Put(62, "Copyright  ", kBandText);
    row24.Put(73, "2025-26", kBandText);
    ExpectRow(24, row24);
    ExpectedRow row25(kBandText);
    // The literal is split after \x81 because a hex escape takes in all hex digits that follow,
    // here the c of "ck".
    row25.Put(1,
              " <ESC> : Zur\x81"
              "ck/Abbrechen",
              kBandText);
    row25.Put(59, "\xB3", kBandText);
    row25.Put(62, "FreeWare V 1.5a", kBandText);
    ExpectRow(25, row25);

    const auto screen = vm.CurrentScreen();
    EXPECT_TRUE(screen.cursorHidden);
    // With blinking off, bit 7 of an attribute belongs to the background. Otherwise 0x90 would
    // show as blinking text on dark blue.
    EXPECT_FALSE(vm.pc().Blinking());
    EXPECT_FALSE(vm.machine().screen.checkBreak);
    EXPECT_EQ(ClockEnabled, 1);
}

TEST_F(TitleScreenTest, StartUpKeepsTheDosScreenTheDesktopAndResetsThePromptWindow) {
    vm.pc().PutCell(1, 24, 'C', 0x07);
    crt::GotoXY(1, 25);
    StoreProgramInfo();
    SetUpScreen();

    const WindowSlot& dos = WindowTable[window::kDosScreen];
    // Saved rows are indexed from 1 like the screen's, but the bytes within a row from 0,
    // character and attribute in turn.
    EXPECT_EQ(dos.savedScreen[24][0], 'C');
    EXPECT_EQ(dos.cursorX, 1);
    EXPECT_EQ(dos.cursorY, 25);
    const WindowSlot& desktop = WindowTable[window::kDesktop];
    EXPECT_EQ(desktop.left, 1);
    EXPECT_EQ(desktop.top, 4);
    EXPECT_EQ(desktop.right, 80);
    EXPECT_EQ(desktop.bottom, 21);
    EXPECT_EQ(desktop.background, 9);
    EXPECT_EQ(desktop.foreground, 0);
    // The saved picture is checked one row past the slot's bottom of 21. ASSERT stops at the first
    // wrong cell instead of reporting up to 1520 of them.
    for (int row = 4; row <= 22; ++row)
        for (std::size_t byte = 0; byte < 160; byte += 2) {
            ASSERT_EQ(desktop.savedScreen[row][byte], 0xB0) << row;
            ASSERT_EQ(desktop.savedScreen[row][byte + 1], 0x10) << row;
        }
    EXPECT_EQ(WindowTable[window::kPrompt].top, 7);
    EXPECT_EQ(WindowTable[window::kPrompt].background, 7);
    auto window = crt::GetWindow();  // SaveDesktop leaves the whole screen current
    EXPECT_EQ(window.top, 1);
    EXPECT_EQ(window.bottom, 25);

    // The command line of row 24 comes back one row lower, with the cursor at its start.
    RestoreDosScreen();
    EXPECT_EQ(Char(1, 25), 'C');
    EXPECT_EQ(Attr(1, 25), 0x07);
    EXPECT_EQ(Row(1), std::string(80, ' '));
    // The PC counts cursor positions from 0, the slot and crt from 1.
    EXPECT_EQ(vm.pc().CursorColumn() + 1, 1);
    EXPECT_EQ(vm.pc().CursorRow() + 1, 25);
}

TEST_F(TitleScreenTest, DefaultProgramInfoCentresAnEvenTitleOneColumnLeft) {
    SetUpScreen();
    // The 16 characters start at 40 - 8 = 32, which leaves 31 blank columns on the left and 33 on
    // the right.
    EXPECT_EQ(Row(1, 32, 47), "-=-   Test   -=-");
    EXPECT_EQ(Char(31, 1), ' ');
    EXPECT_EQ(Char(48, 1), ' ');
    EXPECT_EQ(Row(3, 36, 43), "-Testen-");
    EXPECT_EQ(Row(24, 73, 80), "0000-00 ");
    EXPECT_EQ(Row(25, 62, 80), "********* V 0.0    ");
}

TEST_F(TitleScreenTest, RedrawAfterAChildLeavesTheClockRunningAndTheCursorHidden) {
    SetUpScreen();
    // What a launched program leaves behind.
    SwitchClock(clock_mode::kStop);
    SetCursorShape(CursorKind::Normal);
    SetBlinkMode(1);
    crt::Window(10, 10, 20, 12);
    crt::SetTextAttr(0x4E);
    // The window is 11 columns wide, so the text fills columns 10 to 20 of row 10 and its last
    // letter wraps to row 11. The redraw has to cover both.
    crt::Write("child output");
    // A changed second shows that the redraw reads the time afresh and does not repeat the old
    // clock text.
    vm.now.second = 30;

    DrawTitleScreen();

    EXPECT_EQ(ClockEnabled, 1);
    EXPECT_TRUE(vm.CurrentScreen().cursorHidden);
    EXPECT_FALSE(vm.pc().Blinking());
    EXPECT_EQ(Row(1, 70, 77), "09:04:30");
    EXPECT_EQ(Row(1, 4, 13), "05.03.1997");
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 70, 1, 77, 1, kClock));
    EXPECT_EQ(Row(10, 10, 21), "░░░░░░░░░░░░");
    auto window = crt::GetWindow();  // the status rows
    EXPECT_EQ(window.top, 24);
    EXPECT_EQ(window.bottom, 25);
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 1, 4, 80, 23, 0x10));
}

TEST_F(TitleScreenTest, HelpLinesReplaceColumns2To57OfTheStatusRows) {
    StoreProgramInfo();
    SetUpScreen();
    // Kept from before the help text, so that the separator and the program's details can be shown
    // to survive it.
    const std::string rightOfHelp24 = Row(24, 58, 80);
    const std::string rightOfHelp25 = Row(25, 58, 80);

    ShowHelpLines(
        "<Enter> : Pfad \x81"
        "bernehmen",
        "");
    // The text takes 25 columns, and 31 blanks fill up the 56 from 2 to 57, which also wipes
    // longer help shown earlier.
    EXPECT_EQ(Row(24, 2, 57), "<Enter> : Pfad übernehmen" + std::string(31, ' '));
    EXPECT_EQ(Row(25, 1, 57), std::string(57, ' '));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 1, 24, 80, 25, kBandText));
    EXPECT_EQ(Row(24, 58, 80), rightOfHelp24);
    EXPECT_EQ(Row(25, 58, 80), rightOfHelp25);
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 2);
    EXPECT_EQ(window.right, 57);
    EXPECT_EQ(window.top, 24);

    ShowHelpLines("", "");
    EXPECT_EQ(Row(24, 2, 57), std::string(56, ' '));
    EXPECT_EQ(Row(25, 2, 57), std::string(56, ' '));
}

}  // namespace
