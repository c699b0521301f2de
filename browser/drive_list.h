// The drive lines A: to Z: that end every list, each classed by kind.
#pragma once

#include <cstdint>

#include "browser/entry_table.h"
#include "platform/dos_types.h"

// The `kind` of a drive line: one of the kinds the probes tell apart, from kCdRom on (a
// removable disk answers them as a hard disk does).
namespace drive_kind = platform::drive_kind;
inline constexpr std::uint8_t kFirstDriveLineKind = drive_kind::kCdRom;
// A chosen line of this kind or more is entered as a drive: at or below every drive kind, far
// above every attribute byte a search reports.
inline constexpr std::uint8_t kFirstKindEnteredAsDrive = 239;
static_assert(kFirstKindEnteredAsDrive <= drive_kind::kRemovableDisk);

// The drive numbers (0 = A:) that the CD-ROM extensions serve; firstCdRom 255 when there are
// none, which no drive number reaches.
void CdRomRange(std::uint8_t& firstCdRom, std::uint8_t& lastCdRom);
// Appends one line per drive DOS accepts, while the table has room.
void AddDrives(EntryTable& table);
