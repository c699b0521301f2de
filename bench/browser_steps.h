// The browser's steps that the listing benchmarks time, as the program takes them.
#pragma once

#include "browser/drive_list.h"
#include "browser/entry_order.h"
#include "browser/entry_table.h"
#include "platform/dos.h"

// The browser's way from Enter at the prompt ("*") to its table, in the current directory;
// the table's entry count.
inline int EnterAndList() {
    const ExtensionFilters filters = {CountedText<4>(kAllExtensions), CountedText<4>(kNoExtension),
                                      CountedText<4>(kNoExtension)};
    platform::DosPath dir;
    CountedText<8> name;
    CountedText<4> ext;
    dos::FSplit(dos::TypedPath("*").View(), dir, name, ext);
    dos::ChDir(dir.View());
    EntryTable table;
    ScanDirectory(table, platform::DosName("*.*"), filters);
    SortEntries(table);
    AddDrives(table);
    return table.count;
}
