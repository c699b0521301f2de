// Mouse reports onto the driver: relative moves of its own pointer, left presses counted, the
// wheel two rows a notch, the buttons' state.
#include "platform/host/mouse_input.h"

#include <gtest/gtest.h>

#include <tuple>

namespace {

using platform::MouseDriver;
using platform::host::MouseInput;
using platform::host::MouseReport;
using Action = MouseReport::Action;

MouseReport Report(Action action, int column, int row, int button = 0, int wheel = 0) {
    MouseReport report;
    report.action = action;
    report.column = column;
    report.row = row;
    report.button = button;
    report.wheel = wheel;
    return report;
}

TEST(MouseInputTest, ReportsMoveTheDriversOwnPointerByTheCellsMoved) {
    MouseDriver driver(true);
    MouseInput input;
    driver.SetPosition(320, 96);
    // The first report only says where the mouse is.
    input.Apply(Report(Action::kMotion, 70, 3, 3), driver);
    std::uint16_t x = 0, y = 0, buttons = 9;
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(x, 320);
    EXPECT_EQ(y, 96);
    EXPECT_EQ(buttons, 0);
    input.Apply(Report(Action::kMotion, 72, 2, 3), driver);
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(x, 336);
    EXPECT_EQ(y, 88);
    // Setting the position moves the pointer alone; the next motion adds to it.
    driver.SetPosition(0, 0);
    input.Apply(Report(Action::kMotion, 73, 4, 3), driver);
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 16);
    // After a child had the terminal the mouse's cell is unknown again.
    input.Forget();
    input.Apply(Report(Action::kMotion, 1, 1, 3), driver);
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(x, 8);
    EXPECT_EQ(y, 16);
}

// A terminal of 24 rows shows PC rows 24 and 25 on its rows 23 and 24.
TEST(MouseInputTest, OnTwentyFourRowsAMoveAcrossTheRowLeftOutCountsItToo) {
    struct Case {
        int terminalRows, fromRow, toRow, pcRowsMoved;
    };
    const Case cases[] = {
        {24, 22, 23, 2}, {24, 23, 22, -2}, {24, 23, 24, 1},
        {24, 20, 24, 5}, {25, 22, 23, 1},  {30, 24, 27, 3},
    };
    for (const Case& c : cases) {
        MouseDriver driver(true);
        MouseInput input;
        input.SetTerminalRows(c.terminalRows);
        driver.SetPosition(320, 96);
        input.Apply(Report(Action::kMotion, 40, c.fromRow, 3), driver);
        input.Apply(Report(Action::kMotion, 40, c.toRow, 3), driver);
        std::uint16_t x = 0, y = 0, buttons = 0;
        driver.GetPosition(x, y, buttons);
        EXPECT_EQ(y, 96 + 8 * c.pcRowsMoved)
            << c.terminalRows << " rows, " << c.fromRow << " to " << c.toRow;
    }
}

TEST(MouseInputTest, LeftPressesAreCountedAndButtonsFollowPressAndRelease) {
    MouseDriver driver(true);
    MouseInput input;
    input.Apply(Report(Action::kPress, 5, 5, 0), driver);
    input.Apply(Report(Action::kRelease, 5, 5, 0), driver);
    input.Apply(Report(Action::kPress, 5, 5, 0), driver);
    input.Apply(Report(Action::kPress, 5, 5, 2), driver);  // right
    std::uint16_t count = 0, x = 0, y = 0, buttons = 0;
    driver.GetPressCount(mouse::kLeftButton, count);
    EXPECT_EQ(count, 2);
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 3);
    input.Apply(Report(Action::kRelease, 5, 5, -1), driver);  // X10: all released
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(buttons, 0);
}

// The user points with the terminal's pointer: a press is where the terminal saw it, however
// far the driver's own pointer has been pushed.
TEST(MouseInputTest, APressIsCountedOnTheCellTheTerminalReported) {
    MouseDriver driver(true);
    MouseInput input;
    driver.SetPosition(320, 96);
    input.Apply(Report(Action::kMotion, 30, 8), driver);
    input.Apply(Report(Action::kMotion, 30, 12), driver);
    // A left press, and only that, ends the terminal's delivery of reports.
    EXPECT_TRUE(input.Apply(Report(Action::kPress, 30, 12, 0), driver));
    EXPECT_FALSE(input.Apply(Report(Action::kPress, 30, 12, 2), driver));  // right
    EXPECT_FALSE(input.Apply(Report(Action::kRelease, 30, 12, 0), driver));
    std::uint16_t count = 0, x = 0, y = 0, buttons = 0;
    driver.GetPressCount(mouse::kLeftButton, count, x, y);
    EXPECT_EQ(count, 1);
    EXPECT_EQ(x, (30 - 1) * 8);
    EXPECT_EQ(y, (12 - 1) * 8);
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(y, 96 + 4 * 8);  // the motion still pushed the driver's pointer
}

// On 24 rows the press cell is a PC cell too: the terminal's row 23 is PC row 24.
TEST(MouseInputTest, OnTwentyFourRowsAPressBelowRow22IsOnThePcRowShownThere) {
    for (auto [terminalRows, row, pcRow] :
         {std::tuple{24, 23, 24}, {24, 24, 25}, {24, 22, 22}, {25, 23, 23}}) {
        MouseDriver driver(true);
        MouseInput input;
        input.SetTerminalRows(terminalRows);
        input.Apply(Report(Action::kPress, 10, row, 0), driver);
        std::uint16_t count = 0, x = 0, y = 0;
        driver.GetPressCount(mouse::kLeftButton, count, x, y);
        EXPECT_EQ(y, (pcRow - 1) * 8) << terminalRows << " rows, row " << row;
    }
}

TEST(MouseInputTest, TheWheelMovesThePointerTwoRowsANotch) {
    MouseDriver driver(true);
    MouseInput input;
    driver.SetPosition(320, 96);
    input.Apply(Report(Action::kWheel, 5, 5, 1, 1), driver);
    input.Apply(Report(Action::kWheel, 5, 5, 0, -1), driver);
    input.Apply(Report(Action::kWheel, 5, 5, 0, -1), driver);
    std::uint16_t x = 0, y = 0, buttons = 0;
    driver.GetPosition(x, y, buttons);
    EXPECT_EQ(y, 96 - 16);
}

}  // namespace
