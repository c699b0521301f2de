// One host directory as DOS sees it: its names in one block, each with its short name, the
// directories first; and the listings read last, so that a change of directory and the search
// that follows read the directory once, and a return to the directory just left reads nothing.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host/host_file_system.h"
#include "platform/host/name_order.h"
#include "platform/host/short_names.h"

namespace platform::host {

// One entry of a listing: its host name, its short name (empty when none was free) and the kind
// the directory reports for it (a d_type; a link as the kind of its target).
struct ListedEntry {
    std::string_view hostName;
    DosName alias;
    std::uint8_t kind = 0;
};

class DirectoryListing {
  public:
    // The kinds of `names` tell the directories (DT_DIR); `given` is the directory's memory of
    // aliases, or null, and outlives the listing; `stored` the short names its volume stores, or
    // null where it stores none.
    DirectoryListing(NameBlock names, const GivenAliases* given,
                     const StoredNames* stored = nullptr);
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    std::size_t Count() const { return names_.Count(); }
    // The entries in the order of the search: the directories, then the others, each group
    // sorted by host name. They are put in order, and their short names worked out, only as far
    // as the search reaches.
    ListedEntry Reported(std::size_t position) const;
    // The entry a DOS path component names. The exact text first, case included: a short name,
    // else a host name (one that code page 437 holds whole); then a short name in any case,
    // then a host name in any case (the first in sorted order among names that differ only in
    // case). None when there is none.
    std::optional<ListedEntry> Find(std::string_view component) const;
    // The entry of exactly this host name, where it has a short name.
    std::optional<ListedEntry> FindHostName(std::string_view hostName) const;
    // The directory as it was read, while it is held open: its entries are examined in it.
    const OwnedFd& Directory() const { return names_.directory; }
    // Whether the directory is on a FAT volume (it told its stored short names): its entries'
    // hidden and system attributes are the volume's, and its names match in any case.
    bool OnFatVolume() const { return fatVolume_; }

  private:
    ListedEntry EntryAt(std::uint32_t index) const;

    NameBlock names_;
    // Indexes into names_ in the order of the search, each group sorted as far as it was read.
    mutable std::vector<std::uint32_t> order_;
    mutable SortedRun directories_;
    mutable SortedRun others_;
    mutable ShortNameAssigner assigner_;
    bool fatVolume_;
};

class ListingCache {
  public:
    explicit ListingCache(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
    // The listing of a host directory; read again when the directory has changed since, or
    // when it is none of the few read last. Entries whose kind the directory does not tell
    // (links, unknown kinds) are examined; the short names its volume stores are asked for.
    // Returns 0 or the errno of the failing call.
    int Get(const std::string& path, const GivenAliases* given,
            std::shared_ptr<const DirectoryListing>& listing);

  private:
    struct Stamp {
        dev_t device;
        ino_t inode;
        timespec modified;
        timespec changed;
    };

    struct Kept {
        std::string path;
        Stamp stamp{};
        bool trusted = false;  // read long enough after its last change that a change shows
        std::shared_ptr<const DirectoryListing> listing;
    };
    // Reads the directory at path and keeps its listing last, the oldest let go to make room.
    // Returns 0 or the errno of the failing call.
    int Read(const std::string& path, const Stamp& stamp, const GivenAliases* given);
    // Room for the directory shown, the one it was entered from and the one before, with
    // their names together within a bound: the one read last is always kept.
    static constexpr std::size_t kKeptListings = 3;
    static constexpr std::size_t kKeptNames = 250'000;

    FileSystem& fileSystem_;
    std::vector<Kept> kept_;  // the one used last at the end
};

}  // namespace platform::host
