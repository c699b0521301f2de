// Text between code page 437 and the encoding of the user's locale.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// Characters the locale's encoding lacks become a close stand-in, else "?".
std::string Cp437ToLocale(std::string_view cp437);
// Characters code page 437 lacks become "?".
std::string LocaleToCp437(std::string_view text);

}  // namespace platform::host
