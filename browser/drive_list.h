// The drive lines A: to Z: that end every list, each classed by kind.
#pragma once

#include <cstdint>

#include "browser/entry_table.h"

// The `kind` of a drive line; every attribute byte of a file or directory stays below these.
namespace drive_kind {
inline constexpr std::uint8_t kCdRom = 252;
inline constexpr std::uint8_t kDiskette = 253;
inline constexpr std::uint8_t kNetwork = 254;
inline constexpr std::uint8_t kHardDisk = 255;
}  // namespace drive_kind

// The drive numbers (0 = A:) that the CD-ROM extensions serve; firstCdRom 255 when there are
// none, which no drive number reaches.
void CdRomRange(std::uint8_t& firstCdRom, std::uint8_t& lastCdRom);
// Appends one line per drive DOS accepts, while the table has room.
void AddDrives(EntryTable& table);
