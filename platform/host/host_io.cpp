#include "platform/host/host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform::host {

std::optional<std::string> ReadWholeFile(const char* path) {
    int fd;
    do fd = open(path, O_RDONLY | O_CLOEXEC);
    while (fd < 0 && errno == EINTR);
    if (fd < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            close(fd);
            return std::nullopt;
        }
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    close(fd);
    return text;
}

std::string WorkingDirectory() {
    std::string path(256, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return std::string();
        path.resize(path.size() * 2);
    }
    path.resize(path.find('\0'));
    return path;
}

std::optional<std::string> LinkTarget(const char* path) {
    std::string target(256, '\0');
    for (;;) {
        ssize_t n = readlink(path, target.data(), target.size());
        if (n < 0) return std::nullopt;
        // A target that fills the buffer may have been cut: try again with more room.
        if (static_cast<std::size_t>(n) < target.size()) {
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace platform::host
