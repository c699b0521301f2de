#include "browser/entry_table.h"

#include "platform/dos.h"
#include "toolkit/shared_state.h"

namespace {

// Read-only, directory and archive: hidden and system files and the volume label stay out.
constexpr std::uint8_t kSearchAttributes =
    platform::attr::kReadOnly | platform::attr::kDirectory | platform::attr::kArchive;

// A plain substring test: wildcards mean nothing here, and an empty filter never matches.
bool Admitted(const platform::SearchRec& found, const ExtensionFilters& filters) {
    if (found.name == std::string_view(".")) return false;
    return filters[0] == kAllExtensions || found.name.Contains(filters[0].View()) ||
           found.name.Contains(filters[1].View()) || found.name.Contains(filters[2].View()) ||
           (found.attr & platform::attr::kDirectory) != 0;
}

}  // namespace

void ScanDirectory(EntryTable& table, const platform::DosName& maskText,
                   const ExtensionFilters& filters) {
    table.scrollOffset = 0;
    table.count = 0;
    // Only the directory bit is read: a file's other bits would cost the host a call each.
    dos::FindFirst(maskText.View(), kSearchAttributes, table.findRecord,
                   platform::attr::kDirectory);
    while (dos::DosError() == 0 && table.count < kEntryCapacity) {
        if (Admitted(table.findRecord, filters)) {
            DirEntry& entry = table.entries[++table.count];
            entry.name = table.findRecord.name;
            entry.kind = table.findRecord.attr;
        }
        dos::FindNext(table.findRecord);
    }
    if (table.count == 0) CancelFlag = true;
}
