// The clock on the top row and the wait for a key or a click.
#include "toolkit/clock.h"

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

namespace {

// The high half, 9, is the light blue background and the low half, 15, the white foreground.
constexpr std::uint8_t kClock = 0x9F;

class ClockTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
    // Fills the top row directly in video memory with a character and a colour the clock does not
    // use, so each cell it draws, or leaves alone, can be told apart.
    void Scribble() {
        for (int column = 1; column <= 80; ++column) vm.pc().PutCell(column, 1, '#', 0x01);
    }
};

TEST_F(ClockTest, SwitchedOnItShowsDateAndTimeInWhiteOnLightBlue) {
    Scribble();
    SwitchClock(clock_mode::kRun);
    EXPECT_EQ(Row(1, 4, 13), "05.03.1997");
    EXPECT_EQ(Row(1, 70, 77), "09:04:07");
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 4, 1, 13, 1, kClock));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 70, 1, 77, 1, kClock));
    // Only the places of date and time are written.
    EXPECT_EQ(Row(1, 1, 3), "###");
    EXPECT_EQ(Row(1, 14, 69), std::string(56, '#'));
    EXPECT_EQ(Row(1, 78, 80), "###");
    // These two hold the second and day last shown; UpdateClock is given them to decide whether
    // anything has to be drawn.
    EXPECT_EQ(LastSecond, 7);
    EXPECT_EQ(LastDay, 5);
}

TEST_F(ClockTest, DrawsOncePerSecondAndTheDateOnlyWhenTheDayChanges) {
    SwitchClock(clock_mode::kRun);
    Scribble();
    UpdateClock(LastSecond, LastDay);
    EXPECT_EQ(Row(1), std::string(80, '#'));  // same second: nothing

    vm.now.second = 8;
    UpdateClock(LastSecond, LastDay);
    EXPECT_EQ(Row(1, 70, 77), "09:04:08");
    EXPECT_EQ(Row(1, 4, 13), "##########");

    // Past midnight the day differs as well. The marks still covered the date in the check before,
    // so the date read below can only come from this call.
    vm.now = {1997, 3, 6, 4, 0, 0, 1, 0};
    UpdateClock(LastSecond, LastDay);
    EXPECT_EQ(Row(1, 4, 13), "06.03.1997");
    EXPECT_EQ(Row(1, 70, 77), "00:00:01");
}

TEST_F(ClockTest, PutsBackCursorWindowAndAttribute) {
    SwitchClock(clock_mode::kRun);
    // The window leaves out row 1, so the clock has to write outside it and then restore it.
    // GotoXY counts from the window's corner: 7, 3 is screen column 26, row 7.
    crt::Window(20, 5, 60, 15);
    crt::GotoXY(7, 3);
    crt::SetTextAttr(0x4E);
    vm.now.second = 9;

    UpdateClock(LastSecond, LastDay);

    EXPECT_EQ(Row(1, 70, 77), "09:04:09");
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 20);
    EXPECT_EQ(window.top, 5);
    EXPECT_EQ(window.right, 60);
    EXPECT_EQ(window.bottom, 15);
    EXPECT_EQ(crt::WhereX(), 7);
    EXPECT_EQ(crt::WhereY(), 3);
    EXPECT_EQ(crt::TextAttr(), 0x4E);
}

TEST_F(ClockTest, SwitchedOffItIsBlankedAndNothingDrawsUntilItIsOnAgain) {
    SwitchClock(clock_mode::kRun);
    crt::SetTextAttr(0x4E);
    SwitchClock(clock_mode::kStop);
    // In 0x99 foreground and background are both 9, so whatever characters stand there cannot be
    // seen.
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 4, 1, 13, 1, 0x99));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 70, 1, 77, 1, 0x99));
    EXPECT_EQ(ClockEnabled, 0);
    // The foreground is white again after the blanking, ready for the next start.
    EXPECT_EQ(ClockForeground, 15);
    EXPECT_EQ(crt::TextAttr(), 0x4E);

    Scribble();
    vm.now.second = 30;
    UpdateClock(LastSecond, LastDay);
    EXPECT_EQ(Row(1), std::string(80, '#'));
    EXPECT_EQ(crt::TextAttr(), 0x4E);

    SwitchClock(clock_mode::kRun);
    EXPECT_EQ(Row(1, 70, 77), "09:04:30");
}

TEST_F(ClockTest, WaitInputLeavesTheScanCodeOfAnExtendedKeyToBeRead) {
    vm.Key(keys::kF1);
    std::uint8_t scanCode = 0;
    vm.Run([&] {
        WaitInput();
        // An extended key arrives as two reads, first 0 and then the scan code. WaitInput takes
        // only the 0, so the caller has to read the second part itself.
        scanCode = crt::ReadKey();
    });
    EXPECT_EQ(LastKey, 0);
    EXPECT_EQ(scanCode, keys::kScanF1);
}

TEST_F(ClockTest, WaitInputReportsALeftButtonPressAsOne) {
    // A value that neither a key nor a click here would give, so the 1 below must have been stored
    // by WaitInput.
    LastKey = 99;
    vm.MousePress();
    EXPECT_EQ(vm.Run([] { WaitInput(); }), std::nullopt);
    EXPECT_EQ(LastKey, 1);
    EXPECT_EQ(vm.PendingEvents(), 0u);
}

TEST_F(ClockTest, WaitInputDiscardsTypeAheadAndEarlierPresses) {
    // This key and the press below are in place before the wait begins and have to be dropped. The
    // "b" arrives during the wait and ends it.
    vm.pc().StoreKey(keys::CharacterKey('a'));
    PressLeftAtThePointer(vm.machine().mouse);
    vm.Type("b");
    vm.Run([] { WaitInput(); });
    EXPECT_EQ(LastKey, 'b');
}

TEST_F(ClockTest, WaitInputKeepsTheClockRunningAndDoesNotUpperCase) {
    SwitchClock(clock_mode::kRun);
    // The time starts at 09:04:07, so this shows 08 in the snapshot and the two further seconds
    // give 10 at the end.
    vm.Tick(1);
    vm.Snapshot();
    vm.Tick(2);
    vm.Type("\x84");  // ä
    vm.Run([] { WaitInput(); });
    EXPECT_EQ(LastKey, 0x84);
    ASSERT_EQ(vm.snapshots.size(), 1u);
    EXPECT_EQ(platform::virtual_pc::RowText(vm.snapshots[0].video, 1, 70, 77), "09:04:08");
    EXPECT_EQ(Row(1, 70, 77), "09:04:10");
}

TEST_F(ClockTest, WaitInputWithoutAMouseDriverWaitsForAKey) {
    vm.mouseDriver = false;
    // SetUp has already started a machine with the driver, so it is started again for the setting
    // to count. The press must then not end the wait.
    vm.Start();  // a machine without the driver
    vm.MousePress();
    vm.Type("x");
    vm.Run([] { WaitInput(); });
    EXPECT_EQ(LastKey, 'x');
}

}  // namespace
