// The short names of a directory's host names: their forms, their stability and their way back.
#include "platform/host/short_names.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>

#include "platform/host/directory_listing.h"
#include "support/short_name_list.h"

namespace platform::host {
namespace {

// A directory's names as its listing reads them, kinds untold.
NameBlock Block(const std::vector<std::string>& names) {
    NameBlock block;
    for (const std::string& name : names) block.Add(name, 0);
    return block;
}

struct Case {
    const char* what;
    std::vector<std::string> names;
    std::vector<std::string> aliases;  // for names[i], in code page 437
};

const std::vector<Case> kCases = {
    {"upper-case 8.3 names keep themselves",
     {"README.TXT", "COMMAND", "A.B"},
     {"README.TXT", "COMMAND", "A.B"}},
    {"8.3 names in other case take the upper-case form",
     {"readme.txt", "Setup.Exe"},
     {"README.TXT", "SETUP.EXE"}},
    {"case-only twins: the first in sorted order gets the form, the upper-case one first",
     {"readme.txt", "Readme.txt", "README.TXT", "makefile", "Makefile"},
     {"README~2.TXT", "README~1.TXT", "README.TXT", "MAKEFI~1", "MAKEFILE"}},
    {"long names", {"longfilename.html", "Verzeichnis"}, {"LONGFI~1.HTM", "VERZEI~1"}},
    {"spaces are dropped", {"my file.txt", "a b", " x"}, {"MYFILE~1.TXT", "AB~1", "X~1"}},
    {"brackets and +,;= cannot stand in a short name",
     {"[x]+y,z;w=v.c", "a+b.c", "x=1"},
     {"_X__Y_~1.C", "A_B~1.C", "X_1~1"}},
    {"several dots: the extension from the last, the others dropped",
     {"archive.tar.gz", "v1.2.3", "name."},
     {"ARCHIV~1.GZ", "V12~1.3", "NAME~1"}},
    {"leading dots are dropped",
     {".bashrc", ".config.old", "..."},
     {"BASHRC~1", "CONFIG~1.OLD", "_~1"}},
    {"device names are never bare",
     {"con", "CON.TXT", "nul.c", "COM1", "prn.log", "clock$"},
     {"CON~1", "CON~1.TXT", "NUL~1.C", "COM1~1", "PRN~1.LOG", "CLOCK$~1"}},
    {"UTF-8 umlauts in code page 437, upper-cased",
     {"Müll.txt", "äpfel", "Größe.txt", "Ölkännchen.doc"},
     {"M\x9aLL.TXT", "\x8ePFEL",
      "GR\x99\xe1"
      "E.TXT",
      "\x99LK\x8eNN~1.DOC"}},
    {"what code page 437 cannot show, invalid UTF-8 and control characters become _",
     {"caf\xe9.txt", "日本.txt", "a\tb", "bell\x07", "\xc3"},
     {"CAF_~1.TXT", "__~1.TXT", "A_B~1", "BELL_~1", "_~1"}},
    {"a real ~N name is not given twice",
     {"FOOBAR~1.TXT", "foo bar.txt"},
     {"FOOBAR~1.TXT", "FOOBAR~2.TXT"}},
};

TEST(ShortNames, CasesOfTheTable) {
    for (const Case& c : kCases) {
        std::vector<platform::DosName> aliases = ShortNames(c.names);
        ASSERT_EQ(aliases.size(), c.names.size()) << c.what;
        for (std::size_t i = 0; i < c.names.size(); ++i)
            EXPECT_EQ(aliases[i].View(), c.aliases[i]) << c.what << ": " << c.names[i];
    }
}

TEST(ShortNames, MoreThanNineCollisionsShortenTheBase) {
    std::vector<std::string> names;
    for (int i = 1; i <= 12; ++i) names.push_back("longname" + std::to_string(100 + i) + ".txt");
    std::vector<platform::DosName> aliases = ShortNames(names);
    EXPECT_EQ(aliases[0].View(), "LONGNA~1.TXT");
    EXPECT_EQ(aliases[8].View(), "LONGNA~9.TXT");
    EXPECT_EQ(aliases[9].View(), "LONGN~10.TXT");
    EXPECT_EQ(aliases[11].View(), "LONGN~12.TXT");
}

// Every kind of name of the table in one directory, with twins across the kinds.
std::vector<std::string> MixedDirectory() {
    std::vector<std::string> names;
    for (const Case& c : kCases) names.insert(names.end(), c.names.begin(), c.names.end());
    for (int i = 0; i < 30; ++i) names.push_back("Report " + std::to_string(i) + ".pdf");
    names.push_back("REPORT~1.PDF");
    names.push_back("report~1.pdf");
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

TEST(ShortNames, TheOrderOfTheHostNamesChangesNoAlias) {
    std::vector<std::string> names = MixedDirectory();
    std::vector<platform::DosName> sorted = ShortNames(names);
    std::mt19937 random(7);
    for (int round = 0; round < 5; ++round) {
        std::vector<std::size_t> order(names.size());
        for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
        std::shuffle(order.begin(), order.end(), random);
        std::vector<std::string> shuffled;
        for (std::size_t i : order) shuffled.push_back(names[i]);
        std::vector<platform::DosName> aliases = ShortNames(shuffled);
        for (std::size_t k = 0; k < order.size(); ++k)
            EXPECT_EQ(aliases[k].View(), sorted[order[k]].View()) << names[order[k]];
    }
}

TEST(ShortNames, EveryAliasLeadsBackToItsOwnHostEntry) {
    DirectoryListing listing(Block(MixedDirectory()), nullptr);
    std::set<std::string> seen;
    for (std::size_t i = 0; i < listing.Count(); ++i) {
        const platform::host::ListedEntry entry = listing.Reported(i);
        std::string alias(entry.alias.View());
        ASSERT_FALSE(alias.empty()) << entry.hostName;
        EXPECT_TRUE(seen.insert(alias).second) << "alias given twice: " << alias;
        EXPECT_LE(alias.size(), 12u);
        const auto found = listing.Find(alias);
        ASSERT_TRUE(found) << alias;
        EXPECT_EQ(found->hostName, entry.hostName);
        std::string lower = alias;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        // In small letters too, unless that is the exact name of another entry.
        const auto exact = listing.FindHostName(lower);
        const auto inSmall = listing.Find(lower);
        ASSERT_TRUE(inSmall) << "in small letters: " << alias;
        EXPECT_EQ(inSmall->hostName, (exact ? exact : found)->hostName)
            << "in small letters: " << alias;
    }
}

// What a typed component names among case twins: the exact text first (a short name, then a
// host name), then a short name in any case, then a host name in any case.
TEST(ShortNames, AComponentNamesTheEntryThatMatchesItBest) {
    DirectoryListing listing(Block({"My Documents", "Müll.txt", "Makefile", "makefile", "日本.txt",
                                    "Foo Bar", "foo bar", "README.txt", "readme.txt"}),
                             nullptr);
    const std::pair<const char*, const char*> cases[] = {
        {"makefile", "makefile"},  // its own name beats the short name MAKEFILE of "Makefile"
        {"Makefile", "Makefile"},
        {"MAKEFILE", "Makefile"},
        {"makefi~1", "makefile"},
        {"foo bar", "foo bar"},
        {"Foo Bar", "Foo Bar"},
        {"FOO BAR", "Foo Bar"},  // no exact name: the first of the twins in sorted order
        {"readme.txt", "readme.txt"},
        {"README.txt", "README.txt"},
        {"README.TXT", "README.txt"},
        {"readme~1.txt", "readme.txt"},
        {"my documents", "My Documents"},
        {"m\x81ll.txt", "Müll.txt"},
        // A name that code page 437 cannot hold is reached by its short name only.
        {"__~1.TXT", "日本.txt"},
        {"__.TXT", nullptr},
    };
    for (auto [component, hostName] : cases) {
        const auto found = listing.Find(component);
        if (hostName == nullptr) {
            EXPECT_FALSE(found) << component;
            continue;
        }
        ASSERT_TRUE(found) << component;
        EXPECT_EQ(found->hostName, hostName) << component;
    }
}

// A FAT volume's directory: each host name with the short name the volume stores for it, as the
// driver reports it ("" where it reports none), and the alias it gets.
TEST(ShortNames, OnAFatVolumeAnEntrysStoredNameIsItsAlias) {
    struct Entry {
        const char* hostName;
        const char* stored;
        const char* alias;
    };
    const Entry entries[] = {
        // Numbered as the volume numbered them, not in sorted order.
        {"Report_February.pdf", "REPORT~1.PDF", "REPORT~1.PDF"},
        {"Report_August.pdf", "REPORT~4.PDF", "REPORT~4.PDF"},
        {"Report_April.pdf", "REPORT~2.PDF", "REPORT~2.PDF"},
        // Made after the volume was asked: a generated name, none that the volume stores.
        {"Report_May.pdf", "", "REPORT~3.PDF"},
        // In the case the driver shows it, an 8.3 name in upper case.
        {"readme.txt", "readme.txt", "README.TXT"},
        {"Notes.txt", "NOTES.TXT", "NOTES.TXT"},
        {"KEEN1.EXE", "KEEN1.EXE", "KEEN1.EXE"},
        {"Müller.txt", "MÜLLER.TXT", "M\x9aLLER.TXT"},
        // A device name is never bare, and its tail is not one stored for another entry.
        {"con.txt", "CON.TXT", "CON~2.TXT"},
        {"Con notes.txt", "CON~1.TXT", "CON~1.TXT"},
        {"aux", "aux", "AUX~1"},
        // What cannot be a short name here: a space, a name code page 437 cannot hold.
        {"odd name.txt", "ODD NAME.TXT", "ODDNAM~1.TXT"},
        {"caf\xe9.txt", "CAF\xc9.TXT", "CAF_~1.TXT"},
        // Two entries the volume gives one name: the first in sorted order keeps it.
        {"dup-a.txt", "DUP.TXT", "DUP.TXT"},
        {"dup-b.txt", "DUP.TXT", "DUP-B.TXT"},
    };
    NameBlock names;
    StoredNames stored;
    for (const Entry& e : entries) {
        names.Add(e.hostName, 0);
        if (*e.stored != '\0') stored.Add(e.hostName, e.stored);
    }
    stored.Add("gone meanwhile.txt", "GONEME~1.TXT");
    DirectoryListing listing(std::move(names), nullptr, &stored);
    for (const Entry& e : entries) {
        const auto entry = listing.FindHostName(e.hostName);
        ASSERT_TRUE(entry) << e.hostName;
        EXPECT_EQ(entry->alias.View(), e.alias) << e.hostName;
    }
}

// A name given before keeps its alias over the one its volume stores; that stored name still
// goes to no other entry.
TEST(ShortNames, ANameGivenBeforeKeepsItsAliasOnAFatVolume) {
    platform::host::GivenAliases given;
    given.Give("Report_April.pdf", platform::DosName("REPORT~1.PDF"));
    StoredNames stored;
    stored.Add("Report_April.pdf", "REPORT~2.PDF");
    stored.Add("Report_August.pdf", "REPORT~1.PDF");
    DirectoryListing listing(Block({"Report_April.pdf", "Report_August.pdf"}), &given, &stored);
    EXPECT_EQ(listing.FindHostName("Report_April.pdf")->alias.View(), "REPORT~1.PDF");
    EXPECT_EQ(listing.FindHostName("Report_August.pdf")->alias.View(), "REPORT~3.PDF");
}

// An 8.3 name's alias found from its case twins alone is the one the whole directory gives it,
// on random directories of short names with many case twins and a few longer names.
TEST(ShortNames, AnAliasFromTheCaseTwinsAloneIsTheListingsOne) {
    std::mt19937 random(11);
    const std::vector<std::string> stems = {"sub", "a.b", "Read.me", "x1", "CON", "bin", "lib64"};
    int byTwins = 0, rivalled = 0;
    for (int round = 0; round < 300; ++round) {
        std::set<std::string> names;
        for (int i = 0; i < 6; ++i) {
            std::string name = stems[random() % stems.size()];
            for (char& c : name)
                if (std::isalpha(static_cast<unsigned char>(c)) && random() % 2) c ^= 0x20;
            if (random() % 5 == 0) name += " long name";
            names.insert(name);
        }
        std::vector<std::string> listed(names.begin(), names.end());
        std::vector<platform::DosName> aliases = ShortNames(listed);
        for (std::size_t i = 0; i < listed.size(); ++i) {
            platform::DosName alias;
            std::vector<std::string> rivals;
            if (!platform::host::OwnShortName(listed[i], alias, rivals)) continue;
            bool twinThere = std::any_of(rivals.begin(), rivals.end(),
                                         [&](const std::string& r) { return names.count(r) != 0; });
            SCOPED_TRACE(listed[i]);
            if (twinThere) {
                ++rivalled;
                EXPECT_NE(aliases[i].View(), alias.View());
            } else {
                ++byTwins;
                EXPECT_EQ(aliases[i].View(), alias.View());
            }
        }
    }
    // Both ways were taken often.
    EXPECT_GT(byTwins, 300);
    EXPECT_GT(rivalled, 100);
}

TEST(ShortNames, OnlyAsciiEightDotThreeNamesWithFewLettersGoByTheirTwins) {
    platform::DosName alias;
    std::vector<std::string> rivals;
    EXPECT_TRUE(platform::host::OwnShortName("README.TXT", alias, rivals));
    EXPECT_EQ(alias.View(), "README.TXT");
    EXPECT_TRUE(rivals.empty());
    EXPECT_TRUE(platform::host::OwnShortName("sUb", alias, rivals));
    EXPECT_EQ(alias.View(), "SUB");
    EXPECT_EQ(std::set<std::string>(rivals.begin(), rivals.end()),
              (std::set<std::string>{"SUB", "SUb", "SuB", "Sub", "sUB"}));
    for (const char* other : {"long name.txt", "con", "m\xc3\xbcll.txt", "letters7"}) {
        SCOPED_TRACE(other);
        EXPECT_FALSE(platform::host::OwnShortName(other, alias, rivals));
    }
}

}  // namespace
}  // namespace platform::host
