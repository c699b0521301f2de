#include "platform/host/directory_listing.h"

#include <dirent.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <numeric>
#include <span>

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

// Twelve bytes of a name as two numbers, so that a comparison of a sort is one or two, with the
// name's index and whether it may be 8.3 in a third: 16 bytes a name.
struct SortKey {
    std::uint64_t first;
    std::uint32_t second;
    std::uint32_t indexAnd83;  // bit 31: may be 8.3
};
constexpr std::size_t kKeyBytes = 12;
constexpr std::uint32_t kMayBe83Bit = 0x8000'0000;

// The twelve bytes of the name from `offset` as big-endian numbers, so that they compare as the
// bytes do; names hold no NUL, so the padding of a short rest sorts it before longer ones.
void PackFrom(std::string_view name, std::size_t offset, SortKey& key) {
    std::array<unsigned char, kKeyBytes> bytes{};
    if (offset < name.size())
        std::memcpy(bytes.data(), name.data() + offset, std::min(name.size() - offset, kKeyBytes));
    std::memcpy(&key.first, bytes.data(), sizeof key.first);
    std::memcpy(&key.second, bytes.data() + sizeof key.first, sizeof key.second);
    if constexpr (std::endian::native == std::endian::little) {
        key.first = __builtin_bswap64(key.first);
        key.second = __builtin_bswap32(key.second);
    }
}

bool SameBytes(const SortKey& a, const SortKey& b) {
    return a.first == b.first && a.second == b.second;
}

// Sorts by the names' bytes from `offset` on, twelve at a time: the keys of a run of names that
// agree in those twelve are made again from the next twelve, so that names with a long common
// beginning (IMG_2023_...) are still compared as numbers. No two names are alike, so a run
// always goes on.
void SortFrom(std::span<SortKey> keys, const NameBlock& names, std::size_t offset) {
    if (offset > 0)
        for (SortKey& k : keys) PackFrom(names.Name(k.indexAnd83 & ~kMayBe83Bit), offset, k);
    std::sort(keys.begin(), keys.end(), [](const SortKey& a, const SortKey& b) {
        return a.first != b.first ? a.first < b.first : a.second < b.second;
    });
    for (std::size_t run = 0; run < keys.size();) {
        std::size_t end = run + 1;
        while (end < keys.size() && SameBytes(keys[end], keys[run])) ++end;
        if (end - run > 1) SortFrom(keys.subspan(run, end - run), names, offset + kKeyBytes);
        run = end;
    }
}

std::vector<ListedEntry> SortedEntries(const NameBlock& names) {
    // The names are read here in the order of the block, so what else is learnt from their
    // text is learnt now.
    std::vector<SortKey> keys(names.Count());
    for (std::size_t i = 0; i < keys.size(); ++i) {
        std::string_view name = names.Name(i);
        keys[i].indexAnd83 = static_cast<std::uint32_t>(i) | (MayBe83(name) ? kMayBe83Bit : 0);
        PackFrom(name, 0, keys[i]);
    }
    SortFrom(keys, names, 0);
    std::vector<ListedEntry> entries;
    entries.reserve(keys.size());
    for (const SortKey& k : keys) {
        std::uint32_t index = k.indexAnd83 & ~kMayBe83Bit;
        entries.push_back(
            {names.Name(index), DosName(), names.kinds[index], (k.indexAnd83 & kMayBe83Bit) != 0});
    }
    return entries;
}

// For each sorted entry the short name its volume stores for it ("" for none); empty without
// stored names.
std::vector<std::string_view> StoredByEntry(const std::vector<ListedEntry>& sorted,
                                            const StoredNames* stored) {
    if (stored == nullptr) return {};
    std::vector<std::uint32_t> order(stored->Count());
    std::iota(order.begin(), order.end(), std::uint32_t{0});
    std::sort(order.begin(), order.end(), [&](std::uint32_t a, std::uint32_t b) {
        return stored->HostName(a) < stored->HostName(b);
    });
    std::vector<std::string_view> byEntry(sorted.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < sorted.size(); ++i) {
        while (k < order.size() && stored->HostName(order[k]) < sorted[i].hostName) ++k;
        if (k < order.size() && stored->HostName(order[k]) == sorted[i].hostName)
            byEntry[i] = stored->ShortName(order[k]);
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

// The entries' views look into names_, which is in its place before they are made.
DirectoryListing::DirectoryListing(NameBlock names, const GivenAliases* given,
                                   const StoredNames* stored)
    : names_(std::move(names)),
      entries_(SortedEntries(names_)),
      assigner_(entries_, given, StoredByEntry(entries_, stored)),
      fatVolume_(stored != nullptr) {
    order_.reserve(entries_.size());
    for (bool directories : {true, false})
        for (std::size_t i = 0; i < entries_.size(); ++i)
            if ((entries_[i].kind == DT_DIR) == directories)
                order_.push_back(static_cast<std::uint32_t>(i));
    // The entries hold what the block's index told.
    std::vector<std::uint32_t>().swap(names_.starts);
    std::vector<std::uint8_t>().swap(names_.kinds);
}

const ListedEntry& DirectoryListing::Reported(std::size_t position) const {
    std::uint32_t at = order_[position];
    assigner_.Assign(at);
    return entries_[at];
}

const ListedEntry* DirectoryListing::Find(std::string_view component) const {
    assigner_.AssignFirst(entries_.size());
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
    auto it =
        std::lower_bound(entries_.begin(), entries_.end(), hostName,
                         [](const ListedEntry& e, std::string_view n) { return e.hostName < n; });
    if (it == entries_.end() || it->hostName != hostName) return nullptr;
    assigner_.Assign(static_cast<std::size_t>(it - entries_.begin()));
    return it->alias.Empty() ? nullptr : &*it;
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
