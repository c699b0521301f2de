#include "browser/entry_order.h"

#include <algorithm>
#include <utility>

bool EntryLess(const DirEntry& a, const DirEntry& b, bool byName) {
    if (!byName)
        return (a.kind & platform::attr::kDirectory) > (b.kind & platform::attr::kDirectory);
    std::size_t shorter = std::min(a.name.Length(), b.name.Length());
    for (std::size_t i = 0; i < shorter; ++i)
        if (a.name[i] != b.name[i]) return a.name[i] < b.name[i];
    return a.name.Length() < b.name.Length();
}

// The scanning loops need no bounds of their own: EntryLess is strict, so they stop at the
// pivot's value, which lies inside the range. The smaller part is sorted by a call and the
// larger one by the loop, so that the calls nest at most log2(512) + 1 = 10 deep whatever the
// order of the names: a DOS program's stack is small (the DOS build checks that bound).
void QuickSortEntries(EntryTable& table, std::int16_t first, std::int16_t last, bool byName) {
    while (first < last) {
        std::int16_t i = first;
        std::int16_t j = last;
        const DirEntry pivot = table.entries[static_cast<std::size_t>((first + last) / 2)];
        do {
            while (EntryLess(table.entries[static_cast<std::size_t>(i)], pivot, byName)) ++i;
            while (EntryLess(pivot, table.entries[static_cast<std::size_t>(j)], byName)) --j;
            if (i <= j) {
                std::swap(table.entries[static_cast<std::size_t>(i)],
                          table.entries[static_cast<std::size_t>(j)]);
                ++i;
                --j;
            }
        } while (i <= j);
        if (j - first < last - i) {
            QuickSortEntries(table, first, j, byName);
            first = i;
        } else {
            QuickSortEntries(table, i, last, byName);
            last = j;
        }
    }
}

void SortEntries(EntryTable& table) {
    if (table.count < 2) return;
    auto count = static_cast<std::int16_t>(table.count);
    QuickSortEntries(table, 1, count, false);
    std::int16_t lastDirectory = count;
    while (lastDirectory >= 1 &&
           !IsDirectory(table.entries[static_cast<std::size_t>(lastDirectory)]))
        --lastDirectory;
    if (lastDirectory >= 1) QuickSortEntries(table, 1, lastDirectory, true);
    if (lastDirectory < count)
        QuickSortEntries(table, static_cast<std::int16_t>(lastDirectory + 1), count, true);
}
