// Text between code page 437 and the encoding of the user's locale, through the system's codec
// and, where the locale is not UTF-8, iconv.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// Whether a charset name, as nl_langinfo(CODESET) gives it, is UTF-8 in any spelling.
bool IsUtf8Codeset(std::string_view codeset);

// Characters the locale's encoding lacks become a close stand-in, else "?".
std::string Cp437ToLocale(std::string_view cp437);
// Characters code page 437 lacks become "?".
std::string LocaleToCp437(std::string_view text);

}  // namespace platform::host
