/*
 * Reads cells of video memory back as bytes, UTF-8 text and attributes. CharAt and AttrAt find a
 * cell through CellOffset, and the row, rectangle and dump functions are built on them. Positions
 * are 1-based and not checked, so callers keep them on the screen.
 */
#include "platform/virtual/screen_text.h"

#include <cstdio>

#include "platform/text_codec.h"

namespace platform::virtual_pc {

std::string Utf8(std::string_view cp437) {
    std::string out;
    // The cast keeps bytes from 128 up as indexes 128 to 255 where char is signed.
    for (char c : cp437) AppendUtf8(out, kCp437ToUnicode[static_cast<std::uint8_t>(c)]);
    return out;
}

std::uint8_t CharAt(const VideoMemory& video, int column, int row) {
    return video[CellOffset(column, row)];
}

std::uint8_t AttrAt(const VideoMemory& video, int column, int row) {
    // A cell is two bytes, the character and then its attribute.
    return video[CellOffset(column, row) + 1];
}

std::string RowBytes(const VideoMemory& video, int row, int from, int to) {
    std::string out;
    for (int column = from; column <= to; ++column)
        out += static_cast<char>(CharAt(video, column, row));
    return out;
}

std::string RowText(const VideoMemory& video, int row, int from, int to) {
    return Utf8(RowBytes(video, row, from, to));
}

// An empty rectangle, with left past right or top past bottom, gives true.
bool AllAttr(const VideoMemory& video, int left, int top, int right, int bottom,
             std::uint8_t attr) {
    for (int row = top; row <= bottom; ++row)
        for (int column = left; column <= right; ++column)
            if (AttrAt(video, column, row) != attr) return false;
    return true;
}

std::string Dump(const VideoMemory& video) {
    std::string out;
    for (int row = 1; row <= kRows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        out += label + RowText(video, row) + "|\n";
    }
    // The attributes follow as a second block with the same row labels, 160 hex digits to a row.
    for (int row = 1; row <= kRows; ++row) {
        char label[8];
        std::snprintf(label, sizeof label, "%2d|", row);
        out += label;
        for (int column = 1; column <= kColumns; ++column) {
            char hex[4];
            std::snprintf(hex, sizeof hex, "%02X", AttrAt(video, column, row));
            out += hex;
        }
        out += "\n";
    }
    return out;
}

}  // namespace platform::virtual_pc
