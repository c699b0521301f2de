#include "platform/mouse.h"

#include <algorithm>

namespace platform {

namespace {
constexpr int kUnitsPerCell = 8;
constexpr int kMaxX = 639;
constexpr int kMaxY = 199;
constexpr int kRowsPerWheelNotch = 2;

std::uint16_t Clamp(int value, int max) {
    return static_cast<std::uint16_t>(std::clamp(value, 0, max));
}
}  // namespace

void MouseDriver::HidePointer() {
    if (installed_) ++hideRequests_;
}

void MouseDriver::GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) const {
    if (!installed_) return;
    x = x_;
    y = y_;
    buttons = buttons_;
}

void MouseDriver::SetPosition(std::uint16_t x, std::uint16_t y) {
    if (!installed_) return;
    x_ = Clamp(x, kMaxX);
    y_ = Clamp(y, kMaxY);
}

void MouseDriver::GetPressCount(std::uint16_t button, std::uint16_t& count) {
    if (!installed_) return;
    count = button == 0 ? leftPresses_ : 0;
    if (button == 0) leftPresses_ = 0;
}

void MouseDriver::MoveByCells(int columns, int rows) {
    x_ = Clamp(x_ + columns * kUnitsPerCell, kMaxX);
    y_ = Clamp(y_ + rows * kUnitsPerCell, kMaxY);
}

void MouseDriver::PressLeft() {
    if (leftPresses_ < 0xFFFF) ++leftPresses_;
}

void MouseDriver::TurnWheel(int notches) {
    MoveByCells(0, notches * kRowsPerWheelNotch);
}

}  // namespace platform

#include "platform/machine.h"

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
}  // namespace mouse
