// The browser's entry table on the test machine: the scan with its filters and cap, the two-pass
// ordering, the drive lines and the rendering of a page into menu items.
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "browser/drive_list.h"
#include "browser/entry_order.h"
#include "browser/entry_table.h"
#include "browser/list_page.h"
#include "platform/dos.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

namespace {

using platform::DriveKind;
namespace attr = platform::attr;

// Puts the text into the first of the three filters. The other two get "<<<", which occurs in none
// of the names used here, so only the first filter can admit a file.
ExtensionFilters Filters(std::string_view first) {
    return {CountedText<4>(first), CountedText<4>("<<<"), CountedText<4>("<<<")};
}

// Walks the places 1 to count, because the table counts its entries from 1. The names come out in
// table order, so comparing the result checks the order as well as the content.
std::vector<std::string> Names(const EntryTable& table) {
    std::vector<std::string> names;
    for (std::size_t i = 1; i <= table.count; ++i) names.emplace_back(table.entries[i].name.View());
    return names;
}

using Names_ = std::vector<std::string>;

class ScanTest : public MachineTest {
  protected:
    // C:\SRC as DOS reports it: directories and files mixed, hidden and system files among them.
    void SetUp() override {
        MachineTest::SetUp();
        vm.AddDirectory("C:\\SRC");
        vm.AddFile("C:\\SRC\\MAIN.C");
        vm.AddDirectory("C:\\SRC\\LIB");
        vm.AddFile("C:\\SRC\\RUN.COM", attr::kArchive | attr::kReadOnly);
        // This hidden file and the system file below stand in no expected list, so the scan has to
        // leave out both. SECRET.C would otherwise pass the filters ".*" and ".C".
        vm.AddFile("C:\\SRC\\SECRET.C", attr::kArchive | attr::kHidden);
        vm.AddFile("C:\\SRC\\IO.SYS", attr::kSystem);
        vm.AddFile("C:\\SRC\\LIB.CPP");
        vm.AddDirectory("C:\\SRC\\OLD.C", attr::kDirectory | attr::kArchive);
        vm.AddFile("C:\\SRC\\README");
        // The scans name their masks relative to the current directory, so this decides what they
        // find.
        vm.SetCurrentDirectory("C:\\SRC");
        Start();
    }

