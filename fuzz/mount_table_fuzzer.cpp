// The mount table: mountinfo text into entries, entries into drive letters. Invariants: an
// entry written back in mountinfo's own form reads as the same entry; the drive table has C:
// as "/", letters rising up to Z:, diskettes only on A: and B:, the groups in their order and
// each sorted by mount point, and only mount points that are directories and not covered.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/host/mount_table.h"

namespace {

using platform::DriveKind;
using platform::host::BuildDriveTable;
using platform::host::HostDrive;
using platform::host::MountEntry;
using platform::host::MountProbes;
using platform::host::ParseMountInfo;

// As the kernel writes a field: space, tab, newline and backslash as octal escapes.
std::string Escaped(const std::string& field) {
    std::string out;
    for (char c : field) {
        if (c == ' ' || c == '\t' || c == '\n' || c == '\\') {
            auto b = static_cast<unsigned char>(c);
            out += '\\';
            out += static_cast<char>('0' + (b >> 6));
            out += static_cast<char>('0' + ((b >> 3) & 7));
            out += static_cast<char>('0' + (b & 7));
        } else {
            out += c;
        }
    }
    return out;
}

std::string Line(const MountEntry& m) {
    return std::to_string(m.id) + " " + std::to_string(m.parentId) + " " + std::to_string(m.major) +
           ":" + std::to_string(m.minor) + " " + Escaped(m.root) + " " + Escaped(m.mountPoint) +
           " rw shared:1 - " + Escaped(m.fsType) + " " + Escaped(m.source) + " rw\n";
}

bool Same(const MountEntry& a, const MountEntry& b) {
    return a.id == b.id && a.parentId == b.parentId && a.major == b.major && a.minor == b.minor &&
           a.root == b.root && a.mountPoint == b.mountPoint && a.fsType == b.fsType &&
           a.source == b.source;
}

int GroupRank(DriveKind kind) {
    switch (kind) {
        case DriveKind::kDiskette:
            return 0;
        case DriveKind::kHardDisk:
            return 1;
        case DriveKind::kRemovableDisk:
            return 2;
        case DriveKind::kCdRom:
            return 3;
        case DriveKind::kNetwork:
            return 4;
    }
    return -1;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view text(reinterpret_cast<const char*>(data), size);
    std::vector<MountEntry> mounts = ParseMountInfo(text);
    FUZZ_CHECK(mounts.size() <=
               static_cast<std::size_t>(std::count(text.begin(), text.end(), '\n')) + 1);

    std::string written;
    for (const MountEntry& m : mounts) {
        FUZZ_CHECK(!m.root.empty() && !m.mountPoint.empty() && !m.fsType.empty() &&
                   !m.source.empty());
        written += Line(m);
    }
    std::vector<MountEntry> again = ParseMountInfo(written);
    FUZZ_CHECK(again.size() == mounts.size());
    for (std::size_t i = 0; i < mounts.size(); ++i) FUZZ_CHECK(Same(again[i], mounts[i]));

    // Probes that answer from the names alone, so that each run is repeatable.
    MountProbes probes;
    probes.isDirectory = [](const std::string& path) {
        return std::hash<std::string>{}(path) % 7 != 0;
    };
    probes.isRemovable = [](unsigned, unsigned minor) { return minor % 2 == 1; };
    std::vector<HostDrive> drives = BuildDriveTable(mounts, probes);

    auto covered = [&](const MountEntry& m) {
        return std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& other) {
            // A bogus line may name itself as its parent; that hides nothing.
            return &other != &m && other.parentId == m.id && other.mountPoint == m.mountPoint;
        });
    };
    bool sawC = false;
    for (std::size_t i = 0; i < drives.size(); ++i) {
        const HostDrive& d = drives[i];
        FUZZ_CHECK(d.letter >= 'A' && d.letter <= 'Z');
        FUZZ_CHECK((d.kind == DriveKind::kDiskette) == (d.letter == 'A' || d.letter == 'B'));
        if (d.letter == 'C') {
            sawC = true;
            FUZZ_CHECK(d.mountPoint == "/" && d.kind == DriveKind::kHardDisk);
            continue;
        }
        FUZZ_CHECK(d.mountPoint != "/");
        FUZZ_CHECK(probes.isDirectory(d.mountPoint));
        FUZZ_CHECK(std::any_of(mounts.begin(), mounts.end(), [&](const MountEntry& m) {
            return m.mountPoint == d.mountPoint && !covered(m);
        }));
        if (i == 0) continue;
        const HostDrive& before = drives[i - 1];
        FUZZ_CHECK(before.letter < d.letter);
        if (before.letter == 'C') continue;
        FUZZ_CHECK(GroupRank(before.kind) <= GroupRank(d.kind));
        if (before.kind == d.kind && d.kind != DriveKind::kDiskette)
            FUZZ_CHECK(before.mountPoint <= d.mountPoint);
    }
    FUZZ_CHECK(sawC);
    // Letters leave no gaps from D: on, and none between A: and B:.
    for (std::size_t i = 1; i < drives.size(); ++i)
        if (drives[i].letter > 'C' || drives[i].letter == 'B')
            FUZZ_CHECK(drives[i].letter == drives[i - 1].letter + 1 || drives[i].letter == 'D');
    return 0;
}
