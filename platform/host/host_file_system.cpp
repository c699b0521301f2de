#include "platform/host/host_file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <cerrno>

namespace platform::host {

void NameBlock::Add(std::string_view name, std::uint8_t kind) {
    starts.push_back(static_cast<std::uint32_t>(text.size()));
    kinds.push_back(kind);
    text += name;
    text += '\0';
}

int PosixFileSystem::ListDirectory(const std::string& path, NameBlock& names) {
    names = NameBlock();
    // O_DIRECTORY: a FIFO or device given as a directory is refused without being opened.
    int fd = open(path.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0) return errno;
    DIR* dir = fdopendir(fd);
    if (dir == nullptr) {
        int error = errno;
        close(fd);
        return error;
    }
    int error = 0;
    for (;;) {
        errno = 0;
        dirent* entry = readdir(dir);
        if (entry == nullptr) {
            error = errno;
            break;
        }
        std::string_view name = entry->d_name;
        if (name == "." || name == "..") continue;
        names.Add(name, entry->d_type);
    }
    closedir(dir);
    return error;
}

int PosixFileSystem::Status(const std::string& path, struct stat& status) {
    return stat(path.c_str(), &status) == 0 ? 0 : errno;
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

}  // namespace platform::host
