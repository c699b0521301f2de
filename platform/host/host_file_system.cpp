#include "platform/host/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <linux/msdos_fs.h>
#include <sys/ioctl.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <climits>
#include <cstring>

#include "platform/host/kinds_at_once.h"
#include "platform/host/mount_table.h"
#include "platform/host/system_calls.h"

namespace platform::host {

void NameBlock::Add(std::string_view name, std::uint8_t kind) {
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    kinds.push_back(kind);
    text += name;
    text += '\0';
}

void StoredNames::Add(std::string_view hostName, std::string_view shortName) {
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    text += hostName;
    text += '\0';
    text += shortName;
    text += '\0';
}

int PosixFileSystem::ListDirectory(const std::string& path, NameBlock& names) {
    names = NameBlock();
    // O_DIRECTORY: a FIFO or device given as a directory is refused without being opened.
    OwnedFd fd(open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK));
    if (fd.Get() < 0) return errno;
    // The stream owns the descriptor it reads; a copy stays for the entries' status.
    OwnedFd kept(fcntl(fd.Get(), F_DUPFD_CLOEXEC, 0));
    OwnedDir dir(fdopendir(fd.Get()));
    if (dir.Get() == nullptr) return errno;
    fd.Release();
    names.directory = std::move(kept);
    int error = 0;
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir.Get());
        if (entry == nullptr) {
            error = errno;
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.Add(name, entry->d_type);
    }
    return error;
}

int PosixFileSystem::Status(const std::string& path, struct stat& status) {
    return stat(path.c_str(), &status) == 0 ? 0 : errno;
}

int PosixFileSystem::LinkStatus(const std::string& path, struct stat& status) {
    return lstat(path.c_str(), &status) == 0 ? 0 : errno;
}

namespace {

// The FAT driver mounts only block devices, whose numbers never have major 0; a network, FUSE
// or memory file system has an anonymous device of major 0. Its status is known without asking
// the file system itself, which over sshfs costs a round trip on the wire (0.7 ms on loopback),
// where a status usually comes from the kernel's cache.
bool MayBeFat(const struct stat& status) {
    return major(status.st_dev) != 0;
}

}  // namespace

bool PosixFileSystem::StoresShortNames(const std::string& path) {
    struct stat status {};
    if (stat(path.c_str(), &status) != 0 || !MayBeFat(status)) return false;
    struct statfs info {};
    return statfs(path.c_str(), &info) == 0 && info.f_type == MSDOS_SUPER_MAGIC;
}

int FileSystem::EntryStatus(const OwnedFd&, const std::string& path, std::string_view name,
                            struct stat& status) {
    std::string entryPath = path;
    if (entryPath.empty() || entryPath.back() != '/') entryPath += '/';
    entryPath += name;
    return Status(entryPath, status);
}

int PosixFileSystem::EntryStatus(const OwnedFd& directory, const std::string& path,
                                 std::string_view name, struct stat& status) {
    if (directory.Get() < 0) return FileSystem::EntryStatus(directory, path, name, status);
    char terminated[NAME_MAX + 1];
    if (name.size() > NAME_MAX) return ENAMETOOLONG;
    std::memcpy(terminated, name.data(), name.size());
    terminated[name.size()] = '\0';
    return fstatat(directory.Get(), terminated, &status, 0) == 0 ? 0 : errno;
}

namespace {

// The kind an entry takes when examining it failed: one the user may not examine counts as a
// file, one that leads nowhere or in a loop as unreachable.
std::uint8_t KindAfterFailure(int error) {
    return error == EACCES ? static_cast<std::uint8_t>(DT_REG) : kUnreachable;
}

// Where eight entries examined one after the other took this long each on average, the file
// system answers each with a round trip (FUSE, a network; a local disk's cached status takes 1
// to 3 us, sshfs's 100 to 250 us): the rest are asked at once. Each eight are timed, as the
// kernel's own cache of a remote file system's entries may answer for some of them only.
constexpr std::size_t kTimedEntries = 8;
constexpr std::chrono::microseconds kSlowAnswer{20};

}  // namespace

void FileSystem::ExamineKinds(const std::string& path, NameBlock& names) {
    std::vector<std::uint32_t> asked;
    for (std::size_t i = 0; i < names.Count(); ++i)
        if (names.kinds[i] == DT_LNK || names.kinds[i] == DT_UNKNOWN)
            asked.push_back(static_cast<std::uint32_t>(i));
    auto examine = [&](std::uint32_t i) {
        struct stat target {};
        int error = EntryStatus(names.directory, path, names.Name(i), target);
        names.kinds[i] = error == 0 ? static_cast<std::uint8_t>(IFTODT(target.st_mode))
                                    : KindAfterFailure(error);
    };
    std::size_t done = 0;
    for (bool slow = false; done < asked.size() && !slow;) {
        const auto start = Now();
        std::size_t end = std::min(asked.size(), done + kTimedEntries);
        for (; done < end; ++done) examine(asked[done]);
        slow = Now() - start >= kTimedEntries * kSlowAnswer;
    }
    if (done == asked.size()) return;
    std::span<const std::uint32_t> rest = std::span(asked).subspan(done);
    std::vector<const char*> restNames(rest.size());
    for (std::size_t k = 0; k < rest.size(); ++k)
        restNames[k] = names.text.data() + names.starts[rest[k]];  // each ends in its NUL
    std::vector<int> results(rest.size());
    EntryKindsAtOnce(names.directory, restNames, results);
    for (std::size_t k = 0; k < rest.size(); ++k) {
        if (results[k] == kNotAsked)
            examine(rest[k]);
        else
            names.kinds[rest[k]] = results[k] >= 0 ? static_cast<std::uint8_t>(results[k])
                                                   : KindAfterFailure(-results[k]);
    }
}

