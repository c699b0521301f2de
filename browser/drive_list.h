// The drive lines A: to Z: that end every list, each classed by kind.
#pragma once

#include <cstdint>

#include "browser/entry_table.h"
#include "platform/dos_types.h"

// The `kind` of a drive line.
namespace drive_kind = platform::drive_kind;

// The drive numbers (0 = A:) that the CD-ROM extensions serve; firstCdRom 255 when there are
// none, which no drive number reaches.
void CdRomRange(std::uint8_t& firstCdRom, std::uint8_t& lastCdRom);
// Appends one line per drive DOS accepts, while the table has room.
void AddDrives(EntryTable& table);
