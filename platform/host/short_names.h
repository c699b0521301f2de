// VFAT short names for the host's names: how a directory's entries appear as 8.3 DOS names.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"

namespace platform::host {

// A host name (UTF-8) in code page 437. Characters code page 437 lacks, bytes that are not
// UTF-8, and control characters (which no DOS name holds) become "_"; `exact` tells whether
// none did.
struct Cp437Name {
    std::string text;
    bool exact = true;
};
Cp437Name NameToCp437(std::string_view hostName);

// The short names of one directory's entries, result[i] for names[i]. They depend only on the
// set of names, never on their order: upper-case 8.3 names keep themselves; 8.3 names in other
// case take the upper-case form while it is free (in sorted order of the host names); every
// other name gets its basis and the smallest free "~N". A name for which no alias is free gets
// an empty one.
std::vector<DosName> ShortNames(const std::vector<std::string>& names);

}  // namespace platform::host
