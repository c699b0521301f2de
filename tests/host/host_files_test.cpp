// The host's files as DOS drives, over a small real tree in a temporary directory that stands in
// as drive C:.
#include "platform/host/host_files.h"

#include <dirent.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <clocale>
#include <filesystem>
#include <map>
#include <span>

#include "host/temp_tree.h"
#include "platform/dos_path.h"
#include "platform/host/file_attributes.h"

namespace platform::host {
namespace {

// The real calls, with errors injected for chosen paths (an entry's by its path too), the listing
// order reversed or its kinds left untold (as a network file system may), names listed that are
// gone when examined, each entry's status slow to come (as over a wire), the listings and the
// entries examined counted (one at a time, and at once), time stamps aged so that a listing may be
// kept, short names (in a charset) and attributes fed as a FAT volume's for chosen directories, and
// the user's credentials set by the test.
class SeamFileSystem : public PosixFileSystem {
  public:
    std::map<std::string, int> failures;
    bool reverseListings = false;
    bool unknownKinds = false;
    bool agedStamps = false;                  // every time stamp a minute older than it is
    std::vector<std::string> vanished;        // listed, of unknown kind, but not there
    std::chrono::microseconds entryDelay{0};  // after the first quickEntries, on the clock
    std::chrono::steady_clock::time_point clock;
    int quickEntries = 0;
    int listings = 0;
    std::atomic<int> entryStatusCalls = 0;
    std::size_t askedAtOnce = 0;
    int mountFlagsAsked = 0;
    // By directory: host name and stored short name of each entry.
    std::map<std::string, std::vector<std::pair<std::string, std::string>>> storedNames;
    std::map<std::string, std::string> storedCharsets;     // by directory; UTF-8 unless given
    std::map<std::string, std::uint8_t> volumeAttributes;  // by entry path; 0 unless given
    Credentials user{54321, 54321, {}};

    int ListDirectory(const std::string& path, NameBlock& names) override {
        if (auto it = failures.find(path); it != failures.end()) return it->second;
        ++listings;
        int error = PosixFileSystem::ListDirectory(path, names);
        if (reverseListings) {
            NameBlock reversed;
            for (std::size_t i = names.Count(); i-- > 0;)
                reversed.Add(names.Name(i), names.kinds[i]);
            names = std::move(reversed);
        }
        for (const std::string& name : vanished) names.Add(name, DT_UNKNOWN);
        if (unknownKinds) std::fill(names.kinds.begin(), names.kinds.end(), DT_UNKNOWN);
        return error;
    }
    int Status(const std::string& path, struct stat& status) override {
        if (auto it = failures.find(path); it != failures.end()) return it->second;
        int error = PosixFileSystem::Status(path, status);
        if (agedStamps) {
            status.st_mtim.tv_sec -= 60;
            status.st_ctim.tv_sec -= 60;
        }
        return error;
    }
    int EntryStatus(const platform::host::OwnedFd& directory, const std::string& path,
                    std::string_view name, struct stat& status) override {
        if (++entryStatusCalls > quickEntries) clock += entryDelay;
        std::string entryPath = path + (path.back() == '/' ? "" : "/") + std::string(name);
        if (auto it = failures.find(entryPath); it != failures.end()) return it->second;
        return PosixFileSystem::EntryStatus(directory, path, name, status);
    }
    void EntryKindsAtOnce(const platform::host::OwnedFd& directory,
                          std::span<const char* const> names, std::span<int> results) override {
        askedAtOnce += names.size();
        PosixFileSystem::EntryKindsAtOnce(directory, names, results);
    }
    int StoredShortNames(const platform::host::OwnedFd& directory, const std::string& path,
                         platform::host::StoredNames& names) override {
        auto it = storedNames.find(path);
        if (it == storedNames.end())
            return PosixFileSystem::StoredShortNames(directory, path, names);
        names = {};
        for (const auto& [hostName, shortName] : it->second) names.Add(hostName, shortName);
        if (auto charset = storedCharsets.find(path); charset != storedCharsets.end())
            names.charset = charset->second;
        return 0;
    }
    int VolumeAttributes(const platform::host::OwnedFd&, const std::string& path,
                         std::string_view name, std::uint8_t& attributes) override {
        if (storedNames.count(path) == 0) return ENOTTY;
        auto it = volumeAttributes.find(path + "/" + std::string(name));
        attributes = it == volumeAttributes.end() ? 0 : it->second;
        return 0;
    }
    bool MountedReadOnly(const std::string& path) override {
        ++mountFlagsAsked;
        return PosixFileSystem::MountedReadOnly(path);
    }
    bool StoresShortNames(const std::string& path) override {
        return storedNames.count(path) != 0 || PosixFileSystem::StoresShortNames(path);
    }
    Credentials User() override { return user; }
    // Only the entries' delays pass, so that a loaded machine cannot make quick answers slow.
    std::chrono::steady_clock::time_point Now() override { return clock; }
};

class HostFilesTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The test's user is none of the files' owner or group: the others' bits decide.
        tree.File("README.TXT", "read me", 0666);
        tree.File("notes.txt", "", 0666);
        tree.File("locked.txt", "", 0644);
        tree.File(".hidden", "", 0666);
        tree.Dir("sub");
        tree.File("sub/inner.txt", "", 0666);
        tree.Dir("My Documents");
        tree.File("My Documents/Brief an Müller.txt", "", 0666);
        tree.Link("dirlink", "sub");
        tree.Link("dangling", "missing");
        tree.Link("loop1", "loop2");
        tree.Link("loop2", "loop1");
        tree.Fifo("pipe");
    }

