// The host's drive letters, from the mount table of /proc/self/mountinfo.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"

namespace platform::host {

struct HostDrive {
    char letter = 'C';
    DriveKind kind = DriveKind::kHardDisk;
    std::string mountPoint;  // host path of the drive's root
};

// One line of mountinfo, octal escapes undone.
struct MountEntry {
    int id = 0;
    int parentId = 0;
    unsigned major = 0;
    unsigned minor = 0;
    std::string root;  // the directory of the file system that is mounted
    std::string mountPoint;
    std::string fsType;
    std::string source;
    std::string superOptions;  // the file system's own options: "rw,codepage=437,utf8"
};

// Lines that do not parse are skipped.
std::vector<MountEntry> ParseMountInfo(std::string_view text);

// The charset a FAT mount's driver reports names in, as iconv names it: UTF-8 with `utf8` (or
// `iocharset=utf8`), else its `iocharset=`; for `msdos`, which passes the stored bytes on, its
// code page (`codepage=`, 437 unless given). "" for another file system.
std::string FatNameCharset(const MountEntry& mount);

// What the drive table asks of the host beyond the mount table.
struct MountProbes {
    // Whether a mount point is a directory (a bind-mounted file is not).
    std::function<bool(const std::string& mountPoint)> isDirectory;
    // Whether the block device major:minor holds removable media.
    std::function<bool(unsigned major, unsigned minor)> isRemovable;
};

// The probes answered from the running system.
MountProbes SystemMountProbes();

// C: is "/"; then the local disks, the removable disks, the CD-ROMs and the network file
// systems, each group ordered by mount point, up to Z:. Mounted diskettes take A: and B:.
// Pseudo file systems, bind duplicates, mount points that are files and mounts that later
// mounts cover get no letter. Drives come in letter order.
std::vector<HostDrive> BuildDriveTable(const std::vector<MountEntry>& mounts,
                                       const MountProbes& probes);

// Letters for a table built afresh while the program runs: a mount point that had a letter keeps
// it; a new one takes the smallest letter now free (a diskette A: or B:, any other drive from
// D:). Drives come in letter order.
std::vector<HostDrive> KeepLetters(const std::vector<HostDrive>& before,
                                   const std::vector<HostDrive>& now);

// The mount table as it changes while the program runs.
class MountSource {
  public:
    virtual ~MountSource() = default;
    // Whether mounts came or went since the last call; cheap, never waits.
    virtual bool Changed() = 0;
    virtual std::string Read() = 0;
};

// The text of /proc/self/mountinfo now ("" when it cannot be read).
std::string ReadMountInfo();

// /proc/self/mountinfo, whose change poll() reports as POLLPRI and POLLERR; Read() is
// ReadMountInfo().
std::unique_ptr<MountSource> SystemMountSource();

}  // namespace platform::host
