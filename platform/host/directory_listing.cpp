#include "platform/host/directory_listing.h"

#include <dirent.h>

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/host/locale_text.h"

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

// For each entry of the block the short name its volume stores for it ("" for none); empty
// without stored names.
std::vector<std::string_view> StoredByEntry(const NameBlock& names, const StoredNames* stored) {
    if (stored == nullptr) return {};
    KeyTable byHostName;
    byHostName.Reserve(stored->Count());
    for (std::size_t k = 0; k < stored->Count(); ++k)
        byHostName.Add(KeyTable::Digest(stored->HostName(k)), static_cast<std::uint32_t>(k));
    std::vector<std::string_view> byEntry(names.Count());
    for (std::size_t i = 0; i < names.Count(); ++i) {
        std::string_view name = names.Name(i);
        const std::uint32_t* k = byHostName.Find(
            KeyTable::Digest(name), [&](std::uint32_t at) { return stored->HostName(at) == name; });
        if (k != nullptr) byEntry[i] = stored->ShortName(*k);
    }
    return byEntry;
}

// What a FAT volume's driver reports, as every listing reads names: the short names decoded
// from the mount's charset into UTF-8. A long name with characters that charset lacks comes
// with "?" in their place, which no FAT name holds: it may stand for several entries and finds
// only the first of them, so each such entry goes by its stored short name, which finds it.
void ReadFatNames(NameBlock& names, StoredNames& stored) {
    const Charset charset(stored.charset);
    StoredNames decoded;
    decoded.charset = "UTF-8";
    std::vector<bool> renamed(stored.Count());
    for (std::size_t j = 0; j < stored.Count(); ++j) {
        std::string_view host = stored.HostName(j);
        std::string_view shortName = stored.ShortName(j);
        renamed[j] = host.find('?') != std::string_view::npos;
        decoded.Add(renamed[j] ? shortName : host,
                    charset.IsUtf8() ? std::string(shortName) : charset.ToUtf8(shortName));
    }
    if (std::find(renamed.begin(), renamed.end(), true) != renamed.end()) {
        // Both lists come in the order of the directory's slots: the n-th entry of one lost name
        // in the listing is its n-th in the stored names.
        NameBlock named;
        named.directory = std::move(names.directory);
        std::vector<bool> used(stored.Count());
        for (std::size_t i = 0; i < names.Count(); ++i) {
            std::string_view name = names.Name(i);
            std::size_t j = name.find('?') == std::string_view::npos ? stored.Count() : 0;
            while (j < stored.Count() && (used[j] || !renamed[j] || stored.HostName(j) != name))
                ++j;
            if (j < stored.Count()) used[j] = true;
            named.Add(j < stored.Count() ? stored.ShortName(j) : name, names.kinds[i]);
        }
        names = std::move(named);
    }
    stored = std::move(decoded);
}

}  // namespace

// The assigner and the order look into names_, which is in its place before they are made.
DirectoryListing::DirectoryListing(NameBlock names, const GivenAliases* given,
                                   const StoredNames* stored)
    : names_(std::move(names)),
      order_(names_.Count()),
      assigner_(names_, given, StoredByEntry(names_, stored)),
      fatVolume_(stored != nullptr) {
    auto directories = static_cast<std::uint32_t>(
        std::count(names_.kinds.begin(), names_.kinds.end(), std::uint8_t{DT_DIR}));
    std::uint32_t directory = 0;
    std::uint32_t other = directories;
    for (std::size_t i = 0; i < names_.Count(); ++i)
        order_[names_.kinds[i] == DT_DIR ? directory++ : other++] = static_cast<std::uint32_t>(i);
    directories_ = {0, directories, 0};
    others_ = {directories, static_cast<std::uint32_t>(names_.Count()), 0};
}

ListedEntry DirectoryListing::EntryAt(std::uint32_t index) const {
    return {names_.Name(index), assigner_.Alias(index), names_.kinds[index]};
}

ListedEntry DirectoryListing::Reported(std::size_t position) const {
    SortedRun& run = position < directories_.end ? directories_ : others_;
    run.SortFirst(position - run.begin + 1, order_, names_);
    return EntryAt(order_[position]);
}

