// Finding a program by name as the shell does: a name with a "/" as it stands, a bare name
// along a search list (PATH) only.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// Where the shell looks when PATH is not set.
inline constexpr const char* kDefaultSearchList = "/bin:/usr/bin";

// A regular file, links followed, that the user may execute.
bool IsExecutableFile(const std::string& path);

// The host path of the program `name`: with a "/" taken as it stands, else the first executable
// file of that name in the directories of the ":"-separated search list. Relative names and
// entries count from `currentDir`; an empty entry is the current directory. "" when none.
std::string FindProgram(std::string_view name, std::string_view searchList,
                        const std::string& currentDir);

// As FindProgram, but only an absolute name or the absolute entries of the search list count:
// nothing is ever taken from the current directory, which may be a browsed medium's.
std::string FindProgramOutsideCurrentDir(std::string_view name, std::string_view searchList);

}  // namespace platform::host
