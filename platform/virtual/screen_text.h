// Video memory read back as text and attributes, for test assertions and failure messages.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/pc.h"

namespace platform::virtual_pc {

using VideoMemory = std::array<std::uint8_t, kVideoBytes>;

// Code page 437 bytes as UTF-8, each byte by its glyph.
std::string Utf8(std::string_view cp437);

// Columns from..to (1-based, inclusive) of a row as UTF-8 text, and as raw bytes.
std::string RowText(const VideoMemory& video, int row, int from = 1, int to = kColumns);
std::string RowBytes(const VideoMemory& video, int row, int from = 1, int to = kColumns);
std::uint8_t CharAt(const VideoMemory& video, int column, int row);
std::uint8_t AttrAt(const VideoMemory& video, int column, int row);
// Whether every cell of the rectangle has this attribute.
bool AllAttr(const VideoMemory& video, int left, int top, int right, int bottom, std::uint8_t attr);

// The whole screen: 25 rows of text, then 25 rows of attributes as two hex digits per cell.
std::string Dump(const VideoMemory& video);

}  // namespace platform::virtual_pc
