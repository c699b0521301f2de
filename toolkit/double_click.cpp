#include "toolkit/double_click.h"

#include "platform/dos.h"
#include "toolkit/shared_state.h"

namespace {
constexpr std::int32_t kHundredthsPerDay = 24 * 60 * 60 * 100;
constexpr std::int32_t kDoubleClickTime = 40;  // hundredths of a second
}  // namespace

std::int32_t PressTime() {
    std::uint8_t hour = 0, minute = 0, second = 0, hundredths = 0;
    dos::GetTime(hour, minute, second, hundredths);
    return ((hour * 60 + minute) * 60 + second) * 100 + hundredths;
}

// A clock set back makes the time since the last choice large, never negative.
bool SecondHalfOfDoubleClick(std::int32_t pressTime) {
    if (ChoosingPressTime == kNoChoosingPress) return false;
    const std::int32_t elapsed =
        (pressTime - ChoosingPressTime + kHundredthsPerDay) % kHundredthsPerDay;
    return elapsed <= kDoubleClickTime;
}

void RememberChoosingPress(std::int32_t pressTime) {
    ChoosingPressTime = pressTime;
}

void ForgetChoosingPress() {
    ChoosingPressTime = kNoChoosingPress;
}
