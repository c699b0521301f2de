// One line of text edited in a coloured field inside an open window.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"
#include "platform/dos_types.h"

// The markers of text hidden beyond the field's left and right edges: triangles pointing there.
inline constexpr std::uint8_t kMoreLeftMark = 0x11;
inline constexpr std::uint8_t kMoreRightMark = 0x10;

// How an edit ends besides Enter and Esc, and what a cancelled one gives back.
struct EditLineOptions {
    bool restoreOnCancel = false;  // a cancelled edit gives the initial text back
    bool requireText = false;      // Enter does not end the edit of an empty text
    bool upCancels = false;        // Up cancels as Esc does
    bool downAccepts = false;      // Down ends the edit as Enter does
};

// Edits the text in a field that begins one column right of the cursor in window n. Sets
// CancelFlag on Esc (and Up with upCancels); LastKey is the last key code read.
// The text holds a whole file path (a DOS directory, a backslash and an 8.3 name), so that the
// path of a chosen file comes back to the prompt uncut.
platform::DosFilePath EditLine(const platform::DosFilePath& initial, EditLineOptions options,
                               std::uint8_t maxLength, std::uint8_t n);
// The modes of DrawEditField.
namespace field_mode {
inline constexpr std::uint8_t kClose = 1;  // the window as it was, the cursor hidden
inline constexpr std::uint8_t kOpen = 2;   // the field at the cursor, the cursor shown
}  // namespace field_mode
// Opens or closes the field of `width` characters on `row` of window n; other modes do nothing.
void DrawEditField(std::uint8_t mode, std::uint8_t row, std::uint8_t width, std::uint8_t n);
// Removes one final backslash unless the text is a single character or it follows a colon.
template <std::size_t N>
void StripTrailingBackslash(CountedText<N>& text) {
    const std::size_t length = text.Length();
    if (length > 1 && text[length - 1] == '\\' && text[length - 2] != ':')
        text.Truncate(length - 1);
}
