// Writing a whole buffer to a descriptor.
#pragma once

#include <string_view>

namespace platform::host {

// Writes every byte, again after a signal cut a write short or interrupted it. Stops at the
// first error (or a write of nothing); true when everything was written. Safe in a signal
// handler and between fork and exec: it makes no call but write.
bool WriteAll(int fd, std::string_view bytes) noexcept;

}  // namespace platform::host
