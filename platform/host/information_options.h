// --help and --version, answered as every Unix tool answers them: before anything looks at the
// terminal, so that they work in a script, in a pipe and without any terminal at all.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace platform::host {

// What the first argument asks to be printed on standard output, in the locale's encoding;
// none when it is neither option. usage is the program's usage text (code page 437, DOS line
// ends), which --help follows with the environment read and the manual page.
std::optional<std::string> InformationFor(std::string_view argument, std::string_view usage);

}  // namespace platform::host
