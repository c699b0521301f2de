// The browser: a directory as a scrolling list in a window slot.
#pragma once

#include <array>
#include <cstdint>

#include "platform/counted_text.h"

using ExtensionFilters = std::array<CountedText<4>, 3>;

void Browse(CountedText<67>& dirText, CountedText<12>& maskText, const ExtensionFilters& filters,
            std::uint8_t windowNo, bool& f1Exit);
