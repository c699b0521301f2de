// The few calls the DOS view of the host's files makes on the file system: listing a directory,
// the status of a path and of a listed directory's entry, the short names a FAT volume stores,
// whether a file system is mounted read-only, and who the user is; for the chosen file, whether
// the user may execute it, its first bytes and its file system's type. One seam, so that tests
// can make a call fail with an errno that root cannot provoke.
#pragma once

#include <sys/stat.h>
#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/host/kinds_at_once.h"
#include "platform/host/system_calls.h"

namespace platform::host {

// Whose permissions decide whether a file can be written.
struct Credentials {
    uid_t uid = 0;
    gid_t gid = 0;
    std::vector<gid_t> groups;  // supplementary groups
};

// The names of one directory in one block, each followed by a NUL, with the kind the directory
// reports for each (a d_type: DT_DIR, DT_LNK, DT_UNKNOWN, ...), and the directory itself when it
// is kept open, so that its entries are examined without walking its path again.
struct NameBlock {
    std::string text;
    std::vector<std::uint32_t> starts;
    std::vector<std::uint8_t> kinds;
    OwnedFd directory;

    std::size_t Count() const { return starts.size(); }
    std::string_view Name(std::size_t i) const {
        std::size_t end = i + 1 < starts.size() ? starts[i + 1] - 1 : text.size() - 1;
        return std::string_view(text).substr(starts[i], end - starts[i]);
    }
    void Add(std::string_view name, std::uint8_t kind);
};

// The kind a link, or an entry whose kind the directory did not tell, takes when examining it
// fails: it leads nowhere, or in a loop.
inline constexpr std::uint8_t kUnreachable = 0xFF;

// The short names a volume stores for a directory's entries, each beside its host name, as the
// volume's driver reports them (in the host names' encoding, maybe in lower case).
struct StoredNames {
    std::string text;  // for each entry its host name, a NUL, its short name, a NUL
    std::vector<std::uint32_t> starts;
    // The charset the driver reports the names in, as iconv names it ("ISO-8859-1", "CP437").
    std::string charset = "UTF-8";

    std::size_t Count() const { return starts.size(); }
    std::string_view HostName(std::size_t i) const {
        return std::string_view(text.data() + starts[i]);
    }
    std::string_view ShortName(std::size_t i) const {
        return std::string_view(text.data() + starts[i] + HostName(i).size() + 1);
    }
    void Add(std::string_view hostName, std::string_view shortName);
};

class FileSystem {
  public:
    virtual ~FileSystem() = default;
    // The names of a directory except "." and "..", in the order the system gives them.
    // Returns 0 or an errno.
    virtual int ListDirectory(const std::string& path, NameBlock& names) = 0;
    // The status of what path names, links followed. Returns 0 or an errno.
    virtual int Status(const std::string& path, struct stat& status) = 0;
    // The status of the entry path names itself, a link not followed. Returns 0 or an errno.
    virtual int LinkStatus(const std::string& path, struct stat& status) = 0;
    // Whether the file system holding the directory at path stores short names (FAT).
    virtual bool StoresShortNames(const std::string& path) = 0;
    // The status of the entry `name` of the directory at `path`, links followed: by its name in
    // `directory` (a NameBlock's) when that is open, else by its path. Returns 0 or an errno.
    virtual int EntryStatus(const OwnedFd& directory, const std::string& path,
                            std::string_view name, struct stat& status);
    // For each link and each entry of unknown kind (DT_LNK, DT_UNKNOWN) of `names`, listed from
    // the directory at `path`, the kind of what it leads to: DT_REG where the directory may be
    // read but not searched, kUnreachable where examining it fails otherwise. Nothing else is
    // examined. One at a time (EntryStatus) where that is quick, else all at once.
    virtual void ExamineKinds(const std::string& path, NameBlock& names);
    // The time by which ExamineKinds tells how quickly entries are answered.
    virtual std::chrono::steady_clock::time_point Now();
    // The kinds of the entries `names` of `directory` (a NameBlock's) asked at once, as
    // KindsAtOnce gives them: kNotAsked for each entry not answered (here: every one).
    virtual void EntryKindsAtOnce(const OwnedFd& directory, std::span<const char* const> names,
                                  std::span<int> results);
    // The short names stored for the entries of the directory at `path`, asked of `directory`
    // (a NameBlock's) while it is open: on a FAT volume (vfat, msdos) the names the volume holds.
    // Returns 0, or an errno: ENOTTY where the file system stores none or does not tell.
    virtual int StoredShortNames(const OwnedFd& directory, const std::string& path,
                                 StoredNames& names);
    // The attribute byte a FAT volume stores for the entry `name` of a directory listed with
    // stored names, asked of the entry opened read-only, without blocking or following a link
    // (a FAT volume holds no FIFOs or devices to wake). Returns 0 or an errno.
    virtual int VolumeAttributes(const OwnedFd& directory, const std::string& path,
                                 std::string_view name, std::uint8_t& attributes);
    // Whether the file system holding path is mounted read-only.
    virtual bool MountedReadOnly(const std::string& path) = 0;
    virtual Credentials User() = 0;
    // Whether the user may execute the file at path, as the kernel tells (a noexec mount too).
    virtual bool MayExecute(const std::string& path) = 0;
    // Reads the first bytes of the file at path into buffer, at most size; returns how many (0
    // when it cannot be read).
    virtual std::size_t ReadStart(const std::string& path, char* buffer, std::size_t size) = 0;
    // The type the mount table gives the file system holding path ("ext4", "vfat"); none when
    // not known.
    virtual std::optional<std::string> FileSystemType(const std::string& path) = 0;
};

// The real calls. Nothing but directories is ever opened, a file only to read its first bytes
// and, on a FAT volume, an entry to read its attributes; a listed directory stays open with its
// names.
class PosixFileSystem : public FileSystem {
  public:
    int ListDirectory(const std::string& path, NameBlock& names) override;
    int Status(const std::string& path, struct stat& status) override;
    int LinkStatus(const std::string& path, struct stat& status) override;
    bool StoresShortNames(const std::string& path) override;
    int EntryStatus(const OwnedFd& directory, const std::string& path, std::string_view name,
                    struct stat& status) override;
    void EntryKindsAtOnce(const OwnedFd& directory, std::span<const char* const> names,
                          std::span<int> results) override;
    int StoredShortNames(const OwnedFd& directory, const std::string& path,
                         StoredNames& names) override;
    int VolumeAttributes(const OwnedFd& directory, const std::string& path, std::string_view name,
                         std::uint8_t& attributes) override;
    bool MountedReadOnly(const std::string& path) override;
    Credentials User() override;
    bool MayExecute(const std::string& path) override;
    std::size_t ReadStart(const std::string& path, char* buffer, std::size_t size) override;
    std::optional<std::string> FileSystemType(const std::string& path) override;
};

}  // namespace platform::host
