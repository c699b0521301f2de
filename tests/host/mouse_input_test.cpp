// Mouse reports onto the driver: relative moves of its own pointer, left presses counted, the
// wheel two rows a notch, the buttons' state.
#include "platform/host/mouse_input.h"

#include <gtest/gtest.h>

#include <string>

namespace platform::host {
namespace {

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

// Motion counts PC cells: across a row the terminal leaves out (24 rows: 23; 23 rows: 4 and
// 23) that row too, and on the border of a larger terminal none beyond the screen's edge.
TEST(MouseInputTest, AMoveCountsThePcCellsItCrosses) {
    struct Case {
        int columns, rows, fromColumn, fromRow, toColumn, toRow, pcColumnsMoved, pcRowsMoved;
    };
    const Case cases[] = {
        {80, 24, 40, 22, 40, 23, 0, 2},     {80, 24, 40, 23, 40, 22, 0, -2},
        {80, 24, 40, 23, 40, 24, 0, 1},     {80, 24, 40, 20, 40, 24, 0, 5},
        {80, 25, 40, 22, 40, 23, 0, 1},     {80, 23, 40, 3, 40, 4, 0, 2},
        {80, 23, 40, 21, 40, 22, 0, 2},     {80, 23, 40, 4, 40, 21, 0, 17},
        {80, 23, 40, 1, 40, 23, 0, 24},     {80, 30, 40, 24, 40, 27, 0, 3},
        {120, 35, 10, 3, 30, 8, 9, 2},  // from the border's top left corner: PC cell 1,1
        {120, 35, 95, 28, 118, 34, 5, 2},   {120, 24, 50, 22, 52, 23, 2, 2},
        {200, 60, 61, 18, 140, 42, 79, 24},
    };
    for (const Case& c : cases) {
        MouseDriver driver(true);
        MouseInput input;
        input.SetTerminalSize({c.columns, c.rows});
        // From a pointer the move cannot push past the driver's edges.
        int x0 = c.pcColumnsMoved < 0 ? 632 : 0;
        int y0 = c.pcRowsMoved < 0 ? 192 : 0;
        driver.SetPosition(static_cast<std::uint16_t>(x0), static_cast<std::uint16_t>(y0));
        input.Apply(Report(Action::kMotion, c.fromColumn, c.fromRow, 3), driver);
        input.Apply(Report(Action::kMotion, c.toColumn, c.toRow, 3), driver);
        std::uint16_t x = 0, y = 0, buttons = 0;
        driver.GetPosition(x, y, buttons);
        EXPECT_EQ(x, x0 + 8 * c.pcColumnsMoved)
            << c.columns << " x " << c.rows << ", " << c.fromColumn << " to " << c.toColumn;
        EXPECT_EQ(y, y0 + 8 * c.pcRowsMoved)
            << c.columns << " x " << c.rows << ", " << c.fromRow << " to " << c.toRow;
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

// A press is on the PC cell the terminal shows where it was made; one on the border of a larger
// terminal is on no cell of the screen and counts nothing.
TEST(MouseInputTest, APressIsOnThePcCellShownWhereItWasMade) {
    struct Case {
        int columns, rows, column, row;
        int pcColumn, pcRow;  // 0: no press
    };
    const Case cases[] = {
        {80, 24, 10, 23, 10, 24}, {80, 24, 10, 24, 10, 25},   {80, 24, 10, 22, 10, 22},
        {80, 25, 10, 23, 10, 23}, {80, 23, 10, 3, 10, 3},     {80, 23, 10, 4, 10, 5},
        {80, 23, 10, 21, 10, 22}, {80, 23, 10, 22, 10, 24},   {80, 23, 80, 23, 80, 25},
        {120, 35, 21, 6, 1, 1},   {120, 35, 100, 30, 80, 25}, {120, 24, 21, 23, 1, 24},
        {200, 60, 61, 30, 1, 13}, {81, 26, 80, 25, 80, 25},   {120, 35, 20, 10, 0, 0},
        {120, 35, 101, 10, 0, 0}, {120, 35, 50, 5, 0, 0},     {120, 35, 50, 31, 0, 0},
        {120, 24, 110, 12, 0, 0},
    };
    for (const Case& c : cases) {
        MouseDriver driver(true);
        MouseInput input;
        input.SetTerminalSize({c.columns, c.rows});
        bool left = input.Apply(Report(Action::kPress, c.column, c.row, 0), driver);
        std::uint16_t count = 0, x = 0, y = 0;
        driver.GetPressCount(mouse::kLeftButton, count, x, y);
        SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) + ", cell " +
                     std::to_string(c.column) + "," + std::to_string(c.row));
        EXPECT_EQ(left, c.pcRow != 0);
        EXPECT_EQ(count, c.pcRow != 0 ? 1 : 0);
        if (c.pcRow == 0) continue;
        EXPECT_EQ(x, (c.pcColumn - 1) * 8);
        EXPECT_EQ(y, (c.pcRow - 1) * 8);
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
}  // namespace platform::host