std::chrono::steady_clock::time_point FileSystem::Now() {
    return std::chrono::steady_clock::now();
}

void FileSystem::EntryKindsAtOnce(const OwnedFd&, std::span<const char* const>,
                                  std::span<int> results) {
    std::fill(results.begin(), results.end(), kNotAsked);
}

void PosixFileSystem::EntryKindsAtOnce(const OwnedFd& directory, std::span<const char* const> names,
                                       std::span<int> results) {
    if (directory.Get() < 0) return FileSystem::EntryKindsAtOnce(directory, names, results);
    KindsAtOnce(directory.Get(), names, results);
}

int FileSystem::StoredShortNames(const OwnedFd&, const std::string&, StoredNames& names) {
    names = StoredNames();
    return ENOTTY;
}

int PosixFileSystem::StoredShortNames(const OwnedFd& directory, const std::string&,
                                      StoredNames& names) {
    names = StoredNames();
    // Only the FAT driver is asked: another file system's driver (a FUSE one) might take the
    // request for one of its own.
    if (directory.Get() < 0) return ENOTTY;
    struct stat status {};
    if (fstat(directory.Get(), &status) != 0) return errno;
    if (!MayBeFat(status)) return ENOTTY;
    struct statfs info {};
    if (fstatfs(directory.Get(), &info) != 0) return errno;
    if (info.f_type != MSDOS_SUPER_MAGIC) return ENOTTY;
    // The mount's options tell the charset of the names.
    for (const MountEntry& mount : ParseMountInfo(ReadMountInfo())) {
        if (mount.major != major(status.st_dev) || mount.minor != minor(status.st_dev)) continue;
        if (std::string charset = FatNameCharset(mount); !charset.empty()) names.charset = charset;
        break;
    }
    // The descriptor shares its position with the one the listing read to its end.
    if (lseek(directory.Get(), 0, SEEK_SET) != 0) return errno;
    // One entry a call: the short name in the first record, the long name (if any) in the
    // second; 0 at the end.
    __fat_dirent both[2] = {};
    for (;;) {
        int count = ioctl(directory.Get(), VFAT_IOCTL_READDIR_BOTH, both);
        if (count < 0) {
            int error = errno;
            names = StoredNames();
            return error;
        }
        if (count == 0) return 0;
        auto name = [](const __fat_dirent& record) {
            return std::string_view(record.d_name, strnlen(record.d_name, sizeof record.d_name));
        };
        std::string_view shortName = name(both[0]);
        std::string_view hostName = both[1].d_reclen == 0 ? shortName : name(both[1]);
        if (hostName == "." || hostName == "..") continue;
        names.Add(hostName, shortName);
    }
}

int FileSystem::VolumeAttributes(const OwnedFd&, const std::string&, std::string_view,
                                 std::uint8_t&) {
    return ENOTTY;
}

int PosixFileSystem::VolumeAttributes(const OwnedFd& directory, const std::string& path,
                                      std::string_view name, std::uint8_t& attributes) {
    char terminated[NAME_MAX + 1];
    if (name.size() > NAME_MAX) return ENAMETOOLONG;
    std::memcpy(terminated, name.data(), name.size());
    terminated[name.size()] = '\0';
    constexpr int kFlags = O_RDONLY | O_NONBLOCK | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC;
    OwnedFd file(
        directory.Get() >= 0
            ? openat(directory.Get(), terminated, kFlags)
            : open((path + (path.empty() || path.back() != '/' ? "/" : "") + terminated).c_str(),
                   kFlags));
    if (file.Get() < 0) return errno;
    std::uint32_t stored = 0;
    int error = ioctl(file.Get(), FAT_IOCTL_GET_ATTRIBUTES, &stored) == 0 ? 0 : errno;
    if (error == 0) attributes = static_cast<std::uint8_t>(stored);
    return error;
}

bool PosixFileSystem::MountedReadOnly(const std::string& path) {
    struct statvfs info {};
    return statvfs(path.c_str(), &info) == 0 && (info.f_flag & ST_RDONLY) != 0;
}

Credentials PosixFileSystem::User() {
    Credentials user;
    user.uid = geteuid();
    user.gid = getegid();
    int count = getgroups(0, nullptr);
    if (count > 0) {
        user.groups.resize(static_cast<std::size_t>(count));
        count = getgroups(count, user.groups.data());
        user.groups.resize(count > 0 ? static_cast<std::size_t>(count) : 0);
    }
    return user;
}

bool PosixFileSystem::MayExecute(const std::string& path) {
    return access(path.c_str(), X_OK) == 0;
}

std::size_t PosixFileSystem::ReadStart(const std::string& path, char* buffer, std::size_t size) {
    // O_NONBLOCK: a FIFO put in the file's place meanwhile does not hold the program up.
    OwnedFd file(open(path.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC));
    if (file.Get() < 0) return 0;
    ssize_t n = RetryInterrupted([&] { return read(file.Get(), buffer, size); });
    return n > 0 ? static_cast<std::size_t>(n) : 0;
}

std::optional<std::string> PosixFileSystem::FileSystemType(const std::string& path) {
    // The mount whose device the file is on; bind mounts of one file system share its type.
    struct stat status {};
    if (stat(path.c_str(), &status) != 0) return std::nullopt;
    for (const MountEntry& mount : ParseMountInfo(ReadMountInfo()))
        if (mount.major == major(status.st_dev) && mount.minor == minor(status.st_dev))
            return mount.fsType;
    return std::nullopt;
}

}  // namespace platform::host
