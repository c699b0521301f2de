// One host directory as DOS sees it: its names sorted, each with its short name, and a cache of
// the directories read last, so that resolving a path does not read every directory again.
#pragma once

#include <sys/stat.h>

#include <cstdint>
#include <ctime>
#include <list>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host/host_file_system.h"

namespace platform::host {

struct ListedEntry {
    std::string hostName;
    DosName alias;  // empty when no short name was free: the entry is not shown
};

class DirectoryListing {
  public:
    explicit DirectoryListing(std::vector<std::string> names);
    DirectoryListing(const DirectoryListing&) = delete;
    DirectoryListing& operator=(const DirectoryListing&) = delete;

    // Sorted by host name.
    const std::vector<ListedEntry>& Entries() const { return entries_; }
    // The entry a DOS path component names: by its short name, else by its host name in any
    // letter case (names that code page 437 holds whole). Null when there is none.
    const ListedEntry* Find(std::string_view component) const;
    // The entry of exactly this host name.
    const ListedEntry* FindHostName(std::string_view hostName) const;

  private:
    std::vector<ListedEntry> entries_;
    std::unordered_map<std::string_view, std::uint32_t> byAlias_;
    // Built on the first lookup by host name; most lookups are by short name.
    mutable std::unordered_map<std::string, std::uint32_t> byUpperName_;
    mutable bool upperNamesBuilt_ = false;
};

class ListingCache {
  public:
    explicit ListingCache(FileSystem& fileSystem) : fileSystem_(fileSystem) {}
    // The listing of a host directory; read again when the directory has changed since.
    // Returns 0 or the errno of the failing call.
    int Get(const std::string& path, std::shared_ptr<const DirectoryListing>& listing);

  private:
    struct Stamp {
        dev_t device;
        ino_t inode;
        timespec modified;
        timespec changed;
    };
    struct Slot {
        std::string path;
        Stamp stamp;
        bool trusted;  // read long enough after its last change that a change shows in the stamp
        std::shared_ptr<const DirectoryListing> listing;
    };
    static constexpr std::size_t kCapacity = 32;

    FileSystem& fileSystem_;
    std::list<Slot> slots_;  // most recently used first
};

}  // namespace platform::host
