#include "platform/host/mount_table.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <limits>
#include <optional>

#include "platform/host/host_io.h"
#include "platform/host/system_calls.h"

namespace platform::host {

namespace {

constexpr std::array<std::string_view, 23> kNetworkTypes = {
    "nfs",   "nfs4",       "cifs",     "smb3",           "smbfs",          "9p",
    "ceph",  "fuse.sshfs", "afs",      "glusterfs",      "fuse.glusterfs", "lustre",
    "davfs", "ncpfs",      "coda",     "fuse.rclone",    "fuse.s3fs",      "virtiofs",
    "gpfs",  "beegfs",     "orangefs", "fuse.curlftpfs", "fuse.smbnetfs",
};
constexpr std::array<std::string_view, 2> kCdRomTypes = {"iso9660", "udf"};
// Disk file systems whose source is not a device node.
constexpr std::array<std::string_view, 3> kDeviceLessDiskTypes = {"zfs", "btrfs", "bcachefs"};
// File systems that a device node can stand behind without being a disk of the user's: images
// of packages, memory, views of other mounts.
constexpr std::array<std::string_view, 8> kPseudoTypes = {
    "squashfs", "tmpfs", "devtmpfs", "ramfs", "overlay", "proc", "sysfs", "autofs",
};

template <std::size_t N>
bool Contains(const std::array<std::string_view, N>& list, std::string_view value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

bool StartsWith(std::string_view text, std::string_view prefix) {
    return text.substr(0, prefix.size()) == prefix;
}

// "/dev/fd0", "/dev/sr1": the prefix followed by digits only.
bool IsNumberedDevice(std::string_view source, std::string_view prefix) {
    if (!StartsWith(source, prefix) || source.size() == prefix.size()) return false;
    return std::all_of(source.begin() + static_cast<std::ptrdiff_t>(prefix.size()), source.end(),
                       [](char c) { return c >= '0' && c <= '9'; });
}

// Mountinfo writes space, tab, newline and backslash as \ooo.
std::string Unescape(std::string_view field) {
    auto octal = [&](std::size_t k) { return field[k] >= '0' && field[k] <= '7'; };
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] == '\\' && i + 3 < field.size() && octal(i + 1) && octal(i + 2) &&
            octal(i + 3)) {
            out += static_cast<char>((field[i + 1] - '0') * 64 + (field[i + 2] - '0') * 8 +
                                     (field[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += field[i];
    }
    return out;
}

std::vector<std::string_view> Fields(std::string_view line) {
    std::vector<std::string_view> fields;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t start = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > start) fields.push_back(line.substr(start, i - start));
    }
    return fields;
}

// Mount ids and device numbers are ints; a larger number must not wrap into another's id.
bool ParseNumber(std::string_view text, unsigned& value) {
    if (text.empty()) return false;
    std::uint64_t number = 0;
    for (char c : text) {
        if (c < '0' || c > '9') return false;
        number = number * 10 + static_cast<unsigned>(c - '0');
        if (number > std::numeric_limits<int>::max()) return false;
    }
    value = static_cast<unsigned>(number);
    return true;
}

// Whether path lies in dir or is dir, component-wise.
bool IsWithin(std::string_view path, std::string_view dir) {
    if (!StartsWith(path, dir)) return false;
    return path.size() == dir.size() || dir.back() == '/' || path[dir.size()] == '/';
}

enum class Group { None, Diskette, Local, Removable, CdRom, Network };

Group Classify(const MountEntry& m, const MountProbes& probes) {
    if (IsNumberedDevice(m.source, "/dev/fd")) return Group::Diskette;
    if (Contains(kCdRomTypes, m.fsType) || IsNumberedDevice(m.source, "/dev/sr") ||
        IsNumberedDevice(m.source, "/dev/scd"))
        return Group::CdRom;
    if (Contains(kNetworkTypes, m.fsType)) return Group::Network;
    bool disk = Contains(kDeviceLessDiskTypes, m.fsType) ||
                (StartsWith(m.source, "/dev/") && !Contains(kPseudoTypes, m.fsType));
    if (!disk) return Group::None;
    return probes.isRemovable && probes.isRemovable(m.major, m.minor) ? Group::Removable
                                                                      : Group::Local;
}

DriveKind KindOf(Group group) {
    switch (group) {
        case Group::Diskette:
            return DriveKind::kDiskette;
        case Group::Removable:
            return DriveKind::kRemovableDisk;
        case Group::CdRom:
            return DriveKind::kCdRom;
        case Group::Network:
            return DriveKind::kNetwork;
        default:
            return DriveKind::kHardDisk;
    }
}

}  // namespace

std::vector<MountEntry> ParseMountInfo(std::string_view text) {
    std::vector<MountEntry> mounts;
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::vector<std::string_view> f = Fields(text.substr(at, end - at));
        at = end + 1;
        auto dash =
            std::find(f.begin() + static_cast<std::ptrdiff_t>(std::min<std::size_t>(6, f.size())),
                      f.end(), "-");
        if (f.size() < 6 || dash == f.end() || f.end() - dash < 3) continue;
        MountEntry m;
        unsigned id = 0, parent = 0;
        std::size_t colon = f[2].find(':');
        if (!ParseNumber(f[0], id) || !ParseNumber(f[1], parent) ||
            colon == std::string_view::npos || !ParseNumber(f[2].substr(0, colon), m.major) ||
            !ParseNumber(f[2].substr(colon + 1), m.minor))
            continue;
        m.id = static_cast<int>(id);
        m.parentId = static_cast<int>(parent);
        m.root = Unescape(f[3]);
        m.mountPoint = Unescape(f[4]);
        m.fsType = Unescape(dash[1]);
        m.source = Unescape(dash[2]);
        if (f.end() - dash > 3) m.superOptions = Unescape(dash[3]);
        mounts.push_back(std::move(m));
    }
    return mounts;
}

