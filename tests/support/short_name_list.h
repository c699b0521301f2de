// The short names of a list of host names worked out by a walk through the whole directory in
// sorted order, and a listing's entries by host name, for tests and fuzzing of the assignment.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host/directory_listing.h"

// The short names of a set of names in any order, result[i] for names[i]: every name sorted, and
// each given its alias in turn, after those before it. `given` is the directory's memory of
// aliases, or null; `stored` for names[i] the short name its volume stores, or empty.
std::vector<platform::DosName> ShortNames(const std::vector<std::string>& names,
                                          const platform::host::GivenAliases* given = nullptr,
                                          const std::vector<std::string>& stored = {});

// Every entry of the listing, its short name worked out, sorted by host name.
std::vector<platform::host::ListedEntry> EntriesByHostName(
    const platform::host::DirectoryListing& listing);
