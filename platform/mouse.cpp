/*
 * Keeps the state behind interrupt 33h and answers the program's calls from it. The host side
 * moves the pointer, records left presses and adds up wheel notches; the program side reads them,
 * and reading the press count or the wheel resets it. Positions are clamped to 0-639 by 0-199
 * before they are stored. The free functions at the end pass each call to the mouse of the
 * installed machine, so one must be installed first.
 */
#include "platform/mouse.h"

#include <algorithm>

#include "platform/machine.h"

namespace platform {

namespace {
constexpr int kUnitsPerCell = mouse::kUnitsPerCell;
constexpr int kMaxX = 639;
constexpr int kMaxY = 199;
constexpr int kRowsPerWheelNotch = 2;
constexpr int kMaxWheelNotches = 127;  // the signed byte function 3 reports them in

std::uint16_t Clamp(int value, int max) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, max));
}
}  // namespace

void MouseDriver::HidePointer() {
    if (installed_) ++hideRequests_;
}

void MouseDriver::GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) {
    if (!installed_) return;
    x = x_;
    y = y_;
    buttons = buttons_ & 0xFF;
    if (wheelOn_) {
        // Two's complement in the high byte: one notch up (-1) gives FFh, so buttons reads FF01h
        // when button bit 0 is set.
        buttons |= static_cast<std::uint16_t>((wheelNotches_ & 0xFF) << 8);
        wheelNotches_ = 0;
    }
}

void MouseDriver::SetPosition(std::uint16_t x, std::uint16_t y) {
    if (!installed_) return;
    x_ = Clamp(x, kMaxX);
    y_ = Clamp(y, kMaxY);
}

void MouseDriver::GetPressCount(std::uint16_t button, std::uint16_t& count, std::uint16_t& x,
                                std::uint16_t& y) {
    if (!installed_) return;
    count = button == mouse::kLeftButton ? leftPresses_ : 0;
    // Another button counts 0, leaves the left button's count alone and keeps x and y as the
    // caller set them.
    if (button != mouse::kLeftButton) return;
    leftPresses_ = 0;
    x = lastPressX_;
    y = lastPressY_;
}

void MouseDriver::GetPressCount(std::uint16_t button, std::uint16_t& count) {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    GetPressCount(button, count, x, y);
}

bool MouseDriver::EnableWheel() {
    if (!installed_) return false;
    wheelOn_ = true;
    wheelNotches_ = 0;
    return true;
}

void MouseDriver::MoveByCells(int columns, int rows) {
    x_ = Clamp(x_ + columns * kUnitsPerCell, kMaxX);
    y_ = Clamp(y_ + rows * kUnitsPerCell, kMaxY);
}

void MouseDriver::PressLeftAt(int x, int y) {
    // Stops at FFFFh rather than wrapping to 0, which would read as no press.
    if (leftPresses_ < 0xFFFF) ++leftPresses_;
    lastPressX_ = Clamp(x, kMaxX);
    lastPressY_ = Clamp(y, kMaxY);
}

void MouseDriver::PressLeftOnCell(int column, int row) {
    // Column 80, row 25 gives 632, 192, the top left unit of that cell.
    PressLeftAt((column - 1) * kUnitsPerCell, (row - 1) * kUnitsPerCell);
}

void MouseDriver::TurnWheel(int notches) {
    MoveByCells(0, notches * kRowsPerWheelNotch);
    // Counted even when the pointer is already stopped at the top or bottom edge.
    wheelNotches_ = std::clamp(wheelNotches_ + notches, -kMaxWheelNotches, kMaxWheelNotches);
}

}  // namespace platform

namespace mouse {
void HidePointer() {
    platform::TheMachine().mouse.HidePointer();
}
void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) {
    platform::TheMachine().mouse.GetPosition(x, y, buttons);
}
void SetPosition(std::uint16_t x, std::uint16_t y) {
    platform::TheMachine().mouse.SetPosition(x, y);
}
void GetPressCount(std::uint16_t button, std::uint16_t& count) {
    platform::TheMachine().mouse.GetPressCount(button, count);
}
void GetPressCount(std::uint16_t button, std::uint16_t& count, std::uint16_t& x, std::uint16_t& y) {
    platform::TheMachine().mouse.GetPressCount(button, count, x, y);
}
bool EnableWheel() {
    return platform::TheMachine().mouse.EnableWheel();
}
}  // namespace mouse
