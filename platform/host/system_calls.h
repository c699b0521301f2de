// The two habits of every system call of the host: a call that a signal interrupted is made
// again, and a descriptor belongs to an owner that closes it when it goes.
#pragma once

#include <cerrno>
#include <utility>

namespace platform::host {

// Makes the call again while it fails with EINTR; its last result, errno as that call left it.
// Not for a wait with a deadline, whose time left is worked out again after the signal.
template <typename Call>
auto RetryInterrupted(Call call) {
    auto result = call();
    while (result < 0 && errno == EINTR) result = call();
    return result;
}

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

  private:
    int fd_ = -1;
};

}  // namespace platform::host
