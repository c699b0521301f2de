/*
 * Sends a buffer by repeated writes, each starting where the last one stopped.
 */
#include "platform/host/write_all.h"

#include <unistd.h>

#include "platform/host/system_calls.h"

namespace platform::host {

bool WriteAll(int fd, std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        ssize_t n = RetryInterrupted([&] { return write(fd, bytes.data(), bytes.size()); });
        // Earlier writes may have gone out already; the caller gets no count.
        if (n <= 0) return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

}  // namespace platform::host
