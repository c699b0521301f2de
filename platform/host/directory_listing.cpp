#include "platform/host/directory_listing.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/host/short_names.h"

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

}  // namespace

DirectoryListing::DirectoryListing(std::vector<std::string> names) {
    std::sort(names.begin(), names.end());
    std::vector<DosName> aliases = ShortNames(names);
    entries_.reserve(names.size());
    for (std::size_t i = 0; i < names.size(); ++i)
        entries_.push_back({std::move(names[i]), aliases[i]});
    // The keys look into entries_, which is complete now and never changes.
    byAlias_.reserve(entries_.size());
    for (std::size_t i = 0; i < entries_.size(); ++i)
        if (!entries_[i].alias.Empty())
            byAlias_.emplace(entries_[i].alias.View(), static_cast<std::uint32_t>(i));
}

const ListedEntry* DirectoryListing::Find(std::string_view component) const {
    std::string upper = UpperComponent(component);
    if (auto it = byAlias_.find(std::string_view(upper)); it != byAlias_.end())
        return &entries_[it->second];
    if (!upperNamesBuilt_) {
        upperNamesBuilt_ = true;
        for (std::size_t i = 0; i < entries_.size(); ++i) {
            if (entries_[i].alias.Empty()) continue;
            Cp437Name name = NameToCp437(entries_[i].hostName);
            // The first in sorted order wins among names that differ only in case.
            if (name.exact)
                byUpperName_.emplace(UpperComponent(name.text), static_cast<std::uint32_t>(i));
        }
    }
    if (auto it = byUpperName_.find(upper); it != byUpperName_.end()) return &entries_[it->second];
    return nullptr;
}

const ListedEntry* DirectoryListing::FindHostName(std::string_view hostName) const {
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), hostName,
                         [](const ListedEntry& e, std::string_view n) { return e.hostName < n; });
    return it != entries_.end() && it->hostName == hostName && !it->alias.Empty() ? &*it : nullptr;
}

int ListingCache::Get(const std::string& path, std::shared_ptr<const DirectoryListing>& listing) {
    struct stat status {};
    if (int error = fileSystem_.Status(path, status); error != 0) return error;
    Stamp stamp{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
    auto same = [&](const Stamp& s) {
        return s.device == stamp.device && s.inode == stamp.inode &&
               SameTime(s.modified, stamp.modified) && SameTime(s.changed, stamp.changed);
    };
    for (auto it = slots_.begin(); it != slots_.end(); ++it) {
        if (it->path != path) continue;
        if (it->trusted && same(it->stamp)) {
            slots_.splice(slots_.begin(), slots_, it);
            listing = it->listing;
            return 0;
        }
        slots_.erase(it);
        break;
    }
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    std::vector<std::string> names;
    if (int error = fileSystem_.ListDirectory(path, names); error != 0) return error;
    listing = std::make_shared<const DirectoryListing>(std::move(names));
    bool trusted = stamp.modified.tv_sec + kStampResolution < now.tv_sec &&
                   stamp.changed.tv_sec + kStampResolution < now.tv_sec;
    slots_.push_front({path, stamp, trusted, listing});
    if (slots_.size() > kCapacity) slots_.pop_back();
    return 0;
}

}  // namespace platform::host
