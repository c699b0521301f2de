// Upper case for the PC character set with the German umlauts, two-digit numbers, and the
// capacity of a line of text in a window.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

// A line of text in a window: a title, a prompt, the parameters typed; as long as a DOS path.
using LineText = CountedText<67>;

std::uint8_t UpperGerman(std::uint8_t c);
CountedText<255> UpperText(const CountedText<255>& text);
// Decimal without leading zeros, with one "0" in front of a single digit.
CountedText<5> TwoDigits(std::uint16_t n);
