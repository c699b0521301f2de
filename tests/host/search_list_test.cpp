// Search lists split into their entries; an empty entry means the current directory to the
// shell, so none may be lost.
#include "platform/host/search_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

TEST(SearchListTest, EntriesInOrderWithTheEmptyOnes) {
    struct Case {
        std::string_view list;
        char separator;
        std::string entries;  // joined by "|"
    };
    const Case cases[] = {
        {"/usr/bin:/bin", ':', "/usr/bin|/bin"},
        {"a::b", ':', "a||b"},
        {":a:", ':', "|a|"},
        {"", ':', ""},
        {"C:\\BIN;C:\\DOS", ';', "C:\\BIN|C:\\DOS"},
    };
    for (const Case& c : cases) {
        std::string joined;
        auto entries = platform::host::SearchListEntries(c.list, c.separator);
        for (std::size_t i = 0; i < entries.size(); ++i)
            joined.append(i ? "|" : "").append(entries[i]);
        EXPECT_EQ(joined, c.entries) << c.list;
        EXPECT_EQ(entries.size(), std::count(c.entries.begin(), c.entries.end(), '|') + 1u)
            << c.list;
    }
}

}  // namespace
