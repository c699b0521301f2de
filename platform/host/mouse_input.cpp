/*
 * Turns each terminal mouse report into driver calls: first a move by the difference from the last
 * cell, then the press or wheel turn, last the held buttons, which are remembered between reports.
 */
#include "platform/host/mouse_input.h"

namespace platform::host {

namespace {
// Terminal button numbers to the driver's status bits: left 1, right 2, middle 4.
constexpr std::uint16_t kButtonBits[] = {1, 4, 2};
}  // namespace

bool MouseInput::Apply(const MouseReport& report, MouseDriver& driver) {
    int column = placement_.PcColumn(report.column);
    int row = placement_.PcRow(report.row);
    if (known_ && (column != column_ || row != row_))
        driver.MoveByCells(column - column_, row - row_);
    known_ = true;
    column_ = column;
    row_ = row;
    bool onScreen = placement_.ShowsPc(report.column, report.row);
    switch (report.action) {
        case MouseReport::Action::kPress:
            // The move has already reached the driver; leaving here keeps buttons_ as it was and
            // skips SetButtons.
            if (!onScreen) return false;
            buttons_ |= kButtonBits[report.button];
            if (report.button == 0) driver.PressLeftOnCell(column, row);
            break;
        case MouseReport::Action::kRelease:
            // A negative button number clears all bits; otherwise one goes: with left and middle
            // held (5), releasing button 0 leaves 4.
            buttons_ = report.button < 0 ? 0 : buttons_ & ~kButtonBits[report.button];
            break;
        case MouseReport::Action::kWheel:
            driver.TurnWheel(report.wheel);
            break;
        case MouseReport::Action::kMotion:
            break;
    }
    driver.SetButtons(buttons_);
    return report.action == MouseReport::Action::kPress && report.button == 0;
}

}  // namespace platform::host
