// A directory's names in bytewise order, put in that order only as far as it is asked for: the
// first page of a big directory is picked out without sorting the rest.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/host/host_file_system.h"

namespace platform::host {

// A run [begin, end) of indexes into a block's names (no two alike): its first `sorted` are the
// run's smallest names in order, the rest come in no order.
struct SortedRun {
    std::uint32_t begin = 0;
    std::uint32_t end = 0;
    std::uint32_t sorted = 0;

    std::size_t Size() const { return end - begin; }
    // At least the run's first `count` in order: first a page's worth of them picked out, then
    // the whole rest, so that asking for one more at a time costs no more than one sort.
    void SortFirst(std::size_t count, std::vector<std::uint32_t>& indexes, const NameBlock& names);
};

}  // namespace platform::host
