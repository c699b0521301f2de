#include "toolkit/clock.h"

// Placeholder until the window toolkit lands.
void UpdateClock(std::uint8_t&, std::uint8_t&) {}
void SwitchClock(std::uint8_t) {}
void WaitInput() {}
