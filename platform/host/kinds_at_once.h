// The kinds of many entries of one directory asked of the kernel all at once (io_uring), for a
// file system that answers each question with a round trip of its own (FUSE, a network): the
// answers then come together instead of one after the other. No thread of the program's is
// started; the kernel's workers for the batch go with it.
#pragma once

#include <climits>
#include <span>

namespace platform::host {

// What an entry's result stays where it was not asked.
inline constexpr int kNotAsked = INT_MIN;

// For each of `names` (NUL-terminated, in the directory open as `directory`), links followed,
// the kind of what it names (a d_type) in `results`, or the errno that examining it failed
// with, negated. Where the kernel takes no batch (a build or a kernel without io_uring, one
// forbidden in a container) or stops taking them, the entries not answered are kNotAsked, for
// the caller to ask one at a time.
void KindsAtOnce(int directory, std::span<const char* const> names, std::span<int> results);

}  // namespace platform::host
