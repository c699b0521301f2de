#include "platform/host/directory_listing.h"

#include <dirent.h>

#include <algorithm>

#include "platform/dos_path.h"

namespace platform::host {

namespace {

// A time stamp a file system may round to two seconds (FAT) cannot tell a change within them.
constexpr time_t kStampResolution = 2;

std::string UpperComponent(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperNameChar(c);
    return out;
}

bool SameTime(const timespec& a, const timespec& b) {
    return a.tv_sec == b.tv_sec && a.tv_nsec == b.tv_nsec;
}

bool ByHostName(const ListedEntry& a, const ListedEntry& b) {
    return a.hostName < b.hostName;
}

}  // namespace

DirectoryListing::DirectoryListing(NameBlock names, const GivenAliases* given)
    : names_(std::move(names)) {
    // The views look into names_, which is in its place now and never changes.
    entries_.reserve(names_.Count());
    for (std::size_t i = 0; i < names_.Count(); ++i)
        entries_.push_back({names_.Name(i), DosName(), names_.kinds[i]});
    std::sort(entries_.begin(), entries_.end(), ByHostName);
    // Aliases come from the sorted names alone; the order of the search comes after.
    AssignShortNames(entries_, given);
    auto others = std::stable_partition(entries_.begin(), entries_.end(),
                                        [](const ListedEntry& e) { return e.kind == DT_DIR; });
    directoryCount_ = static_cast<std::size_t>(others - entries_.begin());
    // The entries hold what the block's index told.
    std::vector<std::uint32_t>().swap(names_.starts);
    std::vector<std::uint8_t>().swap(names_.kinds);
}

const ListedEntry* DirectoryListing::Find(std::string_view component) const {
    std::string upper = UpperComponent(component);
    // The best match so far: 0 the exact short name, 1 the exact host name, 2 the short name
    // in any case, 3 the host name in any case.
    const ListedEntry* best = nullptr;
    int bestRank = 4;
    std::string cp437;
    for (const ListedEntry& e : entries_) {
        if (e.alias.Empty()) continue;
        int rank = e.alias.View() == component ? 0 : e.alias.View() == upper ? 2 : 4;
        if (rank == 0) return &e;
        // A host name is never shorter in bytes than in code page 437.
        if (rank > 1 && e.hostName.size() >= component.size() && NameToCp437(e.hostName, cp437)) {
            if (cp437 == component)
                rank = 1;
            else if (rank > 3 && cp437.size() == upper.size() && UpperComponent(cp437) == upper)
                rank = 3;
        }
        bool earlierTwin = rank == 3 && bestRank == 3 && e.hostName < best->hostName;
        if (rank < bestRank || earlierTwin) {
            best = &e;
            bestRank = rank;
        }
    }
    return best;
}

const ListedEntry* DirectoryListing::FindHostName(std::string_view hostName) const {
    auto inGroup = [&](auto first, auto last) -> const ListedEntry* {
        auto it = std::lower_bound(
            first, last, hostName,
            [](const ListedEntry& e, std::string_view n) { return e.hostName < n; });
        return it != last && it->hostName == hostName && !it->alias.Empty() ? &*it : nullptr;
    };
    auto split = entries_.begin() + static_cast<std::ptrdiff_t>(directoryCount_);
    const ListedEntry* found = inGroup(entries_.begin(), split);
    return found ? found : inGroup(split, entries_.end());
}

int ListingCache::Get(const std::string& path, const GivenAliases* given,
                      std::shared_ptr<const DirectoryListing>& listing) {
    struct stat status {};
    if (int error = fileSystem_.Status(path, status); error != 0) return error;
    Stamp stamp{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
    bool same = listing_ && path == path_ && stamp.device == stamp_.device &&
                stamp.inode == stamp_.inode && SameTime(stamp.modified, stamp_.modified) &&
                SameTime(stamp.changed, stamp_.changed);
    if (same && trusted_) {
        listing = listing_;
        return 0;
    }
    listing_.reset();
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    NameBlock names;
    if (int error = fileSystem_.ListDirectory(path, names); error != 0) return error;
    // A link counts as what it leads to, and a kind not told is found out; what cannot be
    // examined counts as a file.
    std::string entryPath = path;
    if (entryPath.back() != '/') entryPath += '/';
    const std::size_t dirLength = entryPath.size();
    for (std::size_t i = 0; i < names.Count(); ++i) {
        if (names.kinds[i] != DT_LNK && names.kinds[i] != DT_UNKNOWN) continue;
        entryPath.resize(dirLength);
        entryPath += names.Name(i);
        struct stat target {};
        bool examined = fileSystem_.Status(entryPath, target) == 0;
        names.kinds[i] = examined ? static_cast<std::uint8_t>(IFTODT(target.st_mode))
                                  : static_cast<std::uint8_t>(DT_REG);
    }
    listing_ = std::make_shared<const DirectoryListing>(std::move(names), given);
    path_ = path;
    stamp_ = stamp;
    trusted_ = stamp.modified.tv_sec + kStampResolution < now.tv_sec &&
               stamp.changed.tv_sec + kStampResolution < now.tv_sec;
    listing = listing_;
    return 0;
}

}  // namespace platform::host