    // C: is the tree; D: a second drive for the probes.
    std::unique_ptr<HostFiles> Open(const std::string& start = "") {
        std::vector<HostDrive> drives = {{'C', DriveKind::kHardDisk, tree.Root()},
                                         {'D', DriveKind::kNetwork, tree.Path("sub")}};
        return std::make_unique<HostFiles>(fs, drives, start.empty() ? tree.Root() : start);
    }

    // Every entry a search reports, by name, with its attribute byte.
    static std::map<std::string, int> List(HostFiles& files, std::string_view mask,
                                           std::uint8_t attributes) {
        std::map<std::string, int> found;
        SearchRec rec;
        for (std::uint16_t e = files.FindFirst(mask, attributes, rec); e == 0;
             e = files.FindNext(rec))
            found[std::string(rec.name.View())] = rec.attr;
        return found;
    }

    // The browser's search, which asks only the directory bit: each name with that bit.
    static std::map<std::string, int> DirectoryBits(HostFiles& files) {
        std::map<std::string, int> found;
        SearchRec rec;
        for (std::uint16_t e = files.FindFirst("*.*", 0x37, rec, attr::kDirectory); e == 0;
             e = files.FindNext(rec))
            found[std::string(rec.name.View())] = rec.attr & attr::kDirectory;
        return found;
    }

    static std::string CurrentDir(HostFiles& files) {
        DosPath dir;
        files.GetCurrentDir(0, dir);
        return std::string(dir.View());
    }

    TempTree tree;
    SeamFileSystem fs;
};

TEST_F(HostFilesTest, AttributesOfEveryKindOfEntry) {
    auto files = Open();
    std::map<std::string, int> expected = {
        {"README.TXT", attr::kArchive},
        {"NOTES.TXT", attr::kArchive},
        {"LOCKED.TXT", attr::kArchive | attr::kReadOnly},  // only its owner may write it
        {"HIDDEN~1", attr::kArchive | attr::kHidden},
        {"SUB", attr::kDirectory},
        {"MYDOCU~1", attr::kDirectory},
        {"DIRLINK", attr::kDirectory},
        {"PIPE", attr::kSystem},
        // No "." or ".." in a root; no dangling or looping link.
    };
    EXPECT_EQ(List(*files, "*.*", 0x37), expected);
    // The program's own search: read-only, directory and archive.
    expected.erase("HIDDEN~1");
    expected.erase("PIPE");
    EXPECT_EQ(List(*files, "*.*", 0x31), expected);
}

// A caller that reads only the directory bit gets every entry that a full search gets, with the
// same directory bits, and no entry is examined but the links, or every entry where the
// directory tells no kinds.
TEST_F(HostFilesTest, OnlyTheBitsAskedForAreExamined) {
    tree.Dir(".dotted");
    for (bool unknownKinds : {false, true}) {
        SCOPED_TRACE(unknownKinds ? "kinds untold" : "kinds told");
        fs.unknownKinds = unknownKinds;
        fs.entryStatusCalls = 0;
        fs.mountFlagsAsked = 0;
        std::map<std::string, int> found = DirectoryBits(*Open());
        // The four links; without kinds every one of the twelve entries, once. Nor are the
        // mount's flags asked.
        EXPECT_EQ(fs.entryStatusCalls, unknownKinds ? 12 : 4);
        EXPECT_EQ(fs.mountFlagsAsked, 0);
        std::map<std::string, int> expected;
        for (auto [name, attributes] : List(*Open(), "*.*", 0x37))
            expected[name] = attributes & attr::kDirectory;
        EXPECT_EQ(found, expected);
    }
}

// Where the directory tells no kinds and each entry's status is slow to come, entries are
// examined one at a time only till eight in a row were slow, the rest asked all at once: the same
// listing as with the kinds told, an entry gone meanwhile left out.
TEST_F(HostFilesTest, EntriesOfUnknownKindOnASlowFileSystemAreAskedAtOnce) {
    for (int i = 0; i < 40; ++i) tree.File("more" + std::to_string(i) + ".txt");
    tree.Dir("more dirs/one");
    const int examined = 53;  // every entry, and the one listed but gone
    // The browser's search, which asks only the directory bit: nothing but the kinds examined.
    auto kinds = [&] { return DirectoryBits(*Open()); };
    const std::map<std::string, int> told = kinds();
    fs.unknownKinds = true;
    fs.vanished = {"gone.txt"};
    fs.entryDelay = std::chrono::microseconds(100);
    fs.entryStatusCalls = 0;
    EXPECT_EQ(kinds(), told);
    EXPECT_EQ(fs.askedAtOnce, examined - 8u);
    // Those the kernel did not take are asked one by one after all.
    EXPECT_GE(fs.entryStatusCalls, 8);
    EXPECT_LE(fs.entryStatusCalls, examined);
    // Quick at first (as where the kernel still knows some entries), then slow.
    fs.quickEntries = 20;
    fs.askedAtOnce = 0;
    fs.entryStatusCalls = 0;
    EXPECT_EQ(kinds(), told);
    EXPECT_EQ(fs.askedAtOnce, examined - 24u);
    // Quick answers: one at a time, the same listing.
    fs.entryDelay = {};
    fs.askedAtOnce = 0;
    fs.entryStatusCalls = 0;
    EXPECT_EQ(kinds(), told);
    EXPECT_EQ(fs.askedAtOnce, 0u);
    EXPECT_EQ(fs.entryStatusCalls, examined);
}

