#include "platform/host/name_order.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <span>
#include <string_view>

namespace platform::host {

namespace {

// Twelve bytes of a name as two numbers, so that a comparison is one or two, with the name's
// index: 16 bytes a name.
struct SortKey {
    std::uint64_t first;
    std::uint32_t second;
    std::uint32_t index;
};
constexpr std::size_t kKeyBytes = 12;

// The twelve bytes of the name from `offset` as big-endian numbers, so that they compare as the
// bytes do; names hold no NUL, so the padding of a short rest sorts it before longer ones.
void PackFrom(std::string_view name, std::size_t offset, SortKey& key) {
    std::array<unsigned char, kKeyBytes> bytes{};
    if (offset < name.size())
        std::memcpy(bytes.data(), name.data() + offset, std::min(name.size() - offset, kKeyBytes));
    std::memcpy(&key.first, bytes.data(), sizeof key.first);
    std::memcpy(&key.second, bytes.data() + sizeof key.first, sizeof key.second);
    if constexpr (std::endian::native == std::endian::little) {
        key.first = __builtin_bswap64(key.first);
        key.second = __builtin_bswap32(key.second);
    }
}

void PackAll(std::span<SortKey> keys, const NameBlock& names, std::size_t offset) {
    for (SortKey& k : keys) PackFrom(names.Name(k.index), offset, k);
}

bool Less(const SortKey& a, const SortKey& b) {
    return a.first != b.first ? a.first < b.first : a.second < b.second;
}

bool SameBytes(const SortKey& a, const SortKey& b) {
    return a.first == b.first && a.second == b.second;
}

// Sorts keys packed from `offset` on, twelve bytes at a time: the keys of a run of names that
// agree in those twelve are made again from the next twelve, so that names with a long common
// beginning (IMG_2023_...) are still compared as numbers. No two names are alike, so a run
// always ends.
void SortFrom(std::span<SortKey> keys, const NameBlock& names, std::size_t offset) {
    std::sort(keys.begin(), keys.end(), Less);
    for (std::size_t run = 0; run < keys.size();) {
        std::size_t end = run + 1;
        while (end < keys.size() && SameBytes(keys[end], keys[run])) ++end;
        if (end - run > 1) {
            std::span<SortKey> same = keys.subspan(run, end - run);
            PackAll(same, names, offset + kKeyBytes);
            SortFrom(same, names, offset + kKeyBytes);
        }
        run = end;
    }
}

// Puts the `count` smallest of keys packed from `offset` at the front, in no order; the keys
// stay packed so. Where the count cuts a run of keys alike, that run is told apart by the next
// twelve bytes.
void SelectFrom(std::span<SortKey> keys, std::size_t count, const NameBlock& names,
                std::size_t offset) {
    if (count == 0 || count >= keys.size()) return;
    auto cut = keys.begin() + static_cast<std::ptrdiff_t>(count);
    std::nth_element(keys.begin(), cut - 1, keys.end(), Less);
    const SortKey last = cut[-1];
    // Those alike the last chosen, before and after the cut, side by side.
    auto same = std::partition(keys.begin(), cut - 1,
                               [&](const SortKey& k) { return !SameBytes(k, last); });
    auto sameEnd =
        std::partition(cut, keys.end(), [&](const SortKey& k) { return SameBytes(k, last); });
    if (sameEnd == cut) return;
    std::span<SortKey> alike(same, sameEnd);
    PackAll(alike, names, offset + kKeyBytes);
    SelectFrom(alike, static_cast<std::size_t>(cut - same), names, offset + kKeyBytes);
    PackAll(alike, names, offset);
}

// The first pick of a run: the browser's page of 512 entries and the few it passes over.
constexpr std::size_t kFirstPick = 1024;

}  // namespace

void SortedRun::SortFirst(std::size_t count, std::vector<std::uint32_t>& indexes,
                          const NameBlock& names) {
    if (count <= sorted || sorted == Size()) return;
    std::size_t rest = Size() - sorted;
    // A search that reads on past the first pick reads the whole directory (a pattern, a
    // lookup): the rest is sorted at once. Picking out most of it costs that too.
    std::size_t pick = sorted == 0 ? std::max(count, kFirstPick) : rest;
    if (pick >= rest / 2) pick = rest;
    std::vector<SortKey> keys(rest);
    const std::uint32_t* from = indexes.data() + begin + sorted;
    for (std::size_t k = 0; k < rest; ++k) {
        keys[k].index = from[k];
        PackFrom(names.Name(from[k]), 0, keys[k]);
    }
    SelectFrom(keys, pick, names, 0);
    SortFrom(std::span(keys).first(pick), names, 0);
    std::uint32_t* to = indexes.data() + begin + sorted;
    for (std::size_t k = 0; k < rest; ++k) to[k] = keys[k].index;
    sorted += static_cast<std::uint32_t>(pick);
}

}  // namespace platform::host
