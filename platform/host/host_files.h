// The host's file system seen as DOS drives: letters from the mount table, a current directory
// for each drive, paths resolved one component at a time by short or host name, short names
// for every entry, and the searches. Nothing on disk is ever changed. Of the user's files only
// directories are opened, to be listed; the drive table reads the system's mount table and the
// block devices' removable flags.
#pragma once

#include <sys/types.h>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/backend.h"
#include "platform/host/directory_listing.h"
#include "platform/host/host_file_system.h"
#include "platform/host/host_paths.h"
#include "platform/host/mount_table.h"

namespace platform::host {

class HostFiles : public DosFiles, public HostPaths {
  public:
    // The real host: drives from /proc/self/mountinfo, the start directory from the host's
    // current directory.
    HostFiles();
    // Over the caller's file system calls and drives (in letter order, each with a mount
    // point); the start directory and the user's home ("" for none) are host paths.
    HostFiles(FileSystem& fileSystem, std::vector<HostDrive> drives,
              const std::string& startDirectory, std::string homeDirectory = "");
    ~HostFiles() override;

    // Drives follow the mount table: when the source reports a change, the next search reads it
    // again. A mount point keeps its letter while it is mounted; the current drive stays.
    void WatchMounts(std::unique_ptr<MountSource> source, MountProbes probes);

    std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) override;
    std::uint16_t ChangeDir(std::string_view path) override;
    std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
                            std::uint8_t reported = attr::kEvery) override;
    std::uint16_t FindNext(SearchRec& rec) override;
    DosFilePath ExpandPath(std::string_view name) override;
    DosPathList TypedPath(std::string_view typed) override;
    bool FileExists(std::string_view path) override;
    // A host program or a DOS program (ProgramKindOf); the DOS name does not matter.
    bool IsProgram(std::string_view path) override;
    bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) override;
    void CdRomDrives(std::uint16_t& count, std::uint16_t& first) override;
    // The diskette drives for the BIOS equipment word.
    std::uint16_t EquipmentWord() const;

    // HostPaths, for the host components that start programs or hand over to the shell.
    std::string HostCurrentDirectory() override;
    std::uint16_t HostPathOf(std::string_view dosPath, std::string& hostPath) override;
    DosPathList DosSearchList(std::string_view hostList) override;
    bool SameDirectory(const std::string& a, const std::string& b) override;
    ProgramKind ProgramAt(std::string_view dosPath, std::string& hostPath) override;
    // The host name of an entry of the current DOS directory given by its DOS name (a drive
    // such as "C:" gives its mount point; ".." stays ".."; "" when there is none).
    std::string HostNameOf(std::string_view dosName);
    // The DOS form of a host path that exists; empty when it has none (outside every drive, in
    // a directory that cannot be read, or longer than a DOS path).
    DosPath DosPathOf(const std::string& hostPath);

  private:
    struct Drive {
        HostDrive host;
        DosPath currentDir;
    };
    // How far a DOS path resolved on the host.
    struct Walk {
        Drive* drive = nullptr;
        std::string host;               // the host path reached
        std::string dos;                // its DOS form
        std::size_t depth = 0;          // components resolved; 0 is the drive's root
        std::vector<std::string> rest;  // the components from the one that failed, upper case
        int error = 0;  // errno of the step that stopped; ENOENT for a name not found
    };
    struct Search {
        std::uint32_t handle = 0;
        // Held until the next change of directory or search; a search that goes on after
        // that reads its directory again.
        std::shared_ptr<const DirectoryListing> listing;
        std::string hostDir;
        GivenAliases* given = nullptr;
        std::string pattern;
        std::uint8_t attributes = 0;
        std::uint8_t reported = attr::kEvery;
        bool root = false;
        bool readOnlyMount = false;
    };
    static constexpr std::size_t kSearchSlots = 8;

    Drive* DriveOf(char letter);
    void RefreshDrives();
    Walk Resolve(std::string_view dosPath);
    int Listing(const std::string& hostPath, std::shared_ptr<const DirectoryListing>& listing);
    // Whether "." or ".." (name) is one the search looks for; if so it is put in rec.
    static bool ReportDotEntry(const Search& search, std::string_view name, SearchRec& rec);
    // The attribute byte a search shows for an entry of its listing (not "." or ".."); 0, or
    // the errno of the status that failed, and the entry is not shown.
    int ListedAttributes(const Search& search, const ListedEntry& entry,
                         std::uint8_t& attributes) const;
    // The entry a DOS path component names in a host directory, and its alias, which is given
    // now. Returns 0 or an errno (ENOENT when no entry has that name).
    int LookUp(const std::string& hostDir, std::string_view component, std::string& hostName,
               DosName& alias);
    // The alias of a host entry; 0 or an errno. An alias once given is known without reading
    // the directory again, and most 8.3 names' without reading it at all. On a FAT volume a name in
    // another case, or a short name, finds its entry too, and hostName becomes the entry's own.
    int AliasOf(const std::string& hostDir, std::string& hostName, DosName& alias);
    bool AliasByLookUps(const GivenAliases& given, const std::string& hostDir,
                        const std::string& hostName, DosName& alias);
    int AliasUnlisted(GivenAliases& given, const std::string& hostDir, const std::string& hostName,
                      DosName& alias);
    static int GiveListed(GivenAliases& given, const std::optional<ListedEntry>& entry,
                          std::string& hostName, DosName& alias);
    // Searches hold no listing any more; one that goes on reads its directory again.
    void ReleaseListings();

    FileSystem& fileSystem_;
    ListingCache cache_;
    // The aliases given so far, by host directory; kept for the whole run.
    std::unordered_map<std::string, GivenAliases> given_;
    std::string homeDirectory_;
    Credentials user_;
    std::vector<Drive> drives_;
    char currentDrive_ = 'C';
    std::array<Search, kSearchSlots> searches_;
    std::uint32_t nextHandle_ = 1;
    std::unique_ptr<MountSource> mountSource_;
    MountProbes mountProbes_;
};

}  // namespace platform::host
