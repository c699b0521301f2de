/*
 * Runs the short-name assignment over a plain list of names and puts listings into a fixed order,
 * so that results can be compared whatever order the names came in.
 */
#include "support/short_name_list.h"

#include <algorithm>
#include <numeric>
#include <string_view>

#include "platform/host/short_names.h"

std::vector<platform::DosName> ShortNames(const std::vector<std::string>& names,
                                          const platform::host::GivenAliases* given,
                                          const std::vector<std::string>& stored) {
    // Sorts indices instead of names, so each alias finds its way back: for {"b", "a"} the order
    // is {1, 0}, and the alias worked out first goes to result[1].
    std::vector<std::size_t> order(names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(),
              [&](std::size_t a, std::size_t b) { return names[a] < names[b]; });
    platform::host::NameBlock sorted;
    std::vector<std::string_view> storedSorted;
    for (std::size_t i : order) {
        sorted.Add(names[i], 0);
        // A stored list that is not empty needs an element for each name, as it is read with the
        // same index.
        if (!stored.empty()) storedSorted.push_back(stored[i]);
    }
    platform::host::ShortNameAssigner assigner(sorted, given, storedSorted);
    std::vector<platform::DosName> aliases(names.size());
    for (std::size_t k = 0; k < order.size(); ++k) aliases[order[k]] = assigner.AliasInTurn(k);
    return aliases;
}

std::vector<platform::host::ListedEntry> EntriesByHostName(
    const platform::host::DirectoryListing& listing) {
    std::vector<platform::host::ListedEntry> entries;
    entries.reserve(listing.Count());
    for (std::size_t i = 0; i < listing.Count(); ++i) entries.push_back(listing.Reported(i));
    std::sort(entries.begin(), entries.end(),
              [](const auto& a, const auto& b) { return a.hostName < b.hostName; });
    return entries;
}
