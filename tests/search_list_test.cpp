// Search lists split into their entries; an empty entry means the current directory to the
// shell, so none may be lost.
#include "platform/search_list.h"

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
        std::size_t count = 0;
        for (std::string_view entry : platform::SearchListEntries(c.list, c.separator))
            joined.append(count++ ? "|" : "").append(entry);
        EXPECT_EQ(joined, c.entries) << c.list;
        EXPECT_EQ(count, std::count(c.entries.begin(), c.entries.end(), '|') + 1u) << c.list;
    }
}

}  // namespace
