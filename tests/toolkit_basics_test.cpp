// Colours, cursor shapes, the DOS screen put back, window slot defaults and the text helpers.
#include <gtest/gtest.h>

#include "platform/bios.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/video.h"
#include "toolkit/window_slots.h"

namespace {

// Checks the small building blocks under the toolkit's windows: colour and cursor setters,
// RepeatChar, the restored DOS screen, slot defaults and the text helpers. Tests on this fixture
// run against the emulated PC and read back its cells, cursor and current attribute, along with
// shared state such as WindowTable. The text tests need no machine and compare plain values, with
// characters held as code page 437 bytes.
class ToolkitBasicsTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
};

TEST_F(ToolkitBasicsTest, ColourSettersWithSixteenBackgrounds) {
    crt::SetTextAttr(0x07);
    SetBackground(1);
    EXPECT_EQ(crt::TextAttr(), 0x17);
    SetForeground(15);
    EXPECT_EQ(crt::TextAttr(), 0x1F);
    // Without the blinking argument all four high bits hold the background, so 9 gives 0x9F.
    SetBackground(9);
    EXPECT_EQ(crt::TextAttr(), 0x9F);
}

TEST_F(ToolkitBasicsTest, ColourSettersWithBlinking) {
    constexpr std::uint8_t kBlinking = 1;
    crt::SetTextAttr(0x1F);
    // Bit 7 now means blinking, so only the low three bits of the background count: 9 becomes 1
    // and 0x1F stays as it was.
    SetBackground(9, kBlinking);
    EXPECT_EQ(crt::TextAttr(), 0x1F);
    // Foreground 20 is 16 + 4: the 16 sets the blink bit 0x80, the 4 is the colour, and background
    // 1 stays, which gives 0x94.
    SetForeground(20, kBlinking);
    EXPECT_EQ(crt::TextAttr(), 0x94);
}

TEST_F(ToolkitBasicsTest, CursorShapes) {
    struct Case {
        std::uint8_t kind, start, end;
    };
    for (Case c : {Case{0, 6, 7}, Case{1, 0x20, 0}, Case{2, 0, 7}, Case{5, 6, 7}}) {
        SetCursorShape(static_cast<CursorKind>(c.kind));
        // The cast to int makes a failure print the kind as a number instead of a character.
        EXPECT_EQ(vm.pc().CursorStartLine(), c.start) << int(c.kind);
        EXPECT_EQ(vm.pc().CursorEndLine(), c.end) << int(c.kind);
    }
    SetBlinkMode(0);
    EXPECT_FALSE(vm.pc().Blinking());
    SetBlinkMode(1);
    EXPECT_TRUE(vm.pc().Blinking());
}

TEST_F(ToolkitBasicsTest, RepeatCharFillsARowOrOneCell) {
    crt::GotoXY(1, 5);
    RepeatChar('=', 0x1E, 80);
    EXPECT_EQ(Row(5), std::string(80, '='));
    EXPECT_EQ(Char(1, 6), ' ');
    crt::GotoXY(10, 7);
    RepeatChar('*', 0x4E, 1);
    EXPECT_EQ(Row(7, 9, 11), " * ");
    // RepeatChar leaves the cursor where it was, unlike crt::Write.
    EXPECT_EQ(crt::WhereX(), 10);
}

// A DOS screen whose rows read "row NN" and whose cursor stood at column 1 of row 25.
void SaveDosScreenWithRows(WindowSlot& slot) {
    for (int row = 1; row <= 25; ++row) {
        // Adding 100 and dropping the first digit pads to two places: row 7 gives "107", then
        // "07".
        std::string text = "row " + std::to_string(100 + row).substr(1);
        for (int column = 1; column <= 80; ++column) {
            char ch = column <= static_cast<int>(text.size()) ? text[column - 1] : ' ';
            const std::size_t at = static_cast<std::size_t>(column - 1) * 2;
            slot.savedScreen[row][at] = static_cast<std::uint8_t>(ch);
            slot.savedScreen[row][at + 1] = 0x07;
        }
    }
    slot.cursorX = 1;
    slot.cursorY = 25;
}

TEST_F(ToolkitBasicsTest, RestoringTheDosScreenShiftsItDownARow) {
    SaveDosScreenWithRows(WindowTable[window::kDosScreen]);
    // The small window and the waiting key are there to be undone: restoring brings back the full
    // window and empties the key ring.
    crt::Window(5, 5, 10, 10);
    vm.pc().StoreKey(0x1E61);
    RestoreDosScreen();
    EXPECT_EQ(Row(1, 1, 6), "row 01");
    EXPECT_EQ(Row(2, 1, 6), "row 02");
    // Saved row 2 appears twice, on screen rows 2 and 3, because the shift starts below it while
    // row 1 stays in place.
    EXPECT_EQ(Row(3, 1, 6), "row 02");
    EXPECT_EQ(Row(25, 1, 6), "row 24");  // the command line of row 24 now stands on row 25
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 25);
    EXPECT_EQ(crt::GetWindow().left, 1);
    EXPECT_FALSE(vm.pc().KeyAvailable());
    EXPECT_EQ(vm.terminalLog.back(), "dos-screen");

    // The second call must start from the slot again; shifting what is on the screen would move
    // the rows further down.
    auto first = vm.pc().video;
    RestoreDosScreen();  // the same result every time
    EXPECT_EQ(vm.pc().video, first);
}