std::string FatNameCharset(const MountEntry& mount) {
    // The value of an option, none for one not given, "" for a flag.
    auto option = [&](std::string_view name) -> std::optional<std::string_view> {
        std::string_view rest = mount.superOptions;
        while (!rest.empty()) {
            std::size_t comma = rest.find(',');
            std::string_view item = rest.substr(0, comma);
            rest = comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1);
            if (item == name) return std::string_view();
            if (item.size() > name.size() && item.substr(0, name.size()) == name &&
                item[name.size()] == '=')
                return item.substr(name.size() + 1);
        }
        return std::nullopt;
    };
    if (mount.fsType == "msdos") return "CP" + std::string(option("codepage").value_or("437"));
    if (mount.fsType != "vfat") return {};
    std::optional<std::string_view> utf8 = option("utf8");
    std::optional<std::string_view> iocharset = option("iocharset");
    if ((utf8 && *utf8 != "0" && *utf8 != "no") || (iocharset && *iocharset == "utf8"))
        return "UTF-8";
    // The kernel names the charset it took; its usual default where it does not.
    return iocharset && !iocharset->empty() ? std::string(*iocharset) : "ISO-8859-1";
}

MountProbes SystemMountProbes() {
    MountProbes probes;
    probes.isDirectory = [](const std::string& path) {
        struct stat status {};
        return stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode);
    };
    probes.isRemovable = [](unsigned major, unsigned minor) {
        std::string device =
            "/sys/dev/block/" + std::to_string(major) + ":" + std::to_string(minor);
        // A partition has no flag of its own; its disk, one level up, has.
        for (const char* file : {"/removable", "/../removable"}) {
            std::optional<std::string> text = ReadWholeFile((device + file).c_str());
            if (!text) continue;
            std::string_view digits = *text;
            digits.remove_prefix(std::min(digits.find_first_not_of(" \t\n"), digits.size()));
            digits = digits.substr(0, digits.find_first_not_of("0123456789"));
            unsigned flag = 0;
            if (ParseNumber(digits, flag)) return flag == 1;
        }
        return false;
    };
    return probes;
}