std::optional<ListedEntry> DirectoryListing::Find(std::string_view component) const {
    assigner_.AssignAll();
    std::string upper = UpperComponent(component);
    // The best match so far: 0 the exact short name, 1 the exact host name, 2 the short name
    // in any case, 3 the host name in any case; of equal ones the first in sorted order.
    std::optional<ListedEntry> best;
    int bestRank = 4;
    std::string cp437;
    for (std::uint32_t i = 0; i < names_.Count(); ++i) {
        ListedEntry e = EntryAt(i);
        if (e.alias.Empty()) continue;
        // Names given one alias by listings of different times share it.
        int rank = e.alias.View() == component ? 0 : e.alias.View() == upper ? 2 : 4;
        // A host name is never shorter in bytes than in code page 437.
        if (rank > 1 && e.hostName.size() >= component.size() && NameToCp437(e.hostName, cp437)) {
            if (cp437 == component)
                rank = 1;
            else if (rank > 3 && cp437.size() == upper.size() && UpperComponent(cp437) == upper)
                rank = 3;
        }
        if (rank < bestRank || (rank == bestRank && rank < 4 && e.hostName < best->hostName)) {
            best = e;
            bestRank = rank;
        }
    }
    return best;
}

std::optional<ListedEntry> DirectoryListing::FindHostName(std::string_view hostName) const {
    for (std::uint32_t i = 0; i < names_.Count(); ++i) {
        if (names_.Name(i) != hostName) continue;
        ListedEntry e = EntryAt(i);
        if (e.alias.Empty()) return std::nullopt;
        return e;
    }
    return std::nullopt;
}

int ListingCache::Get(const std::string& path, const GivenAliases* given,
                      std::shared_ptr<const DirectoryListing>& listing) {
    struct stat status {};
    if (int error = fileSystem_.Status(path, status); error != 0) return error;
    Stamp stamp{status.st_dev, status.st_ino, status.st_mtim, status.st_ctim};
    auto at =
        std::find_if(kept_.begin(), kept_.end(), [&](const Kept& k) { return k.path == path; });
    if (at != kept_.end()) {
        const Stamp& was = at->stamp;
        bool same = stamp.device == was.device && stamp.inode == was.inode &&
                    SameTime(stamp.modified, was.modified) && SameTime(stamp.changed, was.changed);
        if (same && at->trusted) {
            std::rotate(at, at + 1, kept_.end());
            listing = kept_.back().listing;
            return 0;
        }
        kept_.erase(at);
    }
    if (int error = Read(path, stamp, given); error != 0) return error;
    listing = kept_.back().listing;
    return 0;
}

int ListingCache::Read(const std::string& path, const Stamp& stamp, const GivenAliases* given) {
    timespec now{};
    clock_gettime(CLOCK_REALTIME, &now);
    NameBlock names;
    if (int error = fileSystem_.ListDirectory(path, names); error != 0) return error;
    // A link counts as what it leads to, and a kind not told is found out.
    fileSystem_.ExamineKinds(path, names);
    // A directory that does not tell its stored names gets generated ones.
    StoredNames stored;
    bool told = fileSystem_.StoredShortNames(names.directory, path, stored) == 0;
    if (told) ReadFatNames(names, stored);
    Kept read{path, stamp,
              stamp.modified.tv_sec + kStampResolution < now.tv_sec &&
                  stamp.changed.tv_sec + kStampResolution < now.tv_sec,
              std::make_shared<const DirectoryListing>(std::move(names), given,
                                                       told ? &stored : nullptr)};
    // The oldest go first, till the others' names fit beside the new one.
    std::size_t count = read.listing->Count();
    for (const Kept& k : kept_) count += k.listing->Count();
    while (!kept_.empty() && (kept_.size() + 1 > kKeptListings || count > kKeptNames)) {
        count -= kept_.front().listing->Count();
        kept_.erase(kept_.begin());
    }
    kept_.push_back(std::move(read));
    return 0;
}

}  // namespace platform::host