// The directory just left is kept: ".." reads nothing, until the directory changes.
TEST_F(HostFilesTest, AReturnWithDotDotReadsTheParentOnlyWhenItChanged) {
    fs.agedStamps = true;
    auto files = Open();
    std::map<std::string, int> root = List(*files, "*.*", 0x31);
    ASSERT_EQ(files->ChangeDir("SUB"), 0);
    List(*files, "*.*", 0x31);
    fs.listings = 0;
    ASSERT_EQ(files->ChangeDir(".."), 0);
    EXPECT_EQ(List(*files, "*.*", 0x31), root);
    EXPECT_EQ(fs.listings, 0);

    ASSERT_EQ(files->ChangeDir("SUB"), 0);
    tree.File("new.txt", "", 0666);
    ASSERT_EQ(files->ChangeDir(".."), 0);
    EXPECT_EQ(List(*files, "*.*", 0x31).count("NEW.TXT"), 1u);
    EXPECT_EQ(fs.listings, 1);
}

TEST_F(HostFilesTest, RootPassesEveryPermissionBit) {
    fs.user = {0, 0, {}};
    auto files = Open();
    EXPECT_EQ(List(*files, "LOCKED.TXT", 0x31).at("LOCKED.TXT"), attr::kArchive);
}

TEST(CanWrite, TheBitsThatApplyToTheUser) {
    struct stat status {};
    status.st_uid = 100;
    status.st_gid = 200;
    Credentials owner{100, 1, {}}, member{7, 1, {5, 200}}, other{7, 1, {5}}, root{0, 0, {}};
    status.st_mode = S_IFREG | 0644;
    EXPECT_TRUE(platform::host::CanWrite(status, owner, false));
    EXPECT_FALSE(platform::host::CanWrite(status, member, false));
    EXPECT_FALSE(platform::host::CanWrite(status, other, false));
    EXPECT_TRUE(platform::host::CanWrite(status, root, false));
    EXPECT_FALSE(platform::host::CanWrite(status, root, true));  // read-only mount
    status.st_mode = S_IFREG | 0464;
    EXPECT_FALSE(platform::host::CanWrite(status, owner, false));  // the owner's bits decide
    EXPECT_TRUE(platform::host::CanWrite(status, member, false));
    EXPECT_FALSE(platform::host::CanWrite(status, other, false));
}

TEST_F(HostFilesTest, SubdirectoriesHaveTheDotEntries) {
    auto files = Open();
    EXPECT_EQ(files->ChangeDir("SUB"), 0);
    EXPECT_EQ(
        List(*files, "*.*", 0x31),
        (std::map<std::string, int>{
            {".", attr::kDirectory}, {"..", attr::kDirectory}, {"INNER.TXT", attr::kArchive}}));
    EXPECT_EQ(List(*files, "FOR*.*", 0x31).size(), 0u);
    SearchRec rec;
    EXPECT_EQ(files->FindFirst("FOR*.*", 0x31, rec), dos_error::kNoMoreFiles);
    EXPECT_EQ(files->FindNext(rec), dos_error::kNoMoreFiles);
}

TEST_F(HostFilesTest, TheListingOrderOfTheHostChangesNoName) {
    auto files = Open();
    std::map<std::string, int> forwards = List(*files, "*.*", 0x37);
    fs.reverseListings = true;
    auto reversed = Open();
    EXPECT_EQ(List(*reversed, "*.*", 0x37), forwards);
}

