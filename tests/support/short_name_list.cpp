#include "support/short_name_list.h"

#include <algorithm>
#include <numeric>

#include "platform/host/short_names.h"

std::vector<platform::DosName> ShortNames(const std::vector<std::string>& names) {
    using platform::host::NamedEntry;
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    std::vector<NamedEntry> sorted;
    sorted.reserve(names.size());
    for (std::size_t i : order)
        sorted.push_back({names[i], platform::DosName(), 0, platform::host::MayBe83(names[i])});
    platform::host::AssignShortNames(sorted, nullptr);
    std::vector<platform::DosName> aliases(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) aliases[order[k]] = sorted[k].alias;
    return aliases;
}

std::vector<const platform::host::ListedEntry*> EntriesByHostName(
    const platform::host::DirectoryListing& listing) {
    std::vector<const platform::host::ListedEntry*> entries;
    entries.reserve(listing.Count());
    for (std::size_t i = 0; i < listing.Count(); ++i) entries.push_back(&listing.Reported(i));
    std::sort(entries.begin(), entries.end(),
              [](const auto* a, const auto* b) { return a->hostName < b->hostName; });
    return entries;
}
