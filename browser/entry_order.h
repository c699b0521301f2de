// The list order: directories first, then files, each group by name as code page 437 bytes.
#pragma once

#include <cstdint>

#include "browser/entry_table.h"

// Strict: false for two entries that are equal under the mode. byName false compares only
// whether each is a directory.
bool EntryLess(const DirEntry& a, const DirEntry& b, bool byName);
// Orders positions first..last in place: middle pivot, two-sided partition.
void QuickSortEntries(EntryTable& table, std::int16_t first, std::int16_t last, bool byName);
// Two passes of the quicksort: directories from files, then each block by name.
void SortEntries(EntryTable& table);
