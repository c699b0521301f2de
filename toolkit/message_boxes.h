// Notices that wait for a key or a click.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

// The bar "<text> mit beliebiger Taste" in window n, which is the current window; waits.
void AnyKeyPrompt(const CountedText<67>& text, std::uint8_t n);
// One line in a fixed box in window n with the "Weiter" prompt; the box closes again.
void MessageBox(const CountedText<255>& text, std::uint8_t n);
// Two lines in window 4, sized to them; sets CancelFlag. Fatal: the DOS screen comes back and
// the program ends with exit code 21.
void AbortBox(const CountedText<79>& line1, const CountedText<79>& line2, bool fatal);
