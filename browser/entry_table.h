// The browser's list: one DirEntry per line, at most 512, filled from the current directory.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

#include "platform/counted_text.h"
#include "platform/dos_types.h"
#include "toolkit/numbered.h"

// Every extension, in a mask and as the filter that admits every name; and a filter text that no
// DOS name contains.
inline constexpr std::string_view kAllExtensions = ".*";
inline constexpr std::string_view kNoExtension = "<<<";

// The typed extension (or kAllExtensions) and kNoExtension twice.
using ExtensionFilters = std::array<CountedText<4>, 3>;

struct DirEntry {
    // The attribute byte as the search reported it, or a DriveKind for a drive line.
    std::uint8_t kind = 0;
    platform::DosName name;
};

inline constexpr std::uint16_t kEntryCapacity = 512;

// Belongs to one Browse call and is rebuilt for each directory it shows. Positions count from
// 1: entry scrollOffset + k stands on list line k.
struct EntryTable {
    std::uint16_t scrollOffset = 0;
    std::uint16_t count = 0;
    std::uint16_t searchPos = 0;
    platform::SearchRec findRecord;
    Numbered<DirEntry, kEntryCapacity> entries;
};

inline bool IsDirectory(const DirEntry& entry) {
    return (entry.kind & platform::attr::kDirectory) != 0;
}

// Reads the current directory through maskText into the table, in the order the search reports
// the names. Sets CancelFlag when it admits nothing; never clears it.
void ScanDirectory(EntryTable& table, const platform::DosName& maskText,
                   const ExtensionFilters& filters);
