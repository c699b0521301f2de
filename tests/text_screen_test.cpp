// The text-screen library on the emulated PC: windows, cursor, output with wrap and scroll,
// the keyboard with its 0 prefix, text modes and Ctrl-Break checking.
#include "platform/text_screen.h"

#include "platform/keys.h"
#include "support/machine_test.h"

namespace {

class TextScreenTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
};

TEST_F(TextScreenTest, WritingTheBottomRightCellOfAWindowScrollsIt) {
    crt::Window(11, 5, 20, 6);
    crt::SetTextAttr(0x1E);
    crt::Write("0123456789abcdefghij");
    // The last character landed in the bottom-right cell, then the window scrolled up a row.
    EXPECT_EQ(Row(5, 11, 20), "abcdefghij");
    EXPECT_EQ(Row(6, 11, 20), "          ");
    EXPECT_EQ(Attr(11, 6), 0x1E);
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 2);
    EXPECT_EQ(Row(5, 1, 10), "          ");  // nothing outside the window moved
    EXPECT_EQ(Row(4, 11, 20), "          ");
}

TEST_F(TextScreenTest, WritingTheScreensBottomRightCellScrollsTheScreen) {
    crt::GotoXY(1, 1);
    crt::Write("top");
    crt::GotoXY(80, 25);
    crt::Write("X");
    EXPECT_EQ(Char(80, 24), 'X');
    EXPECT_EQ(Char(80, 25), ' ');
    EXPECT_EQ(Row(1, 1, 3), "   ");  // row 1 scrolled away
}

TEST_F(TextScreenTest, OutputWrapsAtTheWindowsRightEdge) {
    crt::Window(5, 3, 8, 6);
    crt::Write("abcdef");
    EXPECT_EQ(Row(3, 5, 8), "abcd");
    EXPECT_EQ(Row(4, 5, 8), "ef  ");
    EXPECT_EQ(crt::WhereX(), 3);
    EXPECT_EQ(crt::WhereY(), 2);
}

TEST_F(TextScreenTest, ControlCharactersMoveTheCursor) {
    crt::Window(5, 3, 20, 4);
    crt::Write("abc\rX");  // carriage return: back to column 1
    EXPECT_EQ(Row(3, 5, 7), "Xbc");
    crt::Write("\bY");  // backspace: one column left
    EXPECT_EQ(Row(3, 5, 7), "Ybc");
    crt::Write("\b\b\bZ");  // never past the left edge
    EXPECT_EQ(Row(3, 5, 7), "Zbc");
    crt::Write("\nQ");  // line feed keeps the column
    EXPECT_EQ(Char(6, 4), 'Q');
    crt::Write("\n");  // a line feed on the last row scrolls
    EXPECT_EQ(Char(6, 3), 'Q');
    int bells = vm.machine().bellCount;
    crt::Write("\a");
    EXPECT_EQ(vm.machine().bellCount, bells + 1);
    EXPECT_EQ(crt::WhereX(), 3);  // the bell writes nothing
}

TEST_F(TextScreenTest, InvalidWindowsAndCursorPlacementsAreRefused) {
    crt::Window(10, 5, 30, 8);
    crt::GotoXY(3, 2);
    struct Case {
        int left, top, right, bottom;
    };
    for (Case c : {Case{0, 5, 30, 8}, Case{10, 0, 30, 8}, Case{31, 5, 30, 8}, Case{10, 9, 30, 8},
                   Case{10, 5, 81, 8}, Case{10, 5, 30, 26}}) {
        crt::Window(c.left, c.top, c.right, c.bottom);
        crt::WindowCorners w = crt::GetWindow();
        EXPECT_EQ(w.left, 10);
        EXPECT_EQ(w.bottom, 8);
        EXPECT_EQ(crt::WhereX(), 3) << c.left << "," << c.top << "," << c.right << "," << c.bottom;
        EXPECT_EQ(crt::WhereY(), 2);
    }
    crt::GotoXY(22, 1);  // one past the right edge
    crt::GotoXY(1, 5);   // one past the bottom
    crt::GotoXY(0, 1);
    EXPECT_EQ(crt::WhereX(), 3);
    EXPECT_EQ(crt::WhereY(), 2);
    crt::GotoXY(21, 4);
    EXPECT_EQ(crt::WhereX(), 21);
    EXPECT_EQ(crt::WhereY(), 4);
    crt::Window(1, 1, 80, 25);
    EXPECT_EQ(crt::WhereX(), 1);  // a window that is accepted puts the cursor at its corner
}

