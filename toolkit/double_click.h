// The two presses of a double click: a terminal delivers them apart, so a single press soon
// after one that chose something is its second half, and every wait drops it.
#pragma once

#include <cstdint>

// The time of day in hundredths of a second, as presses are stamped.
std::int32_t PressTime();
// Whether a single press polled at that time is the second half of a double click.
bool SecondHalfOfDoubleClick(std::int32_t pressTime);
// A press polled at that time chose an item or ended a wait.
void RememberChoosingPress(std::int32_t pressTime);
// A key came: the next press is no second half of a double click.
void ForgetChoosingPress();
