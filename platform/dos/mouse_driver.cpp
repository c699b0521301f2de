// The mouse driver on the real machine: interrupt 33h. Without a driver the vector is empty (or
// points at a bare IRET), and calling it would jump into nowhere: then every call leaves the
// caller's values as they were, as a driver that is not there would.
#include "platform/dos/real_mode.h"
#include "platform/mouse.h"

namespace mouse {

namespace {

using platform::dos::Interrupt;
using platform::dos::Registers;

constexpr std::uint8_t kMouse = 0x33;
constexpr std::uint16_t kVectorOffset = kMouse * 4;
constexpr std::uint8_t kIret = 0xCF;
constexpr std::uint16_t kWheelSignature = 0x574D;  // "WM"

// Read at every call: a driver loaded by a child program comes into use afterwards.
bool DriverPresent() {
    std::uint16_t offset = platform::dos::PeekWord(0, kVectorOffset);
    std::uint16_t segment = platform::dos::PeekWord(0, kVectorOffset + 2);
    if (offset == 0 && segment == 0) return false;
    return platform::dos::PeekByte(segment, offset) != kIret;
}

bool Call(Registers& r) {
    if (!DriverPresent()) return false;
    r = Interrupt(kMouse, r);
    return true;
}

}  // namespace

void HidePointer() {
    Registers r;
    r.ax = 2;
    Call(r);
}

void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) {
    Registers r;
    r.ax = 3;
    if (!Call(r)) return;
    buttons = r.bx;
    x = r.cx;
    y = r.dx;
}

void SetPosition(std::uint16_t x, std::uint16_t y) {
    Registers r;
    r.ax = 4;
    r.cx = x;
    r.dx = y;
    Call(r);
}

void GetPressCount(std::uint16_t button, std::uint16_t& count, std::uint16_t& x, std::uint16_t& y) {
    Registers r;
    r.ax = 5;
    r.bx = button;
    if (!Call(r)) return;
    count = r.bx;
    x = r.cx;
    y = r.dx;
}

void GetPressCount(std::uint16_t button, std::uint16_t& count) {
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    GetPressCount(button, count, x, y);
}

bool EnableWheel() {
    Registers r;
    r.ax = 0x11;
    return Call(r) && r.ax == kWheelSignature;
}

}  // namespace mouse
