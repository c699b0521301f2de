// The date and the running clock on the top row, and the wait for a key or a click.
#pragma once

#include <cstdint>

// Draws the time when its second differs from `second` and the date when its day differs from
// `day`, and puts cursor, window and attribute back. Callers pass LastSecond and LastDay.
void UpdateClock(std::uint8_t& second, std::uint8_t& day);
// 1 erases the clock and turns it off; any other mode turns it on and draws it at once.
void SwitchClock(std::uint8_t mode);
// Waits for a key or a left-button press while the clock runs; LastKey is the key as read
// (0 for an extended key, whose scan code is left to be read) or 1 for a press.
void WaitInput();
