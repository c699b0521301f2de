// The date and the running clock on the top row, and the wait for a key or a click.
#pragma once

#include <cstdint>

// Draws the time when its second differs from `second` and the date when its day differs from
// `day`, and puts cursor, window and attribute back. Callers pass LastSecond and LastDay.
void UpdateClock(std::uint8_t& second, std::uint8_t& day);
// The modes of SwitchClock.
namespace clock_mode {
inline constexpr std::uint8_t kRun = 0;   // turns the clock on and draws it at once
inline constexpr std::uint8_t kStop = 1;  // erases the clock and turns it off
}  // namespace clock_mode
// kStop stops the clock; any other mode runs it.
void SwitchClock(std::uint8_t mode);
// Waits for a key or a left-button press while the clock runs; LastKey is the key as read
// (0 for an extended key, whose scan code is left to be read) or 1 for a press. The second
// press of a double click whose first ended a wait or chose an item is dropped.
void WaitInput();
