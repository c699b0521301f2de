// The two habits of every system call of the host: a call that a signal interrupted is made
// again, and a descriptor or a directory stream belongs to an owner that closes it when it goes.
#pragma once

#include <dirent.h>
#include <poll.h>

#include <cerrno>
#include <cstdint>
#include <utility>

namespace platform::host {

// Makes the call again while it fails with EINTR; its last result, errno as that call left it.
// Not for a wait with a deadline, whose time left is worked out again after the signal: that is
// PollUntil.
template <typename Call>
auto RetryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

// The monotonic clock, in milliseconds.
std::int64_t MonotonicMs();

// poll until a descriptor is ready or the monotonic clock reaches `deadline`; after a signal it
// polls again for the time left. poll's result: 0 once the deadline has passed.
int PollUntil(pollfd* fds, nfds_t count, std::int64_t deadline);

// A descriptor held open, closed when it goes; -1 for none.
class OwnedFd {
  public:
    OwnedFd() = default;
    explicit OwnedFd(int fd) : fd_(fd) {}
    OwnedFd(OwnedFd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    OwnedFd& operator=(OwnedFd&& other) noexcept;
    ~OwnedFd();
    int Get() const { return fd_; }
    // Closes it now: 0, or -1 with errno where closing failed (a write the kernel could not
    // complete may show only here).
    int Close();
    // Gives the descriptor to an owner of another kind (a directory stream); -1 is left.
    int Release() { return std::exchange(fd_, -1); }

  private:
    int fd_ = -1;
};

// A directory stream held open (opendir, fdopendir), closed when it goes; null for none.
class OwnedDir {
  public:
    explicit OwnedDir(DIR* dir) : dir_(dir) {}
    OwnedDir(const OwnedDir&) = delete;
    OwnedDir& operator=(const OwnedDir&) = delete;
    ~OwnedDir();
    DIR* Get() const { return dir_; }

  private:
    DIR* dir_;
};

}  // namespace platform::host
