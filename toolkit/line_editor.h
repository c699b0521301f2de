// One line of text edited in a coloured field inside an open window.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

// Edits the text in a field that begins one column right of the cursor in window n. Sets
// CancelFlag on Esc (and Up with upCancels); LastKey is the last key code read.
// The text holds a whole file path (a DOS directory, a backslash and an 8.3 name), so that the
// path of a chosen file comes back to the prompt uncut.
CountedText<80> EditLine(const CountedText<80>& initial, bool restoreOnCancel, bool requireText,
                         bool upCancels, bool downAccepts, std::uint8_t maxLength, std::uint8_t n);
// Mode 2 opens the field at the cursor, mode 1 closes it and hides the cursor.
void DrawEditField(std::uint8_t mode, std::uint8_t row, std::uint8_t width, std::uint8_t n);
// Removes one final backslash unless the text is a single character or it follows a colon.
template <std::size_t N>
void StripTrailingBackslash(CountedText<N>& text) {
    const std::size_t length = text.Length();
    if (length > 1 && text[length - 1] == '\\' && text[length - 2] != ':')
        text.Truncate(length - 1);
}
