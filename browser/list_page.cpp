#include "browser/list_page.h"

#include <array>
#include <string_view>

#include "browser/drive_list.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::size_t kItemWidth = 24;

// The words of the drive lines' kinds, from the first on.
constexpr std::array<std::string_view, drive_kind::kHardDisk - kFirstDriveLineKind + 1>
    kDriveWords = {"CD-ROM", "Diskette", "Netzlaufwerk", "Festplatte"};

constexpr auto kFileIcon = "■  "_cp;
constexpr auto kDriveLead = "═  ["_cp;
constexpr std::string_view kDirectoryIcon = "\x7F  ";
constexpr std::string_view kParentIcon = "\x1C  ";

// Each insertion shifts what follows, so the icon goes in last and moves the name parts and
// the marker three columns right: base name from 4, extension from 13, "<Verz>" from 18.
CountedText<55> ItemText(const DirEntry& entry) {
    CountedText<55> item;
    for (std::size_t i = 0; i < kItemWidth; ++i) item.Append(" ");
    std::size_t dot = entry.name.Find(".");
    if (dot > 1) {
        std::string_view name = entry.name.View();
        item.Insert(1, name.substr(0, dot - 1));
        item.Insert(10, name.substr(dot, 3));
    } else {
        item.Insert(1, entry.name.View());
    }
    if (entry.kind >= kFirstDriveLineKind) {
        item.Insert(1, kDriveLead.View());
        item.Insert(7, "]  -");
        item.Insert(13, kDriveWords[entry.kind - kFirstDriveLineKind]);
    } else if (IsDirectory(entry)) {
        item.Insert(15, "<Verz>");
        item.Insert(1, entry.name.Contains("..") ? kParentIcon : kDirectoryIcon);
    } else {
        item.Insert(1, kFileIcon.View());
    }
    item.Truncate(kItemWidth);
    return item;
}

}  // namespace

void RenderPage(const EntryTable& table, std::uint16_t scrollOffset, std::uint8_t windowNo) {
    WindowSlot& slot = WindowTable[windowNo];
    slot.itemCount = 0;
    while (slot.itemCount + scrollOffset < table.count && slot.itemCount < kPageLines) {
        std::uint8_t k = ++slot.itemCount;
        slot.items[k] = ItemText(table.entries[scrollOffset + k]);
        slot.hotPos[k] = 1;
    }
}
