/*
 * Each function repeats a POSIX call until its whole result fits in a string, and gives nullopt if
 * the system reports an error.
 */
#include "platform/host/host_io.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "platform/host/system_calls.h"

namespace platform::host {

std::optional<std::string> ReadWholeFile(const char* path) {
    OwnedFd file(RetryInterrupted([&] { return open(path, O_RDONLY | O_CLOEXEC); }));
    if (file.Get() < 0) return std::nullopt;
    std::string text;
    char buffer[4096];
    for (;;) {
        ssize_t n = RetryInterrupted([&] { return read(file.Get(), buffer, sizeof buffer); });
        // A failure midway also discards the text already gathered, so a caller never gets a
        // partial file.
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        text.append(buffer, static_cast<std::size_t>(n));
    }
    return text;
}

std::optional<std::string> WorkingDirectory() {
    std::string path(256, '\0');
    while (getcwd(path.data(), path.size()) == nullptr) {
        if (errno != ERANGE) return std::nullopt;
        path.resize(path.size() * 2);
    }
    // getcwd ends the path with a null inside the larger buffer: "/tmp" leaves 4 of 256
    // characters.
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
            // readlink writes no terminating null, so its count alone gives the length.
            target.resize(static_cast<std::size_t>(n));
            return target;
        }
        target.resize(target.size() * 2);
    }
}

}  // namespace platform::host
