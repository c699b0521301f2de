// A listing puts its entries in order and works out their short names only as far as it is read:
// whatever is asked for, and in whatever order, it reports what sorting the whole directory and
// walking it gives.
#include "platform/host/directory_listing.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "support/short_name_list.h"

namespace platform::host {
namespace {

// Many names that share a basis (so that tails of two and three digits are needed), 8.3 names
// and their case twins, names with a long common beginning, UTF-8, dots and spaces.
std::string RandomName(std::mt19937& random) {
    static const std::vector<std::string> stems = {"Document",
                                                   "Docume",
                                                   "DocuMEXX",
                                                   "D",
                                                   "d.o",
                                                   "report",
                                                   "Re port",
                                                   ".profile",
                                                   "x",
                                                   "README",
                                                   "readme",
                                                   "ReadMe",
                                                   "a",
                                                   "Müll",
                                                   "日本",
                                                   "con",
                                                   "IMG_2023_holiday_in_the_mountains_",
                                                   "IMG_2023_holiday_at_the_sea_"};
    static const std::vector<std::string> extensions = {"",       ".txt",  ".TXT", ".tx",
                                                        ".c.txt", ".jpeg", ".",    ".Dat"};
    std::string name = stems[random() % stems.size()];
    if (random() % 4 != 0) name += std::to_string(random() % 400);
    return name + extensions[random() % extensions.size()];
}

struct Directory {
    std::vector<std::string> names;  // in the order the system reads them
    std::vector<bool> isDirectory;
    std::vector<std::string> stored;  // empty, or the short name its volume stores for each
};

Directory RandomDirectory(std::mt19937& random, std::size_t size, int directoriesIn100, bool fat) {
    std::set<std::string> unique;
    while (unique.size() < size) unique.insert(RandomName(random));
    Directory d;
    d.names.assign(unique.begin(), unique.end());
    std::shuffle(d.names.begin(), d.names.end(), random);
    for (std::size_t i = 0; i < size; ++i)
        d.isDirectory.push_back(static_cast<int>(random() % 100) < directoriesIn100);
    if (fat) {
        // Stored names the volume numbered its own way, some met twice, some none.
        const std::vector<std::string> forms = {"DOCUME~", "REPORT~", "X~", "D~", "README~"};
        for (std::size_t i = 0; i < size; ++i)
            d.stored.push_back(random() % 3 == 0 ? std::string()
                                                 : forms[random() % forms.size()] +
                                                       std::to_string(1 + random() % 30) +
                                                       (random() % 2 ? ".TXT" : ""));
    }
    return d;
}

NameBlock BlockOf(const Directory& d) {
    NameBlock block;
    for (std::size_t i = 0; i < d.names.size(); ++i)
        block.Add(d.names[i], d.isDirectory[i] ? DT_DIR : DT_REG);
    return block;
}

StoredNames StoredOf(const Directory& d) {
    StoredNames stored;
    for (std::size_t i = 0; i < d.stored.size(); ++i)
        if (!d.stored[i].empty()) stored.Add(d.names[i], d.stored[i]);
    return stored;
}

// What the search reports by the whole sort: the directories, then the others, each sorted.
struct Expected {
    std::vector<std::string> hostNames;
    std::vector<std::string> aliases;
};

Expected WholeSort(const Directory& d, const GivenAliases* given) {
    std::vector<DosName> aliases = ShortNames(d.names, given, d.stored);
    std::vector<std::size_t> order(d.names.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (d.isDirectory[a] != d.isDirectory[b]) return static_cast<bool>(d.isDirectory[a]);
        return d.names[a] < d.names[b];
    });
    Expected expected;
    for (std::size_t i : order) {
        expected.hostNames.push_back(d.names[i]);
        expected.aliases.emplace_back(aliases[i].View());
    }
    return expected;
}

// Aliases given by an earlier listing of the directory: some of today's names and a few that
// have gone since, each with the alias that listing gave it.
void GiveEarlier(std::mt19937& random, const Directory& d, GivenAliases& given) {
    std::vector<std::string> earlier;
    for (const std::string& name : d.names)
        if (random() % 8 == 0) earlier.push_back(name);
    for (int i = 0; i < 20; ++i) earlier.push_back("gone " + RandomName(random));
    std::sort(earlier.begin(), earlier.end());
    earlier.erase(std::unique(earlier.begin(), earlier.end()), earlier.end());
    std::vector<DosName> aliases = ShortNames(earlier);
    for (std::size_t i = 0; i < earlier.size(); ++i)
        if (random() % 2 == 0) given.Give(earlier[i], aliases[i]);
}

// How the listing is read before it is read whole: as the browser reads it (its first page,
// then on), from the end, by a component looked up first, or at random.
enum class Asking { FirstPageThenOn, FromTheEnd, LookUpFirst, AtRandom };

std::vector<std::size_t> Positions(Asking asking, std::size_t count, std::mt19937& random) {
    std::vector<std::size_t> positions(count);
    std::iota(positions.begin(), positions.end(), std::size_t{0});
    if (asking == Asking::FromTheEnd) std::reverse(positions.begin(), positions.end());
    if (asking == Asking::AtRandom) std::shuffle(positions.begin(), positions.end(), random);
    return positions;
}

TEST(DirectoryListing, ReportsWhatSortingTheWholeDirectoryGives) {
    struct Case {
        std::size_t size;
        int directoriesIn100;
        bool given;
        bool fat;
        Asking asking;
    };
    const Case cases[] = {
        {1, 0, false, false, Asking::FirstPageThenOn},
        {60, 30, false, false, Asking::AtRandom},
        {511, 10, false, false, Asking::FirstPageThenOn},
        {512, 0, true, false, Asking::FirstPageThenOn},
        {513, 100, false, false, Asking::FromTheEnd},
        {700, 90, true, false, Asking::FirstPageThenOn},
        {1030, 50, false, false, Asking::AtRandom},
        {1500, 20, true, true, Asking::FirstPageThenOn},
        {3000, 2, false, false, Asking::LookUpFirst},
        {6000, 1, true, false, Asking::FirstPageThenOn},
        {6000, 60, false, true, Asking::AtRandom},
        {20000, 5, false, false, Asking::FirstPageThenOn},
        {20000, 0, true, false, Asking::FromTheEnd},
    };
    std::mt19937 random(28);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message()
                     << c.size << " names, " << c.directoriesIn100 << "% directories, asked "
                     << static_cast<int>(c.asking) << (c.given ? ", given before" : "")
                     << (c.fat ? ", FAT" : ""));
        Directory d = RandomDirectory(random, c.size, c.directoriesIn100, c.fat);
        GivenAliases given;
        if (c.given) GiveEarlier(random, d, given);
        const Expected expected = WholeSort(d, &given);
        StoredNames stored = StoredOf(d);
        DirectoryListing listing(BlockOf(d), &given, c.fat ? &stored : nullptr);
        ASSERT_EQ(listing.Count(), c.size);
        if (c.asking == Asking::LookUpFirst) {
            // A component typed by its alias, then a name looked up by its host name.
            std::size_t at = random() % c.size;
            auto found = listing.Find(expected.aliases[at]);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->hostName, expected.hostNames[at]);
            at = random() % c.size;
            found = listing.FindHostName(expected.hostNames[at]);
            ASSERT_TRUE(found);
            EXPECT_EQ(found->alias.View(), expected.aliases[at]);
        }
        int wrong = 0;
        for (std::size_t p : Positions(c.asking, c.size, random)) {
            ListedEntry entry = listing.Reported(p);
            bool right = entry.hostName == expected.hostNames[p] &&
                         entry.alias.View() == expected.aliases[p];
            if (!right && ++wrong <= 5)
                ADD_FAILURE() << "at " << p << ": " << entry.hostName << " as "
                              << entry.alias.View() << ", not " << expected.hostNames[p] << " as "
                              << expected.aliases[p];
        }
        // Read once more, whole and in order: nothing moved.
        for (std::size_t p = 0; p < c.size; ++p)
            if (listing.Reported(p).hostName != expected.hostNames[p] && ++wrong <= 5)
                ADD_FAILURE() << "moved at " << p;
        EXPECT_EQ(wrong, 0);
    }
}

}  // namespace
}  // namespace platform::host
