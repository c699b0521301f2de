#include "browser/drive_list.h"

#include "platform/dos.h"

namespace {
constexpr std::uint8_t kNoCdRom = 255;
// Set for a local disk whose driver supports the removable-media calls; clear for redirected
// drives, network and CD-ROM alike.
constexpr std::uint16_t kLocalDiskBit = 0x0800;
constexpr std::uint8_t kLastDrive = 26;
}  // namespace

void CdRomRange(std::uint8_t& firstCdRom, std::uint8_t& lastCdRom) {
    std::uint16_t count = 0;
    std::uint16_t first = 0;
    firstCdRom = kNoCdRom;
    lastCdRom = 0;
    if (!dos::CdRomInstallationCheck(count, first) || count == 0) return;
    firstCdRom = static_cast<std::uint8_t>(first);
    lastCdRom = static_cast<std::uint8_t>(first + count - 1);
}

void AddDrives(EntryTable& table) {
    // Bit 0 (diskettes present) is not looked at: no diskette counts as one.
    auto floppyCount = static_cast<std::uint8_t>(((dos::EquipmentList() >> 6) & 3) + 1);
    std::uint8_t firstCdRom;
    std::uint8_t lastCdRom;
    CdRomRange(firstCdRom, lastCdRom);
    for (std::uint8_t n = 1; n <= kLastDrive; ++n) {
        std::uint16_t attributes = 0;
        if (!dos::IsDriveRemote(n, attributes)) continue;
        // With one diskette drive, B: is only its second name.
        if (n == 2 && floppyCount == 1) continue;
        if (table.count >= kEntryCapacity) continue;
        DirEntry& entry = table.entries[++table.count];
        entry.name.Clear();
        entry.name.Append(static_cast<std::uint8_t>(n + 64)).Append(":");
        bool inCdRomRange = n - 1 >= firstCdRom && n - 1 <= lastCdRom;
        if ((attributes & kLocalDiskBit) == 0)
            entry.kind = inCdRomRange ? drive_kind::kCdRom : drive_kind::kNetwork;
        else
            entry.kind = n <= 2 ? drive_kind::kDiskette : drive_kind::kHardDisk;
    }
}
