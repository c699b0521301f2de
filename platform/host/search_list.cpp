/*
 * Splits a list into views of the caller's text, which must outlive them.
 */
#include "platform/host/search_list.h"

namespace platform::host {

std::vector<std::string_view> SearchListEntries(std::string_view list, char separator) {
    std::vector<std::string_view> entries;
    for (;;) {
        std::size_t end = list.find(separator);
        entries.push_back(list.substr(0, end));
        if (end == std::string_view::npos) return entries;
        // After "a:" nothing remains, and the next round adds that as an empty entry.
        list.remove_prefix(end + 1);
    }
}

}  // namespace platform::host