TEST_F(ToolkitBasicsTest, ResetSlotSetsItsDefaultsAndKeepsTheRest) {
    WindowSlot& w = WindowTable[window::kPrompt];
    // The values set here differ from the defaults, so a field that ResetSlot misses shows up. Of
    // the four corners only top changes, from 12 to 7.
    PlaceSlot(w, 15, 12, 66, 12);
    w.background = 2;
    w.noShadow = 1;
    w.gapAfter[1] = 3;
    w.gapAfter[2] = 4;
    w.gapAfter[4] = 5;
    w.lastChoice = 9;
    w.itemCount = 6;
    w.hotKeyCount = 3;
    w.moreAbove = w.moreBelow = w.letterExit = w.horizontal = w.drawFrame = 1;
    w.checkCount = w.radioCount = 2;
    // These three are shared variables outside the slot, yet ResetSlot sets them too.
    ShadowBackground = 5;
    ClockBackground = 1;
    ClockForeground = 2;
    ResetSlot(window::kPrompt);
    EXPECT_EQ(w.left, 15);
    EXPECT_EQ(w.right, 66);
    EXPECT_EQ(w.bottom, 12);
    EXPECT_EQ(w.top, 7);
    EXPECT_EQ(w.background, 7);
    EXPECT_EQ(w.foreground, 0);
    EXPECT_EQ(w.selBackground, 15);
    EXPECT_EQ(w.selForeground, 1);
    EXPECT_EQ(w.arrowColour, 4);
    EXPECT_EQ(w.noShadow, 0);
    EXPECT_EQ(w.lastChoice, 1);
    EXPECT_EQ(w.itemCount, 6);
    EXPECT_EQ(w.hotKeyCount, 0);
    EXPECT_EQ(w.checkCount + w.radioCount, 0);
    EXPECT_EQ(w.moreAbove + w.moreBelow + w.letterExit + w.horizontal + w.drawFrame, 0);
    // The reset spares the first gap and clears the later ones checked here.
    EXPECT_EQ(w.gapAfter[1], 3);
    EXPECT_EQ(w.gapAfter[2] + w.gapAfter[3] + w.gapAfter[4], 0);
    EXPECT_EQ(ShadowBackground, 0);
    EXPECT_EQ(ClockBackground, 9);
    EXPECT_EQ(ClockForeground, 15);
}

TEST(TextHelpers, UpperGermanFollowsItsTable) {
    struct Case {
        std::uint8_t in, out;
    };
    // '`' and '{' are the neighbours of 'a' and 'z' and catch a range that is one too wide. Bytes
    // such as 0x87 and 0xE1 come back unchanged.
    for (Case c :
         {Case{'a', 'A'},   Case{'z', 'Z'},   Case{'A', 'A'},   Case{'1', '1'},   Case{0x81, 0x9A},
          Case{0x82, 0x90}, Case{0x83, 0xB6}, Case{0x84, 0x8E}, Case{0x85, 0xB7}, Case{0x88, 0xD2},
          Case{0x8A, 0xD4}, Case{0x93, 0xE2}, Case{0x94, 0x99}, Case{0x8E, 0x8E}, Case{0xE1, 0xE1},
          Case{0x87, 0x87}, Case{0x89, 0x89}, Case{0x86, 0x86}, Case{0xA4, 0xA4}, Case{'{', '{'},
          Case{'`', '`'}})
        EXPECT_EQ(UpperGerman(c.in), c.out) << std::hex << int(c.in);
}

TEST(TextHelpers, UpperTextKeepsPunctuationAndLength) {
    EXPECT_TRUE(UpperText("").Empty());
    EXPECT_EQ(UpperText(std::string_view("c:\\dos\\m\x84rz.txt")),
              std::string_view("C:\\DOS\\M\x8ERZ.TXT"));
    EXPECT_EQ(UpperText("c:\\dos\\märz.txt"_cp), "C:\\DOS\\MÄRZ.TXT"_cp);
}

TEST(TextHelpers, TwoDigits) {
    struct Case {
        std::uint16_t n;
        std::string_view text;
    };
    // Two digits are the minimum, not a limit: larger numbers keep all their digits, up to the
    // five of 65535.
    for (Case c : {Case{0, "00"}, Case{7, "07"}, Case{9, "09"}, Case{10, "10"}, Case{12, "12"},
                   Case{100, "100"}, Case{1997, "1997"}, Case{65535, "65535"}})
        EXPECT_EQ(TwoDigits(c.n).View(), c.text);
}

TEST(CountedText, EveryArgumentIsCutToTheCapacity) {
    CountedText<12> name(std::string_view("VERYLONGNAME.TXT"));
    EXPECT_EQ(name.View(), "VERYLONGNAME");
    CountedText<4> ext(name);
    EXPECT_EQ(ext.View(), "VERY");
    ext.Append("XYZ");
    EXPECT_EQ(ext.View(), "VERY");
    CountedText<8> insert("ABCDEFGH");
    // Positions count from 1. Inserting before the third character makes ten, and the cut to eight
    // drops "GH".
    insert.Insert(3, "xy");
    EXPECT_EQ(insert.View(), "ABxyCDEF");
    insert.Delete(1, 2);
    EXPECT_EQ(insert.View(), "xyCDEF");
    // Position 7 is just past the six characters left, so nothing is deleted.
    insert.Delete(7);
    EXPECT_EQ(insert.View(), "xyCDEF");
    EXPECT_EQ(insert.Find("CD"), 3u);
    // Results count from 1, which leaves 0 free for no match; an empty search text gives 0 as
    // well.
    EXPECT_EQ(insert.Find(""), 0u);
}

TEST(CountedText, LiteralsAreCodePage437) {
    auto text = "Zurück ░■═│"_cp;
    EXPECT_EQ(text.View(), std::string_view("Zur\x81"
                                            "ck \xB0\xFE\xCD\xB3"));
    EXPECT_EQ(("⌂∟"_cp).View(), std::string_view("\x7F\x1C"));
}

}  // namespace
