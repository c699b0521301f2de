// Upper case for the PC character set with the German umlauts, and two-digit numbers.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

std::uint8_t UpperGerman(std::uint8_t c);
CountedText<255> UpperText(const CountedText<255>& text);
// Decimal without leading zeros, with one "0" in front of a single digit.
CountedText<5> TwoDigits(std::uint16_t n);
