// Whole results of POSIX calls that hand them out in pieces: a file's text, the working
// directory, a link's target. No stream library: these are read at start-up, where its
// machinery would cost more than the reading.
#pragma once

#include <optional>
#include <string>

namespace platform::host {

// The whole file, read again after a signal interrupts a read; none when it cannot be opened
// or a read fails. Files of /proc and /sys report no size, so it reads until the end.
std::optional<std::string> ReadWholeFile(const char* path);

// The host's current directory; none when it has none (removed, or an ancestor not
// searchable).
std::optional<std::string> WorkingDirectory();

// What a symbolic link holds; none when the path is no link or cannot be read.
std::optional<std::string> LinkTarget(const char* path);

}  // namespace platform::host
