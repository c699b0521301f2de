// The video BIOS services, the keyboard ring and the mouse driver of the emulated PC.
#include "platform/bios.h"

#include <array>
#include <utility>

#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "shell/keyboard_handover.h"
#include "support/machine_test.h"

namespace {

using platform::bda::kKeyboardHead;
using platform::bda::kKeyboardTail;

class BiosTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
    std::uint16_t Tail() { return bios::ReadDataWord(kKeyboardTail); }
    std::uint16_t Head() { return bios::ReadDataWord(kKeyboardHead); }
};

TEST_F(BiosTest, RepeatedCharacterRunsIntoTheNextRowsAndLeavesTheCursor) {
    crt::GotoXY(79, 3);
    bios::WriteCharAndAttr(0xB0, 0x10, 5);
    EXPECT_EQ(Row(3, 79, 80), "░░");
    EXPECT_EQ(Row(4, 1, 4), "░░░ ");
    EXPECT_EQ(Attr(3, 4), 0x10);
    EXPECT_EQ(crt::WhereX(), 79);
    EXPECT_EQ(crt::WhereY(), 3);
    crt::GotoXY(80, 25);
    bios::WriteCharAndAttr('Z', 0x07, 10);  // stops at the end of the screen, no scrolling
    EXPECT_EQ(Char(80, 25), 'Z');
    EXPECT_EQ(Char(80, 24), ' ');
}

TEST_F(BiosTest, CellStringWritesPairsAsTheyAreAndMovesTheCursor) {
    const std::array<std::uint8_t, 8> pairs = {'\r', 0x1F, '\n', 0x2E, 7, 0x3D, 'x', 0x4C};
    bios::WriteCellString(10, 79, pairs);
    EXPECT_EQ(Char(79, 10), '\r');  // no control character acts here
    EXPECT_EQ(Attr(80, 10), 0x2E);
    EXPECT_EQ(Char(1, 11), 7);
    EXPECT_EQ(Char(2, 11), 'x');
    EXPECT_EQ(Attr(2, 11), 0x4C);
    EXPECT_EQ(crt::WhereX(), 3);
    EXPECT_EQ(crt::WhereY(), 11);
}

TEST_F(BiosTest, ScrollDownMovesTheRectangleAndBlanksTheTopRows) {
    crt::GotoXY(1, 1);
    crt::Write("row1");
    crt::GotoXY(1, 2);
    crt::Write("row2");
    bios::ScrollDown(1, 0x00, 1, 1, 80, 25);
    EXPECT_EQ(Row(1, 1, 4), "    ");
    EXPECT_EQ(Attr(1, 1), 0x00);
    EXPECT_EQ(Row(2, 1, 4), "row1");
    EXPECT_EQ(Row(3, 1, 4), "row2");
}

// A cell off the screen is no cell of video memory: writing it changes nothing, reading it gives
// a blank, and both are counted for the checks that look for such touches.
TEST_F(BiosTest, CellsOffTheScreenAreCountedAndNeverReachVideoMemory) {
    platform::Pc& pc = vm.pc();
    const auto before = pc.video;
    for (auto [column, row] : {std::pair{0, 1}, {81, 1}, {1, 0}, {1, 26}, {-5, 30}})
        pc.PutCell(column, row, 'X', 0x4F);
    EXPECT_EQ(pc.video, before);
    EXPECT_EQ(pc.CharAt(81, 25), ' ');
    EXPECT_EQ(pc.AttrAt(0, 0), 0x07);
    EXPECT_EQ(pc.OutsideTouches(), 7u);
    pc.PutCell(80, 25, 'X', 0x4F);
    EXPECT_EQ(pc.CharAt(80, 25), 'X');
    EXPECT_EQ(pc.OutsideTouches(), 7u);
}

TEST_F(BiosTest, CursorShapeBlinkAndModeLiveInTheDataArea) {
    bios::SetCursorShape(0x20, 0);
    EXPECT_EQ(vm.pc().CursorStartLine(), 0x20);
    bios::SetBlinkIntensity(0);
    EXPECT_FALSE(vm.pc().Blinking());
    crt::TextMode(
        crt::kModeColour80);  // a mode set turns blinking back on and the cursor to the underline
    EXPECT_TRUE(vm.pc().Blinking());
    EXPECT_EQ(vm.pc().CursorStartLine(), 6);
    EXPECT_EQ(vm.pc().CursorEndLine(), 7);
}

TEST_F(BiosTest, EgaInformationReplacesBlOnlyWithAnEgaOrVga) {
    EXPECT_NE(bios::EgaInformation(0x10), 0x10);
}

TEST(BiosWithoutEga, EgaInformationLeavesBlAsItWas) {
    platform::Pc pc(platform::PcConfig{true, false, 0});
    EXPECT_EQ(pc.EgaInformation(0x10), 0x10);
}