TEST_F(HostFilesTest, PathsByShortOrHostNameWithEitherSeparator) {
    auto files = Open();
    EXPECT_EQ(CurrentDir(*files), "C:\\");
    EXPECT_EQ(files->ChangeDir("my documents"), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\MYDOCU~1");
    EXPECT_EQ(files->ChangeDir("../SUB"), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\SUB");
    EXPECT_EQ(files->ChangeDir("\\"), 0);
    EXPECT_EQ(files->ChangeDir("C:/Dirlink"), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\DIRLINK");
    // ".." is textual: back in the root, not in the link's parent.
    EXPECT_EQ(files->ChangeDir(".."), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\");

    EXPECT_EQ(files->ExpandPath("my documents\\brief an m\x81ller.txt").View(),
              "C:\\MYDOCU~1\\BRIEFA~1.TXT");
    EXPECT_EQ(files->ExpandPath("sub/../nosuch/x.txt").View(), "C:\\NOSUCH\\X.TXT");
    EXPECT_EQ(files->ExpandPath("..").View(), "C:\\");
    EXPECT_EQ(files->ExpandPath("nosuch\\m\x81ll").View(), "C:\\NOSUCH\\M\x9aLL");
    EXPECT_TRUE(files->FileExists("SUB\\INNER.TXT"));
    EXPECT_TRUE(files->FileExists("/my documents/BRIEFA~1.TXT"));
    EXPECT_FALSE(files->FileExists("SUB"));
    EXPECT_FALSE(files->FileExists("NOSUCH.TXT"));
    EXPECT_FALSE(files->FileExists("DANGLING"));

    EXPECT_EQ(files->ChangeDir("MYDOCU~1"), 0);
    EXPECT_EQ(files->HostCurrentDirectory(), tree.Path("My Documents"));
    EXPECT_EQ(files->HostNameOf("BRIEFA~1.TXT"), "Brief an Müller.txt");
    EXPECT_EQ(files->HostNameOf(".."), "..");
    EXPECT_EQ(files->HostNameOf("D:"), tree.Path("sub"));
    EXPECT_EQ(files->HostNameOf("NOSUCH"), "");
}

TEST_F(HostFilesTest, EachDriveKeepsItsCurrentDirectory) {
    auto files = Open();
    EXPECT_EQ(files->ChangeDir("SUB"), 0);
    EXPECT_EQ(files->ChangeDir("D:"), 0);
    EXPECT_EQ(CurrentDir(*files), "D:\\");
    EXPECT_EQ(files->ExpandPath("C:inner.txt").View(), "C:\\SUB\\INNER.TXT");
    DosPath c;
    EXPECT_EQ(files->GetCurrentDir(3, c), 0);
    EXPECT_EQ(c.View(), "C:\\SUB");
    EXPECT_EQ(files->GetCurrentDir(5, c), dos_error::kInvalidDrive);
    EXPECT_EQ(files->ChangeDir("C:"), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\SUB");
}

TEST_F(HostFilesTest, ErrorsOfChangeDirectoryAndSearch) {
    auto files = Open();
    EXPECT_EQ(files->ChangeDir("NOSUCH"), dos_error::kPathNotFound);
    EXPECT_EQ(files->ChangeDir("README.TXT"), dos_error::kPathNotFound);
    EXPECT_EQ(files->ChangeDir("LOOP1"), dos_error::kPathNotFound);
    EXPECT_EQ(files->ChangeDir("PIPE"), dos_error::kPathNotFound);
    EXPECT_EQ(files->ChangeDir("Q:\\X"), dos_error::kInvalidDrive);
    EXPECT_EQ(files->ChangeDir("Q:"), dos_error::kInvalidDrive);
    EXPECT_EQ(CurrentDir(*files), "C:\\");
    SearchRec rec;
    EXPECT_EQ(files->FindFirst("NOSUCH\\*.*", 0x31, rec), dos_error::kPathNotFound);
    EXPECT_EQ(files->FindFirst("*.XYZ", 0x31, rec), dos_error::kNoMoreFiles);
}

TEST_F(HostFilesTest, EveryErrnoOfTheHostHasItsDosCode) {
    struct Case {
        int error;
        std::uint16_t changeDir;
        std::uint16_t search;
    };
    const Case cases[] = {
        {ENOENT, 3, 3},        {ENOTDIR, 3, 3},      {ELOOP, 3, 3},      {ENAMETOOLONG, 3, 3},
        {EACCES, 3, 5},        {EPERM, 5, 5},        {EIO, 152, 152},    {ENOMEDIUM, 152, 152},
        {ENXIO, 152, 152},     {ENODEV, 152, 152},   {ESTALE, 152, 152}, {ETIMEDOUT, 152, 152},
        {EHOSTDOWN, 152, 152}, {ENOTCONN, 152, 152},
    };
    for (const Case& c : cases) {
        fs.failures = {{tree.Path("sub"), c.error}};
        auto files = Open();
        SearchRec rec;
        EXPECT_EQ(files->ChangeDir("SUB"), c.changeDir) << "errno " << c.error;
        EXPECT_EQ(files->FindFirst("SUB\\*.*", 0x31, rec), c.search) << "errno " << c.error;
        // The drive whose root is the failing directory.
        EXPECT_EQ(files->ChangeDir("D:"), 0) << "the letter alone reads nothing";
        EXPECT_EQ(files->ChangeDir("D:\\"), c.changeDir) << "errno " << c.error;
    }
}

TEST_F(HostFilesTest, AnEntryThatCannotBeExaminedKeepsItsKindAndAGoneDriveEndsTheSearch) {
    fs.failures = {{tree.Path("notes.txt"), EACCES}, {tree.Path("sub"), EACCES}};
    auto files = Open();
    std::map<std::string, int> found = List(*files, "*.*", 0x31);
    EXPECT_EQ(found.at("NOTES.TXT"), attr::kArchive);
    EXPECT_EQ(found.at("SUB"), attr::kDirectory);  // the directory says what it is
    fs.failures = {{tree.Path("locked.txt"), EIO}};
    files = Open();
    SearchRec rec;
    EXPECT_EQ(files->FindFirst("LOCKED.TXT", 0x31, rec), dos_error::kDriveNotReady);
}

// A search examines its entries in the directory it listed, not by a path that may since lead
// elsewhere or nowhere.
TEST_F(HostFilesTest, ASearchExaminesItsEntriesInTheDirectoryItListed) {
    tree.File("sub/locked.txt", "", 0644);
    auto files = Open();
    SearchRec rec;
    ASSERT_EQ(files->FindFirst("SUB\\*.TXT", 0x31, rec), 0);
    EXPECT_EQ(rec.name.View(), "INNER.TXT");
    std::filesystem::rename(tree.Path("sub"), tree.Path("moved"));
    ASSERT_EQ(files->FindNext(rec), 0);
    EXPECT_EQ(rec.name.View(), "LOCKED.TXT");
    EXPECT_EQ(rec.attr, attr::kArchive | attr::kReadOnly);
}

// Names seen by the program keep their aliases while siblings come and go; a new name takes
// the smallest alias never given in its directory.
TEST_F(HostFilesTest, AliasesStayForTheWholeRun) {
    tree.Dir("project-a");
    tree.Dir("project-b");
    tree.File("project-b/only-in-b.txt");
    auto files = Open();
    EXPECT_EQ(List(*files, "PROJEC*.*", 0x31),
              (std::map<std::string, int>{{"PROJEC~1", attr::kDirectory},
                                          {"PROJEC~2", attr::kDirectory}}));
    tree.Dir("project-0");  // sorts before both
    EXPECT_EQ(files->ChangeDir("PROJEC~2"), 0);
    EXPECT_EQ(files->HostCurrentDirectory(), tree.Path("project-b"));
    EXPECT_EQ(files->ChangeDir("\\"), 0);
    EXPECT_EQ(List(*files, "PROJEC*.*", 0x31).size(), 3u);
    EXPECT_EQ(files->HostNameOf("PROJEC~3"), "project-0");
    // project-b goes: its alias is not given again while the program may hold it.
    std::filesystem::remove_all(tree.Path("project-b"));
    tree.Dir("project-c");
    List(*files, "PROJEC*.*", 0x31);
    EXPECT_EQ(files->HostNameOf("PROJEC~4"), "project-c");
    EXPECT_EQ(files->ExpandPath("PROJEC~2\\X.TXT").View(), "C:\\PROJEC~2\\X.TXT");
    EXPECT_EQ(files->ChangeDir("PROJEC~2"), dos_error::kPathNotFound);
    // A fresh run computes them from the names alone, as always.
    auto fresh = Open();
    EXPECT_EQ(fresh->HostNameOf("PROJEC~1"), "project-0");
}

// The exact name, case included, wins over its case twins; then the short name.
TEST_F(HostFilesTest, TheExactNameWinsOverItsCaseTwins) {
    tree.Dir("Foo Bar");
    tree.Dir("foo bar");
    tree.File("README.txt", "upper");
    tree.File("readme.txt", "lower");
    auto files = Open();
    EXPECT_EQ(files->ChangeDir("foo bar"), 0);
    EXPECT_EQ(files->HostCurrentDirectory(), tree.Path("foo bar"));
    EXPECT_EQ(files->ChangeDir("../Foo Bar"), 0);
    EXPECT_EQ(files->HostCurrentDirectory(), tree.Path("Foo Bar"));
    std::string host;
    EXPECT_EQ(files->HostPathOf("\\readme.txt", host), 0);
    EXPECT_EQ(host, tree.Path("readme.txt"));
    EXPECT_EQ(files->HostPathOf("\\README.txt", host), 0);
    EXPECT_EQ(host, tree.Path("README.txt"));
    // README.TXT of the tree keeps itself.
    EXPECT_EQ(files->ExpandPath("\\readme.txt").View(), "C:\\README~2.TXT");
}

// The start directory's DOS form reads no directory where each level is an 8.3 name without a
// case twin that would take its alias first; a twin there, or a longer name, has its directory
// read, and the alias is the listing's.
TEST_F(HostFilesTest, TheStartDirectoryIsFoundWithoutListingsWhereNoTwinDecides) {
    struct StartCase {
        const char* start;
        const char* sibling;  // beside it in "sub", or null
        const char* dos;
        int listings;
    };
    for (const StartCase& c : std::initializer_list<StartCase>{
             {"deep", nullptr, "C:\\SUB\\DEEP", 0},
             {"deep", "DEEP", "C:\\SUB\\DEEP~1", 1},
             {"deep", "Deep", "C:\\SUB\\DEEP~1", 1},
             {"Deep", "deep", "C:\\SUB\\DEEP", 0},  // the twin sorts after it
             {"deep", "dee p", "C:\\SUB\\DEEP", 0}}) {
        SCOPED_TRACE(std::string(c.start) + " beside " + (c.sibling ? c.sibling : "nothing"));
        TempTree fresh;
        fresh.Dir("sub");
        fresh.Dir(std::string("sub/") + c.start);
        if (c.sibling) fresh.Dir(std::string("sub/") + c.sibling);
        std::vector<HostDrive> drives = {{'C', DriveKind::kHardDisk, fresh.Root()}};
        fs.listings = 0;
        HostFiles files(fs, drives, fresh.Path(std::string("sub/") + c.start));
        EXPECT_EQ(CurrentDir(files), c.dos);
        EXPECT_EQ(fs.listings, c.listings);
    }
    // A longer name's alias depends on its siblings: its directory is read.
    fs.listings = 0;
    auto files = Open(tree.Path("My Documents"));
    EXPECT_EQ(CurrentDir(*files), "C:\\MYDOCU~1");
    EXPECT_EQ(fs.listings, 1);
}

// On a FAT volume the listing, the paths and the alias memory go by the names the volume stores;
// a directory that does not tell them (as none here does) gets generated ones.
TEST_F(HostFilesTest, AFatVolumesStoredShortNamesAreTheAliases) {
    for (std::string dir : {"stick", "plain"}) {
        tree.Dir(dir);
        for (const char* name : {"Report_April.pdf", "Report_August.pdf", "Report_February.pdf",
                                 "con.txt", "Con notes.txt"})
            tree.File(dir + "/" + name, "", 0666);
    }
    fs.storedNames[tree.Path("stick")] = {{"Report_February.pdf", "REPORT~1.PDF"},
                                          {"Report_August.pdf", "REPORT~3.PDF"},
                                          {"Report_April.pdf", "REPORT~2.PDF"},
                                          {"con.txt", "CON.TXT"},
                                          {"Con notes.txt", "CON~1.TXT"}};
    auto files = Open();
    std::map<std::string, int> expected = {
        {".", attr::kDirectory},          {"..", attr::kDirectory},
        {"REPORT~1.PDF", attr::kArchive}, {"REPORT~2.PDF", attr::kArchive},
        {"REPORT~3.PDF", attr::kArchive}, {"CON~1.TXT", attr::kArchive},
        {"CON~2.TXT", attr::kArchive},
    };
    EXPECT_EQ(List(*files, "\\stick\\*.*", 0x31), expected);
    std::string host;
    EXPECT_EQ(files->HostPathOf("C:\\STICK\\REPORT~3.PDF", host), 0);
    EXPECT_EQ(host, tree.Path("stick/Report_August.pdf"));
    EXPECT_EQ(files->ExpandPath("/stick/Report_August.pdf").View(), "C:\\STICK\\REPORT~3.PDF");
    EXPECT_EQ(files->ExpandPath("\\stick\\con.txt").View(), "C:\\STICK\\CON~2.TXT");
    EXPECT_EQ(files->HostPathOf("\\plain\\REPORT~3.PDF", host), 0);
    EXPECT_EQ(host, tree.Path("plain/Report_February.pdf"));

    // April goes and June comes; the volume gives June the name it freed, which the program may
    // still hold as April's.
    std::filesystem::remove(tree.Path("stick/Report_April.pdf"));
    tree.File("stick/Report_June.pdf", "", 0666);
    fs.storedNames[tree.Path("stick")][2] = {"Report_June.pdf", "REPORT~2.PDF"};
    expected.erase("REPORT~2.PDF");
    expected["REPORT~4.PDF"] = attr::kArchive;
    EXPECT_EQ(List(*files, "\\stick\\*.*", 0x31), expected);
    EXPECT_EQ(files->ChangeDir("\\stick"), 0);
    EXPECT_EQ(files->HostNameOf("REPORT~4.PDF"), "Report_June.pdf");
    EXPECT_EQ(files->HostNameOf("REPORT~2.PDF"), "Report_April.pdf");
}

// A FAT volume's driver reports the stored names in the mount's charset, and its hidden and system
// attributes are the volume's: a dot means nothing there.
TEST_F(HostFilesTest, AFatVolumesCharsetAndAttributesAreItsOwn) {
    tree.Dir("stick");
    for (const char* name : {"M\xC3\xBCll.txt", "hidden.txt", "system.txt", ".profile.bak"})
        tree.File(std::string("stick/") + name, "", 0666);
    tree.Dir("stick/Hidden Dir");
    // (A name in Latin-1 that the host name would not give.)
    fs.storedNames[tree.Path("stick")] = {{"M\xC3\xBCll.txt", "M\xDCLL~2.TXT"},
                                          {"hidden.txt", "HIDDEN.TXT"},
                                          {"system.txt", "SYSTEM.TXT"},
                                          {".profile.bak", "PROFIL~1.BAK"},
                                          {"Hidden Dir", "HIDDEN~1"}};
    fs.storedCharsets[tree.Path("stick")] = "ISO-8859-1";
    fs.volumeAttributes[tree.Path("stick/hidden.txt")] = attr::kHidden | attr::kArchive;
    fs.volumeAttributes[tree.Path("stick/system.txt")] = attr::kSystem | attr::kArchive;
    fs.volumeAttributes[tree.Path("stick/Hidden Dir")] = attr::kHidden | attr::kDirectory;
    auto files = Open();
    const std::map<std::string, int> browsed = {
        {".", attr::kDirectory},
        {"..", attr::kDirectory},
        {"M\x9ALL~2.TXT", attr::kArchive},
        {"PROFIL~1.BAK", attr::kArchive},
    };
    EXPECT_EQ(List(*files, "\\stick\\*.*", 0x31), browsed);
    std::map<std::string, int> every = browsed;
    every["HIDDEN.TXT"] = attr::kHidden | attr::kArchive;
    every["SYSTEM.TXT"] = attr::kSystem | attr::kArchive;
    every["HIDDEN~1"] = attr::kHidden | attr::kDirectory;
    EXPECT_EQ(List(*files, "\\stick\\*.*", 0x37), every);
}

// Listings read every host name as UTF-8, so a name made for a new file is UTF-8 too, even under a
// locale that is not.
TEST_F(HostFilesTest, ANewFilesNameIsUtf8WhateverTheLocale) {
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    std::setlocale(LC_CTYPE, "C");
    auto files = Open();
    std::string host;
    EXPECT_EQ(files->HostPathOf("\\\x9A"
                                "BER.TXT",
                                host),
              dos_error::kFileNotFound);
    std::setlocale(LC_CTYPE, saved.c_str());
    EXPECT_EQ(host, tree.Path("\xC3\x9C"
                              "BER.TXT"));
    tree.File(
        "\xC3\x9C"
        "BER.TXT",
        "");
    EXPECT_EQ(List(*Open(), "*.TXT", 0)
                  .count("\x9A"
                         "BER.TXT"),
              1u);
}

// Directories of a name long enough that each adds "\DIRECT~1" (9 characters) to the DOS path.
std::string DeepTree(const TempTree& tree, int levels) {
    std::string relative;
    for (int i = 0; i < levels; ++i) relative += (i ? "/" : "") + std::string("directory level");
    tree.Dir(relative);
    return relative;
}

// A typed path reaches the path split in DOS form: "~" as the home directory, a last component
// of any length by its host name.
TEST_F(HostFilesTest, TypedPathsInTheFormThePathSplitTakes) {
    tree.Dir("home/user");
    tree.File("home/user/Holiday Photos.jpeg");
    tree.File("long file name.text");
    tree.File("readme.txt");
    tree.File("README.txt");
    std::vector<HostDrive> drives = {{'C', DriveKind::kHardDisk, tree.Root()}};
    HostFiles files(fs, drives, tree.Root(), tree.Path("home/user"));
    const std::pair<const char*, const char*> cases[] = {
        {"long file name.text", "LONGFI~1.TEX"},
        {"/long file name.text", "/LONGFI~1.TEX"},
        {"C:\\my documents\\Brief an M\x81ller.txt", "C:\\my documents\\BRIEFA~1.TXT"},
        {"readme.txt", "README~2.TXT"},
        {"README.txt", "README~1.TXT"},
        {"~", "C:\\HOME\\USER"},
        {"~/", "C:\\HOME\\USER/"},
        {"~/holiday photos.jpeg", "C:\\HOME\\USER/HOLIDA~1.JPE"},
        {"~\\*.jpeg", "C:\\HOME\\USER\\*.jpeg"},
        // Masks, names that are not there and other uses of "~" stay as typed.
        {"*.text", "*.text"},
        {"long*", "long*"},
        {"no such name.text", "no such name.text"},
        {"~user", "~user"},
        {"sub/..", "sub/.."},
        {"", ""},
    };
    for (auto [typed, form] : cases) EXPECT_EQ(files.TypedPath(typed).View(), form) << typed;
    // A directory too long for the split goes in its DOS form.
    std::string deep = "/" + DeepTree(tree, 6) + "/*.txt";
    ASSERT_GT(deep.size(), 67u);
    EXPECT_EQ(files.TypedPath(deep).View(),
              "C:\\DIRECT~1\\DIRECT~1\\DIRECT~1\\DIRECT~1\\DIRECT~1\\DIRECT~1\\*.txt");
    // One that has no DOS form within a DOS path's length stays too long, and the split says so
    // rather than hand on the ancestor it would cut it to.
    std::string six;
    for (int i = 0; i < 6; ++i) six += "/directory level";
    tree.Dir("home/user" + six + "/gggg");
    const std::string tooDeep = "~" + six + "/gggg/*.*";  // C:\HOME\USER, 54, \GGGG: 71
    DosPath dir;
    CountedText<8> name;
    CountedText<4> ext;
    EXPECT_FALSE(platform::SplitPath(files.TypedPath(tooDeep).View(), dir, name, ext));
    EXPECT_TRUE(platform::SplitPath(files.TypedPath(deep).View(), dir, name, ext));
    // A home whose DOS form is too long is not found by "~" or "~/", neither taken for a mask
    // nor for the entry "~" of the current directory.
    tree.Dir("~");
    HostFiles deepHome(fs, drives, tree.Root(), tree.Path("home/user" + six + "/gggg"));
    for (const char* typed : {"~", "~/"}) {
        SCOPED_TRACE(typed);
        const bool split = platform::SplitPath(deepHome.TypedPath(typed).View(), dir, name, ext);
        EXPECT_TRUE(name.Empty());
        if (split) {
            EXPECT_EQ(deepHome.ChangeDir(dir.View()), dos_error::kPathNotFound);
        }
    }
    // Without a home directory "~" is a name like any other.
    HostFiles homeless(fs, drives, tree.Root());
    EXPECT_EQ(homeless.TypedPath("~/x").View(), "~/x");
}

// In a directory of more than 512 names, the directories come first, so the list that stops at
// 512 entries still shows every subdirectory.
TEST_F(HostFilesTest, TheSearchReportsTheDirectoriesFirst) {
    tree.Dir("big");
    for (int i = 0; i < 600; ++i) tree.File("big/file" + std::to_string(1000 + i) + ".txt");
    tree.Dir("big/zz last");
    tree.Dir("big/aa first");
    tree.Link("big/zz link", "zz last");
    tree.Link("big/a file link", "file1000.txt");
    auto files = Open();
    ASSERT_EQ(files->ChangeDir("BIG"), 0);
    SearchRec rec;
    std::vector<std::string> names;
    for (std::uint16_t e = files->FindFirst("*.*", 0x31, rec); e == 0 && names.size() < 512;
         e = files->FindNext(rec))
        names.push_back(std::string(rec.name.View()));
    ASSERT_GE(names.size(), 6u);
    EXPECT_EQ(
        std::vector<std::string>(names.begin(), names.begin() + 6),
        (std::vector<std::string>{".", "..", "AAFIRS~1", "ZZLAST~1", "ZZLINK~1", "AFILEL~1"}));
}

std::string Names(const std::map<std::string, int>& found) {
    std::string text;
    for (const auto& [name, attributes] : found)
        text += name + "=" + std::to_string(attributes) + " ";
    return text;
}

// Started below a directory that can be passed through but not read (mode 711), the program
// still knows where it is and can list and return to it.
TEST_F(HostFilesTest, ATraverseOnlyParentStillLeadsToTheStartDirectory) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    tree.Dir("trav/inner");
    tree.Dir("trav/Other Dir");
    tree.File("trav/inner/data.txt", "", 0666);
    chmod(tree.Root().c_str(), 0755);
    chmod(tree.Path("trav").c_str(), 0711);
    std::string seen = AsNobody([&] {
        PosixFileSystem real;
        HostFiles files(real, {{'C', DriveKind::kHardDisk, tree.Root()}}, tree.Path("trav/inner"));
        std::string home = CurrentDir(files);
        std::string text = home + " | " + Names(List(files, "*.*", 0x31)) + "| ";
        text += std::to_string(files.ChangeDir(home)) + " ";
        // A sibling by its host name, its alias from that name alone.
        text += std::to_string(files.ChangeDir("..\\Other Dir")) + " ";
        text += CurrentDir(files) + " ";
        text += files.HostCurrentDirectory() + " ";
        // The unreadable directory itself cannot be listed, so it cannot be entered.
        text += std::to_string(files.ChangeDir("\\TRAV"));
        return text;
    });
    EXPECT_EQ(seen, "C:\\TRAV\\INNER | .=16 ..=16 DATA.TXT=32 | 0 0 C:\\TRAV\\OTHERD~1 " +
                        tree.Path("trav/Other Dir") + " 3");
}

// Another user's directory that may be read but not searched (mode 744): its entries cannot be
// examined, so they are listed by the kind the directory reports.
TEST_F(HostFilesTest, AReadableButUnsearchableDirectoryListsItsEntriesByKind) {
    if (geteuid() != 0) GTEST_SKIP() << "needs root to become another user";
    tree.Dir("shown/sub dir");
    tree.File("shown/a.txt");
    tree.Link("shown/link", "a.txt");
    chmod(tree.Root().c_str(), 0755);
    chmod(tree.Path("shown").c_str(), 0744);
    std::string seen = AsNobody([&] {
        PosixFileSystem real;
        HostFiles files(real, {{'C', DriveKind::kHardDisk, tree.Root()}}, tree.Root());
        return Names(List(files, "SHOWN\\*.*", 0x31));
    });
    EXPECT_EQ(seen, ".=16 ..=16 A.TXT=32 LINK=32 SUBDIR~1=16 ");
}

TEST_F(HostFilesTest, ADosPathHoldsAtMost67Characters) {
    std::string deep = DeepTree(tree, 8);
    auto files = Open();
    // Seven levels take 3 + 7 * 9 - 1 = 65 characters; the eighth would make 74.
    std::string seven = "C:";
    for (int i = 0; i < 7; ++i) seven += "\\DIRECT~1";
    EXPECT_EQ(files->ChangeDir(seven), 0);
    EXPECT_EQ(CurrentDir(*files), seven);
    EXPECT_EQ(files->ChangeDir("DIRECT~1"), dos_error::kPathNotFound);
    EXPECT_EQ(CurrentDir(*files), seven);
    // The expansion holds a file's path, longer than a directory's; the browser tells them apart.
    EXPECT_EQ(files->ExpandPath("directory level").View(), seven + "\\DIRECT~1");
    SearchRec rec;
    EXPECT_EQ(files->FindFirst("DIRECT~1\\*.*", 0x31, rec), dos_error::kPathNotFound);
    // The host name is longer than the short one: what counts is the DOS form.
    EXPECT_EQ(files->ChangeDir("\\directory level\\directory level"), 0);
    EXPECT_EQ(CurrentDir(*files), "C:\\DIRECT~1\\DIRECT~1");
}

TEST_F(HostFilesTest, TheStartDirectoryIsTheDeepestThatFits) {
    std::string deep = DeepTree(tree, 10);
    auto files = Open(tree.Path(deep));
    std::string seven = "C:";
    std::string hostSeven = tree.Root();
    for (int i = 0; i < 7; ++i) {
        seven += "\\DIRECT~1";
        hostSeven += "/directory level";
    }
    EXPECT_EQ(CurrentDir(*files), seven);
    EXPECT_EQ(files->HostCurrentDirectory(), hostSeven);

    auto inDocuments = Open(tree.Path("My Documents/"));
    EXPECT_EQ(CurrentDir(*inDocuments), "C:\\MYDOCU~1");
    // D:'s mount point is the longest prefix of its own directory.
    auto inSub = Open(tree.Path("sub"));
    EXPECT_EQ(CurrentDir(*inSub), "D:\\");
    // A start outside every drive falls back to C:'s root.
    auto outside = Open("/");
    EXPECT_EQ(CurrentDir(*outside), "C:\\");
}

TEST_F(HostFilesTest, HostPathsInDosForm) {
    auto files = Open();
    EXPECT_EQ(files->DosPathOf(tree.Path("My Documents")).View(), "C:\\MYDOCU~1");
    EXPECT_EQ(files->DosPathOf(tree.Path("sub")).View(), "D:\\");  // the longest mount point
    EXPECT_EQ(files->DosPathOf(tree.Path("sub//../My Documents/")).View(), "C:\\MYDOCU~1");
    EXPECT_EQ(files->DosPathOf(tree.Path("nosuch")).View(), "");
    std::string list = tree.Path("My Documents") + ":relative:" + tree.Path("nosuch") +
                       "::" + tree.Root() + ":" + tree.Path("My Documents");
    EXPECT_EQ(files->DosSearchList(list).View(), "C:\\MYDOCU~1;C:\\");
}

TEST_F(HostFilesTest, DriveProbes) {
    std::vector<HostDrive> drives = {
        {'A', DriveKind::kDiskette, tree.Root()},      {'C', DriveKind::kHardDisk, tree.Root()},
        {'D', DriveKind::kRemovableDisk, tree.Root()}, {'E', DriveKind::kCdRom, tree.Root()},
        {'F', DriveKind::kCdRom, tree.Root()},         {'G', DriveKind::kNetwork, tree.Root()}};
    HostFiles files(fs, drives, tree.Root());
    EXPECT_EQ(files.EquipmentWord(), 0x0001);  // one diskette drive
    std::uint16_t attributes = 0;
    ASSERT_TRUE(files.DriveDeviceAttributes(1, attributes));
    EXPECT_TRUE(attributes & 0x0800);
    EXPECT_FALSE(files.DriveDeviceAttributes(2, attributes));
    ASSERT_TRUE(files.DriveDeviceAttributes(4, attributes));
    EXPECT_TRUE(attributes & 0x0800);
    ASSERT_TRUE(files.DriveDeviceAttributes(5, attributes));
    EXPECT_FALSE(attributes & 0x0800);
    ASSERT_TRUE(files.DriveDeviceAttributes(7, attributes));
    EXPECT_FALSE(attributes & 0x0800);
    EXPECT_FALSE(files.DriveDeviceAttributes(27, attributes));
    std::uint16_t count = 0, first = 0;
    files.CdRomDrives(count, first);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(first, 4);  // E:

    std::vector<HostDrive> two = {{'A', DriveKind::kDiskette, tree.Root()},
                                  {'B', DriveKind::kDiskette, tree.Root()},
                                  {'C', DriveKind::kHardDisk, tree.Root()}};
    EXPECT_EQ(HostFiles(fs, two, tree.Root()).EquipmentWord(), 0x0041);
    EXPECT_EQ(
        HostFiles(fs, {{'C', DriveKind::kHardDisk, tree.Root()}}, tree.Root()).EquipmentWord(), 0);
}

}  // namespace
}  // namespace platform::host
