#include "platform/host/system_calls.h"

#include <unistd.h>

#include <cerrno>

namespace platform::host {

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    if (this != &other) {
        Close();
        fd_ = std::exchange(other.fd_, -1);
    }
    return *this;
}

OwnedFd::~OwnedFd() {
    // errno stays as the owner's last call left it.
    const int error = errno;
    Close();
    errno = error;
}

int OwnedFd::Close() {
    if (fd_ < 0) return 0;
    return close(std::exchange(fd_, -1));
}

}  // namespace platform::host