TEST_F(BiosTest, TheRingHoldsFifteenKeysAndWrapsAround) {
    for (int i = 0; i < 20; ++i) EXPECT_EQ(vm.pc().StoreKey(keys::CharacterKey('a')), i < 15);
    for (int i = 0; i < 15; ++i) vm.pc().TakeKey();
    EXPECT_FALSE(vm.pc().KeyAvailable());
    // Head and tail have gone round: the next keys wrap from 003Ch to 001Eh.
    for (int i = 0; i < 3; ++i)
        vm.pc().StoreKey(keys::CharacterKey(static_cast<std::uint8_t>('x' + i)));
    EXPECT_EQ(vm.pc().TakeKey() & 0xFF, 'x');
    EXPECT_EQ(vm.pc().TakeKey() & 0xFF, 'y');
    EXPECT_EQ(vm.pc().TakeKey() & 0xFF, 'z');
}

TEST_F(BiosTest, TwelveCharactersTypedLeaveTheTailAt36h) {
    vm.pc().StoreKey(keys::CharacterKey('q'));  // typed ahead: discarded
    TypeIntoKeyboard("README12.TXT");
    EXPECT_EQ(Head(), 0x1E);
    EXPECT_EQ(Tail(), 0x36);
    EXPECT_EQ(bios::ReadDataWord(0x34), 'T');  // the last entry, with scan code 0
    std::string typed;
    while (vm.pc().KeyAvailable()) {
        std::uint16_t key = vm.pc().TakeKey();
        EXPECT_EQ(key >> 8, 0);
        typed += static_cast<char>(key & 0xFF);
    }
    EXPECT_EQ(typed, "README12.TXT");
}

TEST_F(BiosTest, TypedNamesAreCutAtTwelveAndKeepTheirBytes) {
    TypeIntoKeyboard(
        platform::DosName(std::string_view("\x84"
                                           "BERSICHT.TXTXYZ")));
    EXPECT_EQ(Tail(), 0x36);
    EXPECT_EQ(vm.pc().TakeKey(), 0x0084);  // an umlaut keeps its code, scan code 0
    TypeIntoKeyboard("");
    EXPECT_EQ(Head(), 0x1E);
    EXPECT_EQ(Tail(), 0x1E);
}

TEST_F(BiosTest, ClearingTheBufferDiscardsTypeAhead) {
    for (char c : std::string("abc"))
        vm.pc().StoreKey(keys::CharacterKey(static_cast<std::uint8_t>(c)));
    vm.pc().TakeKey();
    bios::ClearKeyboardBuffer();
    EXPECT_EQ(Head(), 0x1E);
    EXPECT_EQ(Tail(), 0x1E);
    EXPECT_FALSE(vm.pc().KeyAvailable());
}

TEST_F(BiosTest, MouseFunctionsWorkInDriverUnits) {
    mouse::SetPosition(316, 96);
    vm.machine().mouse.MoveByCells(7, -2);
    PressLeftAtThePointer(vm.machine().mouse);
    PressLeftAtThePointer(vm.machine().mouse);
    std::uint16_t x = 0, y = 0, buttons = 0, presses = 0;
    mouse::GetPosition(x, y, buttons);
    EXPECT_EQ(x, 316 + 56);
    EXPECT_EQ(y, 96 - 16);
    mouse::GetPressCount(mouse::kLeftButton, presses);
    EXPECT_EQ(presses, 2);
    mouse::GetPressCount(mouse::kLeftButton, presses);
    EXPECT_EQ(presses, 0);  // reading clears the count
    vm.machine().mouse.TurnWheel(1);
    mouse::GetPosition(x, y, buttons);
    EXPECT_EQ(y, 96);  // two rows down per notch
}

TEST_F(BiosTest, PressInformationAndTheWheel) {
    platform::MouseDriver& driver = vm.machine().mouse;
    mouse::SetPosition(100, 40);
    PressLeftAtThePointer(driver);   // where the pointer is
    driver.PressLeftOnCell(80, 25);  // the bottom-right cell
    std::uint16_t presses = 0, x = 0, y = 0, buttons = 0;
    mouse::GetPressCount(mouse::kLeftButton, presses, x, y);
    EXPECT_EQ(presses, 2);
    EXPECT_EQ(x, 632);  // the last of them
    EXPECT_EQ(y, 192);
    PressLeftAtThePointer(driver);
    mouse::GetPressCount(mouse::kLeftButton, presses, x, y);
    EXPECT_EQ(x, 100);
    EXPECT_EQ(y, 40);

    // The wheel reports through function 3 only once function 11h has turned it on, and
    // notches turned before that do not count.
    driver.TurnWheel(1);
    mouse::GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);
    driver.TurnWheel(1);
    ASSERT_TRUE(mouse::EnableWheel());
    driver.TurnWheel(-1);
    driver.TurnWheel(-2);
    mouse::GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 0xFD00);  // -3 in the high byte
    mouse::GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);  // reading clears it
}

TEST(MouseWithoutDriver, CallsLeaveTheCallersValues) {
    platform::MouseDriver driver(false);
    driver.SetPosition(10, 10);
    PressLeftAtThePointer(driver);
    std::uint16_t x = 316, y = 96, buttons = 0, presses = 0;
    driver.GetPosition(x, y, buttons);
    driver.GetPressCount(mouse::kLeftButton, presses);
    EXPECT_FALSE(driver.EnableWheel());
    EXPECT_EQ(x, 316);
    EXPECT_EQ(y, 96);
    EXPECT_EQ(presses, 0);
}

}  // namespace
