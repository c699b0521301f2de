// The browser: a directory as a scrolling list in a window slot.
#pragma once

#include <cstdint>
#include <string_view>

#include "browser/entry_table.h"
#include "platform/counted_text.h"

// Shows dirText (empty: the current directory) through maskText and the filters in window
// windowNo until a file is chosen (maskText its name), F1 (f1Exit, maskText the highlighted
// name) or Esc; the last two and every failure set CancelFlag. dirText comes back as the
// directory shown last, which is then current; after a failure ReturnHome has run. f1Exit is
// written only after a menu run, so the caller clears it. With tooDeep the directory asked for
// is longer than a DOS path, which dirText could not hold: it is not found.
void Browse(platform::DosPath& dirText, bool tooDeep, platform::DosName& maskText,
            const ExtensionFilters& filters, std::uint8_t windowNo, bool& f1Exit);

// Writes a blank and the path into the current one-line window of the given width. A path too
// long for it shows its end, behind the marker the line editor uses for text hidden at the left.
void WritePathLine(std::string_view path, std::uint8_t width);