namespace {

// A mount that may take a letter after C:, with the group that orders it.
struct Candidate {
    const MountEntry* mount;
    Group group;
};

// A mount stacked on the same point hides this one, and so does a sibling mounted there later
// (the table lists mounts in the order they were made): one point, one letter.
bool IsCovered(const std::vector<MountEntry>& mounts, std::size_t i) {
    for (std::size_t j = 0; j < mounts.size(); ++j)
        if (j != i && mounts[j].mountPoint == mounts[i].mountPoint &&
            (mounts[j].parentId == mounts[i].id || j > i))
            return true;
    return false;
}

// The uncovered mounts of a drive kind whose mount point is a directory; the uncovered mount of
// "/" goes to rootMount instead.
std::vector<Candidate> LetterCandidates(const std::vector<MountEntry>& mounts,
                                        const MountProbes& probes, const MountEntry*& rootMount) {
    std::vector<Candidate> candidates;
    for (std::size_t i = 0; i < mounts.size(); ++i) {
        const MountEntry& m = mounts[i];
        if (IsCovered(mounts, i)) continue;
        if (m.mountPoint == "/") {
            rootMount = &m;
            continue;
        }
        Group group = Classify(m, probes);
        if (group == Group::None) continue;
        if (probes.isDirectory && !probes.isDirectory(m.mountPoint)) continue;
        candidates.push_back({&m, group});
    }
    return candidates;
}

// A bind duplicate shows a part of a file system already kept: its root lies within the root
// of a kept mount of the same device. The widest view of each device is kept, the root's first.
std::vector<Candidate> WithoutBindDuplicates(std::vector<Candidate> candidates,
                                             const MountEntry* rootMount) {
    std::stable_sort(candidates.begin(), candidates.end(),
                     [](const Candidate& a, const Candidate& b) {
                         return a.mount->root.size() < b.mount->root.size();
                     });
    std::vector<const MountEntry*> kept;
    if (rootMount) kept.push_back(rootMount);
    std::vector<Candidate> unique;
    for (const Candidate& c : candidates) {
        bool duplicate = std::any_of(kept.begin(), kept.end(), [&](const MountEntry* k) {
            return k->major == c.mount->major && k->minor == c.mount->minor &&
                   IsWithin(c.mount->root, k->root);
        });
        if (duplicate) continue;
        kept.push_back(c.mount);
        unique.push_back(c);
    }
    return unique;
}

// The diskette drives for A: and B:, by device name. Only two diskette letters exist; further
// diskette drives count as removable disks from here on.
std::vector<Candidate> TakeDiskettes(std::vector<Candidate>& candidates) {
    std::vector<Candidate> diskettes;
    for (const Candidate& c : candidates)
        if (c.group == Group::Diskette) diskettes.push_back(c);
    std::sort(diskettes.begin(), diskettes.end(), [](const Candidate& a, const Candidate& b) {
        return a.mount->source < b.mount->source;
    });
    for (std::size_t i = 2; i < diskettes.size(); ++i)
        for (Candidate& c : candidates)
            if (c.mount == diskettes[i].mount) c.group = Group::Removable;
    if (diskettes.size() > 2) diskettes.resize(2);
    return diskettes;
}

// A: and B: the diskettes, C: "/", then from D: to Z: the other candidates group by group, each
// group ordered by mount point.
std::vector<HostDrive> Lettered(const std::vector<Candidate>& diskettes,
                                const std::vector<Candidate>& candidates) {
    std::vector<HostDrive> drives;
    char letter = 'A';
    for (const Candidate& c : diskettes)
        drives.push_back({letter++, DriveKind::kDiskette, c.mount->mountPoint});
    drives.push_back({'C', DriveKind::kHardDisk, "/"});
    letter = 'D';
    for (Group group : {Group::Local, Group::Removable, Group::CdRom, Group::Network}) {
        std::vector<Candidate> members;
        for (const Candidate& c : candidates)
            if (c.group == group) members.push_back(c);
        std::sort(members.begin(), members.end(), [](const Candidate& a, const Candidate& b) {
            return a.mount->mountPoint < b.mount->mountPoint;
        });
        for (const Candidate& c : members) {
            if (letter > 'Z') break;
            drives.push_back({letter++, KindOf(group), c.mount->mountPoint});
        }
    }
    return drives;
}

}  // namespace

std::vector<HostDrive> BuildDriveTable(const std::vector<MountEntry>& mounts,
                                       const MountProbes& probes) {
    const MountEntry* rootMount = nullptr;
    std::vector<Candidate> candidates = LetterCandidates(mounts, probes, rootMount);
    candidates = WithoutBindDuplicates(std::move(candidates), rootMount);
    std::vector<Candidate> diskettes = TakeDiskettes(candidates);
    return Lettered(diskettes, candidates);
}

std::vector<HostDrive> KeepLetters(const std::vector<HostDrive>& before,
                                   const std::vector<HostDrive>& now) {
    std::vector<HostDrive> drives;
    std::vector<const HostDrive*> fresh;
    for (const HostDrive& d : now) {
        auto old = std::find_if(before.begin(), before.end(),
                                [&](const HostDrive& b) { return b.mountPoint == d.mountPoint; });
        if (old == before.end()) {
            fresh.push_back(&d);
            continue;
        }
        drives.push_back(d);
        drives.back().letter = old->letter;
    }
    auto taken = [&](char letter) {
        return std::any_of(drives.begin(), drives.end(),
                           [&](const HostDrive& d) { return d.letter == letter; });
    };
    for (const HostDrive* d : fresh) {
        const bool diskette = d->kind == DriveKind::kDiskette;
        char letter = diskette ? 'A' : 'D';
        const char last = diskette ? 'B' : 'Z';
        while (letter <= last && taken(letter)) ++letter;
        if (letter > last) continue;
        drives.push_back(*d);
        drives.back().letter = letter;
    }
    std::sort(drives.begin(), drives.end(),
              [](const HostDrive& a, const HostDrive& b) { return a.letter < b.letter; });
    return drives;
}

namespace {

constexpr const char* kMountInfoPath = "/proc/self/mountinfo";

class MountInfoFile : public MountSource {
  public:
    MountInfoFile() : file_(open(kMountInfoPath, O_RDONLY | O_CLOEXEC)) {}

    // The kernel reports each change once to each open file, at the next poll.
    bool Changed() override {
        if (file_.Get() < 0) return false;
        pollfd p{file_.Get(), POLLPRI, 0};
        return poll(&p, 1, 0) == 1 && (p.revents & (POLLPRI | POLLERR)) != 0;
    }
    std::string Read() override { return ReadMountInfo(); }

  private:
    OwnedFd file_;
};

}  // namespace

std::string ReadMountInfo() {
    return ReadWholeFile(kMountInfoPath).value_or(std::string());
}

std::unique_ptr<MountSource> SystemMountSource() {
    return std::make_unique<MountInfoFile>();
}

}  // namespace platform::host
