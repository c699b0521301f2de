// Which program stands in for the DOS editor on the host.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// The user's editor: the first word of `visual`, else of `editor` (the values of VISUAL and
// EDITOR; null or blank counts as unset), else "editor", else "vi". A name with a "/" is taken
// as it stands; a bare name is looked up along `searchList` (PATH) only, as the shell does: a
// program of that name in a directory being browsed is never picked up unless PATH names that
// directory. Relative names and entries count from `currentDir`. Returns the host path of an
// executable file, or "" when there is none.
std::string FindEditor(const char* visual, const char* editor, std::string_view searchList,
                       const std::string& currentDir);

}  // namespace platform::host