    // One table serves all the cases of a test. A scan therefore has to start from an empty table,
    // or the names of the case before would remain in it.
    EntryTable table;
};

TEST_F(ScanTest, FiltersAreSubstringTestsAndDirectoriesAlwaysPass) {
    struct Case {
        std::string_view mask, filter;
        Names_ expected;
    };
    // ".C" is found inside MAIN.C, RUN.COM and LIB.CPP alike, while ".CPP" leaves only LIB.CPP of
    // the files. ".*" is the exception among the filters: it admits every name the search may
    // list, even README, which has no dot at all.
    const Case cases[] = {
        {"*.*", ".*", {"..", "MAIN.C", "LIB", "RUN.COM", "LIB.CPP", "OLD.C", "README"}},
        {"*.*", ".C", {"..", "MAIN.C", "LIB", "RUN.COM", "LIB.CPP", "OLD.C"}},
        {"*.*", ".CPP", {"..", "LIB", "LIB.CPP", "OLD.C"}},
        // A wildcard in a filter is a literal character, so only directories remain.
        {"*.*", ".C*", {"..", "LIB", "OLD.C"}},
        {"*.*", ".?", {"..", "LIB", "OLD.C"}},
        // The mask goes to the search as it is: FOR*.* does not find "..".
        {"L*.*", ".*", {"LIB", "LIB.CPP"}},
    };
    for (const Case& c : cases) {
        // Cleared before each scan, so the check at the end of the loop shows that a scan which
        // admits something does not raise the flag itself.
        CancelFlag = false;
        ScanDirectory(table, platform::DosName(c.mask), Filters(c.filter));
        EXPECT_EQ(Names(table), c.expected) << c.mask << " " << c.filter;
        EXPECT_FALSE(CancelFlag);
    }
}

TEST_F(ScanTest, KindIsTheWholeAttributeByte) {
    ScanDirectory(table, platform::DosName("*.*"), Filters(".*"));
    // Eight names were added and DOS reports ".." as well, which makes nine. Without the hidden
    // and the system file, seven remain.
    ASSERT_EQ(table.count, 7);
    EXPECT_EQ(table.entries[1].kind, 16);  // ..
    EXPECT_EQ(table.entries[2].kind, 32);  // MAIN.C
    EXPECT_EQ(table.entries[3].kind, 16);  // LIB
    // Attribute bits add up: archive 32 and read-only 1 give 33. In the same way directory 16 and
    // archive 32 give 48 for OLD.C, so code that asks for a directory has to test the bit and not
    // compare with 16.
    EXPECT_EQ(table.entries[4].kind, 33);  // RUN.COM, read-only with its archive bit
    EXPECT_EQ(table.entries[6].kind, 48);  // OLD.C, a directory with its archive bit
    EXPECT_EQ(table.scrollOffset, 0);
}

// An empty result has to leave a count of 0, a scroll offset of 0 and a raised CancelFlag,
// whatever the reason for the emptiness.
TEST_F(ScanTest, NothingAdmittedSetsCancelFlag) {
    vm.AddDrive('D');
    vm.AddFile("D:\\ROOTFILE.TXT");
    vm.AddDrive('A', DriveKind::kDiskette).ready = false;
    struct Case {
        std::string_view dir, mask, filter;
    };
    // A root without subdirectories and no name with the filter; a mask that finds nothing;
    // a directory that does not exist; a drive without its medium.
    const Case cases[] = {{"D:\\", "*.*", ".EXE"},
                          {"C:\\SRC", "X*.*", ".*"},
                          {"C:\\SRC", "NOWHERE\\*.*", ".*"},
                          {"A:", "*.*", ".*"}};
    for (const Case& c : cases) {
        dos::ChDir(c.dir);
        // The change has to succeed in each case, even to A: without its medium. The empty table
        // then comes from the scan and not from a directory change that failed.
        ASSERT_EQ(dos::IoResult(), 0) << c.dir;
        // The case before left the flag raised. Without this line the check below would pass on
        // that old value.
        CancelFlag = false;
        // A leftover offset, as after paging through another directory. The scan has to put it
        // back to 0 even when it admits nothing.
        table.scrollOffset = 3;
        ScanDirectory(table, platform::DosName(c.mask), Filters(c.filter));
        EXPECT_EQ(table.count, 0) << c.dir << " " << c.mask;
        EXPECT_EQ(table.scrollOffset, 0);
        EXPECT_TRUE(CancelFlag) << c.dir << " " << c.mask;
    }
}

TEST_F(MachineTest, AFullTableHoldsTheFirst512NamesAndNoDriveLines) {
    vm.AddDirectory("C:\\BIG");
    // The names count down from F599, so the order of the search and the order of the names are
    // opposite. That shows the cap keeps what is reported first: ".." and 511 files, F599 down to
    // F89.
    for (int i = 0; i < 600; ++i) vm.AddFile("C:\\BIG\\F" + std::to_string(599 - i) + ".DAT");
    vm.AddDrive('D');
    vm.SetCurrentDirectory("C:\\BIG");
    Start();
    EntryTable table;
    ScanDirectory(table, platform::DosName("*.*"), Filters(".*"));
    ASSERT_EQ(table.count, 512);
    EXPECT_EQ(table.entries[1].name, std::string_view(".."));
    // Reported last of those read: F89 (the 511th file in DOS order).
    EXPECT_EQ(table.entries[512].name, std::string_view("F89.DAT"));
    // C: and D: both exist, but no place is free, so the call has to leave the count and the last
    // entry as they are.
    AddDrives(table);
    EXPECT_EQ(table.count, 512);
    EXPECT_EQ(table.entries[512].name, std::string_view("F89.DAT"));
}

// --- Ordering ---

EntryTable TableOf(const std::vector<DirEntry>& entries) {
    // Filled from place 1 by raising the count before each store, so place 0 stays unused. The
    // size is not checked here; callers pass at most kEntryCapacity entries.
    EntryTable table;
    for (const DirEntry& e : entries) table.entries[++table.count] = e;
    return table;
}

// The kind is the attribute byte, 16 for a plain directory and 32 for a plain file. Tests pass 17,
// 48, 49 or 33 to add the read-only and archive bits, which must not change the order.
DirEntry Dir(std::string_view name, std::uint8_t kind = 16) {
    return {kind, platform::DosName(name)};
}
DirEntry File(std::string_view name, std::uint8_t kind = 32) {
    return {kind, platform::DosName(name)};
}

TEST(EntryOrder, DirectoriesThenFilesEachByCodePageValue) {
    // The kinds are mixed on purpose: ordered by their plain number, the files with 32 and 33
    // would fall between the directories with 17 and 48.
    EntryTable table = TableOf({
        File("_LAST.TXT"),
        Dir("ZED"),
        File("AB.TXT"),
        Dir(".."),
        File("\x84RGER.TXT"),
        Dir("$TEMP", 17),
        File("COMMAND.COM"),
        Dir("_UNDER", 48),
        File("A.TXT"),
        Dir("1ST", 49),
        File("COMMAND"),
        Dir("-DASH"),
        File("9LIVES"),
        Dir("\x8E"
            "PFEL"),
        File("ZZ.TXT", 33),
    });
    SortEntries(table);
    // Bytes compare unsigned: \216 is octal for 142, the byte 0x8E given above, and it comes after
    // "_" (95). As a signed value it would be negative and stand before "$TEMP". A.TXT precedes
    // AB.TXT because the dot (46) is less than B (66).
    Names_ expected = {"$TEMP",   "-DASH",       "..",     "1ST",       "ZED",
                       "_UNDER",  "\216PFEL",    "9LIVES", "A.TXT",     "AB.TXT",
                       "COMMAND", "COMMAND.COM", "ZZ.TXT", "_LAST.TXT", "\x84RGER.TXT"};
    EXPECT_EQ(Names(table), expected);
}

TEST(EntryOrder, ComparisonIsStrict) {
    EXPECT_FALSE(EntryLess(Dir("A"), Dir("A"), true));
    // With false as the last argument only directory against file counts, so two directories tie
    // whatever their names. Z therefore still precedes the file A in the next check.
    EXPECT_FALSE(EntryLess(Dir("A"), Dir("B"), false));
    EXPECT_TRUE(EntryLess(Dir("Z"), File("A"), false));
    EXPECT_FALSE(EntryLess(File("A"), Dir("Z"), false));
    // With true the names decide within one kind, and a name that is the beginning of another
    // comes first.
    EXPECT_TRUE(EntryLess(File("COMMAND"), File("COMMAND.COM"), true));
}

// The partition into directories and files meets its edges here: one of the two blocks is empty,
// or the table holds a single entry or none.
TEST(EntryOrder, OneBlockOnlyAndTinyTables) {
    EntryTable onlyFiles = TableOf({File("B"), File("C"), File("A")});
    SortEntries(onlyFiles);
    EXPECT_EQ(Names(onlyFiles), (Names_{"A", "B", "C"}));
    EntryTable onlyDirs = TableOf({Dir("B"), Dir(".."), Dir("A")});
    SortEntries(onlyDirs);
    EXPECT_EQ(Names(onlyDirs), (Names_{"..", "A", "B"}));
    EntryTable one = TableOf({File("X")});
    SortEntries(one);
    EXPECT_EQ(Names(one), (Names_{"X"}));
    EntryTable none;
    SortEntries(none);
    EXPECT_EQ(none.count, 0);
}

// Random full and partial tables against a reference order: the partition must neither lose
// nor duplicate an entry, at any size up to the capacity.
TEST(EntryOrder, MatchesAReferenceOrderOnRandomTables) {
    // A fixed seed gives the same tables on each run, so a failing round can be repeated.
    std::mt19937 random(1997);
    for (int round = 0; round < 40; ++round) {
        // Round 0 fills the table to its last place; the later rounds draw a size from 1 to the
        // capacity.
        std::size_t size = round == 0 ? kEntryCapacity : random() % kEntryCapacity + 1;
        std::vector<DirEntry> entries;
        std::vector<std::string> seen;
        while (entries.size() < size) {
            std::string name;
            std::size_t length = random() % 8 + 1;
            for (std::size_t i = 0; i < length; ++i)
                name.push_back(static_cast<char>("$-.19AZ_\x84\x8E"[random() % 11]));
            // Names are kept unique, as in a real directory. An entry copied over another then
            // shows as one name twice and one name gone, and the order within each kind has only
            // one solution.
            if (name == "." || std::find(seen.begin(), seen.end(), name) != seen.end()) continue;
            seen.push_back(name);
            // Gives 16, 48 or 32: about half are directories, and some of those carry the archive
            // bit.
            std::uint8_t kind =
                static_cast<std::uint8_t>(random() % 2 ? 16 | (random() % 2) * 32 : 32);
            entries.push_back({kind, platform::DosName(name)});
        }
        EntryTable table = TableOf(entries);
        SortEntries(table);
        std::vector<DirEntry> reference = entries;
        // The reference sorts in one pass with both rules in one comparison. The string_view
        // comparison takes characters as unsigned bytes, so names that begin with a byte from 128
        // up come last here too.
        std::sort(reference.begin(), reference.end(), [](const DirEntry& a, const DirEntry& b) {
            if (IsDirectory(a) != IsDirectory(b)) return IsDirectory(a);
            return std::string_view(a.name.View()).compare(b.name.View()) < 0;
        });
        std::vector<std::string> expected;
        for (const DirEntry& e : reference) expected.emplace_back(e.name.View());
        ASSERT_EQ(Names(table), expected) << "round " << round;
    }
}

// --- Drive lines ---

struct DriveLine {
    std::string name;
    // For a drive line this is a code and not an attribute byte: 252 CD-ROM, 253 diskette, 254
    // network, 255 hard disk.
    std::uint8_t kind;
    bool operator==(const DriveLine&) const = default;
};

// The argument from is a place counted from 1, so a test can look at the end of a table alone.
std::vector<DriveLine> DriveLines(const EntryTable& table, std::size_t from) {
    std::vector<DriveLine> lines;
    for (std::size_t i = from; i <= table.count; ++i)
        lines.push_back({std::string(table.entries[i].name.View()), table.entries[i].kind});
    return lines;
}

// GoogleTest finds this by the argument's namespace and uses it in failure messages. The cast is
// needed because a std::uint8_t would print as a character.
void PrintTo(const DriveLine& line, std::ostream* os) {
    *os << line.name << "=" << int(line.kind);
}

TEST_F(MachineTest, DriveLinesFollowTheDiskettesCdRomsAndRedirectedDrives) {
    vm.AddDrive('A', DriveKind::kDiskette);
    vm.AddDrive('B', DriveKind::kDiskette);
    vm.AddDrive('E', DriveKind::kCdRom);
    vm.AddDrive('F', DriveKind::kNetwork);
    // Added after F: to show that the lines follow the drive letters and not the order in which
    // the drives were set up.
    vm.AddDrive('D');
    vm.AddDrive('G', DriveKind::kHardDisk);
    vm.SetDisketteDrives(2);
    Start();
    EntryTable table;
    AddDrives(table);
    EXPECT_EQ(DriveLines(table, 1), (std::vector<DriveLine>{{"A:", 253},
                                                            {"B:", 253},
                                                            {"C:", 255},
                                                            {"D:", 255},
                                                            {"E:", 252},
                                                            {"F:", 254},
                                                            {"G:", 255}}));
}

// Bits 6-7 of the equipment word give the diskette drives less one; bit 0 is not looked at,
// so a word that reports none counts as one drive, and B: is then only A:'s second name.
TEST(DriveList, DisketteCountComesFromBitsSixAndSeven) {
    struct Case {
        std::uint16_t equipmentWord;
        std::vector<DriveLine> expected;
    };
    const Case cases[] = {
        {0x0000, {{"A:", 253}, {"C:", 255}}},
        {0x0001, {{"A:", 253}, {"C:", 255}}},
        {0x0040, {{"A:", 253}, {"B:", 253}, {"C:", 255}}},
        {0x0041, {{"A:", 253}, {"B:", 253}, {"C:", 255}}},
    };
    for (const Case& c : cases) {
        FreshMachine vm;
        vm.AddDrive('A', DriveKind::kDiskette);
        vm.AddDrive('B', DriveKind::kDiskette);
        // Both diskette drives exist on the machine, so this word alone decides whether B: is
        // listed. For 0x0040 bits 6-7 hold 1, and 1 + 1 gives two drives; for 0x0001 they hold 0,
        // which gives one.
        vm.config.equipmentWord = c.equipmentWord;
        vm.Start();
        EntryTable table;
        AddDrives(table);
        EXPECT_EQ(DriveLines(table, 1), c.expected) << "equipment word " << c.equipmentWord;
    }
}

TEST_F(MachineTest, TheCdRomRangeIsConsultedOnlyForRedirectedDrives) {
    vm.AddDrive('D', DriveKind::kCdRom);
    vm.AddDrive('E', DriveKind::kNetwork);
    vm.AddDrive('F');  // a local disk inside the range
    vm.AddDrive('H', DriveKind::kNetwork);
    vm.SetCdRomRange(3, 3);  // D:, E:, F:
    Start();
    EntryTable table;
    AddDrives(table);
    // E: is a network drive, but its letter lies in the range, so it counts as CD-ROM. F: lies
    // there too but is local and stays a hard disk. H: is redirected outside the range and stays a
    // network drive.
    EXPECT_EQ(
        DriveLines(table, 1),
        (std::vector<DriveLine>{{"C:", 255}, {"D:", 252}, {"E:", 252}, {"F:", 255}, {"H:", 254}}));
}

TEST_F(MachineTest, NoCdRomDriveLettersMeanAnEmptyRange) {
    vm.AddDrive('A', DriveKind::kNetwork);
    vm.AddDrive('F', DriveKind::kNetwork);
    // A: has drive number 0, the very start of this range. A test of the start without the length
    // would take it for a CD-ROM drive.
    vm.SetCdRomRange(0, 0);
    Start();
    EntryTable table;
    AddDrives(table);
    EXPECT_EQ(DriveLines(table, 1),
              (std::vector<DriveLine>{{"A:", 254}, {"C:", 255}, {"F:", 254}}));
}

TEST_F(MachineTest, DrivesFillOnlyTheFreePlaces) {
    vm.AddDrive('D');
    vm.AddDrive('E');
    Start();
    EntryTable table;
    // Two places are left, 511 and 512. C: and D: take them and E: is dropped. The places below
    // were never filled, so only the last two are compared.
    table.count = kEntryCapacity - 2;
    AddDrives(table);
    EXPECT_EQ(DriveLines(table, kEntryCapacity - 1),
              (std::vector<DriveLine>{{"C:", 255}, {"D:", 255}}));
}

// --- Page rendering ---

class RenderTest : public ::testing::Test {
  protected:
    // RenderPage writes into the WindowTable that the whole program shares, so each test begins
    // with a reset state.
    void SetUp() override { ResetProgramState(); }
    std::string Item(int k) { return std::string(WindowTable[window::kBrowser].items[k].View()); }
};

// A 24-character item with the given texts at their 1-based columns, blanks elsewhere.
std::string ItemWith(std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
    // Columns count from 1 and string positions from 0, hence the minus one. A text replaces as
    // many blanks as it is long, so the item keeps its 24 characters as long as the text ends by
    // column 24; "Netzlaufwerk" at 13 just fits.
    std::string item(24, ' ');
    for (auto [column, text] : parts) item.replace(column - 1, text.size(), text);
    return item;
}

TEST_F(RenderTest, ItemsAreTwentyFourCharactersInFixedColumns) {
    EntryTable table = TableOf({
        Dir(".."),
        Dir("FOO.BAR"),
        Dir("SYSTEM"),
        File("README.TXT"),
        File("LONGNAME.EXT", 33),
        File("COMMAND"),
        {drive_kind::kCdRom, platform::DosName("E:")},
        {drive_kind::kDiskette, platform::DosName("A:")},
        {drive_kind::kNetwork, platform::DosName("N:")},
        {drive_kind::kHardDisk, platform::DosName("C:")},
    });
    RenderPage(table, 0, window::kBrowser);
    // A reference into the shared table, so the checks after the second RenderPage see the new
    // page through the same name.
    const WindowSlot& slot = WindowTable[window::kBrowser];
    ASSERT_EQ(slot.itemCount, 9);
    // The name goes to column 4 and the extension, without its dot, to column 13. ".." is not
    // split at its dots and has an icon of its own.
    const std::string expected[] = {
        ItemWith({{1, "\x1C"}, {4, ".."}, {18, "<Verz>"}}),
        ItemWith({{1, "\x7F"}, {4, "FOO"}, {13, "BAR"}, {18, "<Verz>"}}),
        ItemWith({{1, "\x7F"}, {4, "SYSTEM"}, {18, "<Verz>"}}),
        ItemWith({{1, "\xFE"}, {4, "README"}, {13, "TXT"}}),
        ItemWith({{1, "\xFE"}, {4, "LONGNAME"}, {13, "EXT"}}),
        ItemWith({{1, "\xFE"}, {4, "COMMAND"}}),
        ItemWith({{1, "\xCD  [E:]  -"}, {13, "CD-ROM"}}),
        ItemWith({{1, "\xCD  [A:]  -"}, {13, "Diskette"}}),
        ItemWith({{1, "\xCD  [N:]  -"}, {13, "Netzlaufwerk"}}),
    };
    for (int k = 1; k <= 9; ++k) {
        EXPECT_EQ(Item(k), expected[k - 1]) << "item " << k;
        // The hot letter is the icon in the first column, so typing the icon's byte chooses the
        // line.
        EXPECT_EQ(slot.hotPos[k], 1) << "item " << k;
    }
    // The offset is the number of entries skipped: with 9, entry 10 becomes item 1, and the ten
    // entries leave a page of one line.
    RenderPage(table, 9, window::kBrowser);
    ASSERT_EQ(slot.itemCount, 1);
    EXPECT_EQ(Item(1), ItemWith({{1, "\xCD  [C:]  -"}, {13, "Festplatte"}}));
    // The lines beyond the page keep what an earlier page left there.
    EXPECT_EQ(Item(2), expected[1]);
}

}  // namespace
