// The short names of a list of host names, and a listing's entries in the order they were
// assigned in, for tests and fuzzing of the assignment.
#pragma once

#include <string>
#include <vector>

#include "platform/dos_types.h"
#include "platform/host/directory_listing.h"

// The short names of a set of names in any order, result[i] for names[i], with nothing given
// before.
std::vector<platform::DosName> ShortNames(const std::vector<std::string>& names);

// Every entry of the listing, its short name worked out, sorted by host name.
std::vector<const platform::host::ListedEntry*> EntriesByHostName(
    const platform::host::DirectoryListing& listing);