TEST_F(TextScreenTest, SettingTheCornersBackDoesNotMoveTheCursor) {
    crt::Window(10, 5, 30, 8);
    crt::WindowCorners saved = crt::GetWindow();
    crt::GotoXY(4, 3);
    crt::Window(1, 1, 80, 25);
    crt::GotoXY(70, 1);
    crt::SetWindow(saved);
    EXPECT_EQ(crt::GetWindow().left, 10);
    EXPECT_EQ(crt::WhereX(), 70 - 9);
    EXPECT_EQ(crt::WhereY(), 1 - 4);
}

TEST_F(TextScreenTest, ClearingFillsTheWindowWithBlanksInTheCurrentAttribute) {
    crt::Write("outside");
    crt::Window(3, 2, 6, 3);
    crt::SetTextAttr(0x4F);
    crt::Write("abcdefg");
    crt::ClrScr();
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 3, 2, 6, 3, 0x4F));
    EXPECT_EQ(Row(2, 3, 6), "    ");
    EXPECT_EQ(Row(1, 1, 7), "outside");
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 1);
    crt::Write("xyzw");
    crt::Write("12");
    crt::GotoXY(2, 1);
    crt::SetTextAttr(0x21);
    crt::ClrEol();
    EXPECT_EQ(Row(2, 1, 8), "  x     ");
    EXPECT_EQ(Attr(4, 2), 0x21);
    EXPECT_EQ(Attr(7, 2), 0x07);  // clear to end of row stops at the window's edge
    EXPECT_EQ(Row(3, 3, 6), "12  ");
}

TEST_F(TextScreenTest, TextModeClearsTheScreenAndRemembersTheMode) {
    crt::Window(5, 5, 10, 10);
    crt::SetTextAttr(0x1F);
    crt::Write("junk");
    crt::TextMode(1);
    EXPECT_EQ(crt::LastMode(), 1);
    EXPECT_EQ(crt::TextAttr(), 0x07);
    EXPECT_EQ(crt::GetWindow().right, 80);
    EXPECT_EQ(Row(5), std::string(80, ' '));
    EXPECT_EQ(crt::WhereX(), 1);
    crt::TextMode(crt::kModeColour80);
    EXPECT_EQ(crt::LastMode(), crt::kModeColour80);
}

TEST_F(TextScreenTest, AnUnusualStartModeBecomesMode3) {
    vm.pc().SetVideoMode(0x13);
    crt::StartUp();
    EXPECT_EQ(crt::LastMode(), crt::kModeColour80);
    EXPECT_EQ(vm.pc().VideoMode(), crt::kModeColour80);
}

TEST_F(TextScreenTest, TheColourSettersOfTheLibraryUseTheBlinkBit) {
    crt::SetTextAttr(0x1F);
    crt::TextBackground(9);
    EXPECT_EQ(crt::TextAttr(), 0x1F);
    crt::TextColor(20);
    EXPECT_EQ(crt::TextAttr(), 0x94);
    crt::TextColor(2);
    EXPECT_EQ(crt::TextAttr(), 0x12);
}

TEST_F(TextScreenTest, ExtendedKeysReadAsZeroThenTheirScanCode) {
    vm.Key(keys::kF1);
    vm.Key(keys::CharacterKey('a'));
    EXPECT_TRUE(crt::KeyPressed());
    EXPECT_EQ(crt::ReadKey(), 0);
    EXPECT_TRUE(crt::KeyPressed());  // the scan code is still pending
    EXPECT_EQ(crt::ReadKey(), keys::kScanF1);
    EXPECT_EQ(crt::ReadKey(), 'a');
    EXPECT_EQ(vm.waits, 2u);
}

TEST_F(TextScreenTest, KeyPressedLooksAtTheRingBeforeWaiting) {
    vm.pc().StoreKey(keys::kEnter);
    EXPECT_TRUE(crt::KeyPressed());
    EXPECT_EQ(vm.waits, 0u);
    EXPECT_EQ(crt::ReadKey(), 13);
    vm.Tick(1);
    EXPECT_FALSE(crt::KeyPressed());  // a clock tick is no key
    EXPECT_EQ(vm.waits, 1u);
}

TEST_F(TextScreenTest, CtrlBreakEndsTheProgramOnlyWhileCheckingIsOn) {
    vm.Key(keys::kCtrlBreak);
    std::optional<int> code = vm.Run([] { crt::KeyPressed(); });
    EXPECT_EQ(code, platform::exit_code::kBreak);

    crt::SetCheckBreak(false);
    vm.Key(keys::kCtrlBreak);
    vm.exitCode.reset();
    vm.Run([] {
        EXPECT_TRUE(crt::KeyPressed());
        EXPECT_EQ(crt::ReadKey(), 0);
        EXPECT_EQ(crt::ReadKey(), 0);
    });
    EXPECT_FALSE(vm.exitCode.has_value());
}

}  // namespace
