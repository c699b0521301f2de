// Search lists: directories joined by a separator, as in PATH.
#pragma once

#include <string_view>
#include <vector>

namespace platform::host {

// The entries in order, empty ones kept ("a::b" has three; "" has one, empty).
std::vector<std::string_view> SearchListEntries(std::string_view list, char separator);

}  // namespace platform::host
