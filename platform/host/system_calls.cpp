/*
 * Releases descriptors and directory streams without their destructors disturbing errno, and turns
 * an absolute monotonic deadline into poll's relative timeout.
 */
#include "platform/host/system_calls.h"

#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace platform::host {

OwnedFd& OwnedFd::operator=(OwnedFd&& other) noexcept {
    // Without this test a self-move would close the descriptor and leave -1.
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
    // The member becomes -1 before close runs, so even a failed close is never repeated on a
    // number the system may have reused.
    return close(std::exchange(fd_, -1));
}

std::int64_t MonotonicMs() {
    timespec ts{};
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1'000'000;
}

int PollUntil(pollfd* fds, nfds_t count, std::int64_t deadline) {
    return RetryInterrupted([&] {
        // A negative timeout would make poll wait forever: deadline 1000 at time 1200 gives 0, one
        // check without waiting.
        return poll(fds, count,
                    static_cast<int>(std::max<std::int64_t>(0, deadline - MonotonicMs())));
    });
}

OwnedDir::~OwnedDir() {
    if (dir_ == nullptr) return;
    const int error = errno;
    closedir(dir_);
    errno = error;
}

}  // namespace platform::host
