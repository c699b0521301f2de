// Notices that wait for a key or a click.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/counted_text.h"
#include "toolkit/text_helpers.h"

// The bar "<text> mit beliebiger Taste" in window n, which is the current window; waits.
void AnyKeyPrompt(const LineText& text, std::uint8_t n);
// One line in a fixed box in window n with the "Weiter" prompt; the box closes again.
void MessageBox(const CountedText<255>& text, std::uint8_t n);
// The longest line of an AbortBox that keeps it within columns 2 to 78.
inline constexpr std::size_t kAbortLineLength = 75;
// Two lines in window 4, sized to them; sets CancelFlag. Fatal: the DOS screen comes back and
// the program ends with exit code 21. A longer line wraps inside a box of the widest size.
void AbortBox(const CountedText<79>& line1, const CountedText<79>& line2, bool fatal);
