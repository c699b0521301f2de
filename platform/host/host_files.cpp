#include "platform/host/host_files.h"

#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>

#include "platform/dos_path.h"
#include "platform/host/file_attributes.h"
#include "platform/host/host_io.h"
#include "platform/host/host_path_text.h"
#include "platform/search_list.h"
#include "platform/text_codec.h"

namespace platform::host {

namespace {

// Errors that mean the medium or the connection behind a drive is not there.
constexpr std::array<int, 8> kNotReadyErrors = {EIO,    ENOMEDIUM, ENXIO,     ENODEV,
                                                ESTALE, ETIMEDOUT, EHOSTDOWN, ENOTCONN};
constexpr std::array<int, 4> kPathNotFoundErrors = {ENOENT, ENOTDIR, ELOOP, ENAMETOOLONG};
constexpr std::uint16_t kLocalDriveAttributes = 0x0800;   // removable-media calls supported
constexpr std::uint16_t kRemoteDriveAttributes = 0x1000;  // redirected

template <std::size_t N>
bool Contains(const std::array<int, N>& list, int value) {
    return std::find(list.begin(), list.end(), value) != list.end();
}

// The DOS error of a failed host call. A directory that cannot be entered is one that is not
// found, as DOS knows no permissions on directories.
std::uint16_t DosErrorOf(int error, bool changingDirectory) {
    if (Contains(kPathNotFoundErrors, error)) return dos_error::kPathNotFound;
    if (Contains(kNotReadyErrors, error)) return dos_error::kDriveNotReady;
    if (error == EACCES && changingDirectory) return dos_error::kPathNotFound;
    return dos_error::kAccessDenied;
}

std::string HostCwd() {
    return WorkingDirectory().value_or("/");
}

// The real calls hold no state; one instance serves every HostFiles.
FileSystem& SystemFileSystem() {
    static PosixFileSystem fileSystem;
    return fileSystem;
}

// The attributes of an entry by its kind, for what is not or cannot be examined: the user's
// right to write is not known, so a file is not marked read-only.
std::uint8_t KindAttributes(std::string_view hostName, std::uint8_t kind) {
    std::uint8_t attributes = kind == DT_DIR ? attr::kDirectory
                              : kind == DT_REG || kind == DT_LNK || kind == DT_UNKNOWN
                                  ? attr::kArchive
                                  : attr::kSystem;
    if (!hostName.empty() && hostName[0] == '.') attributes |= attr::kHidden;
    return attributes;
}

// $HOME, else the home directory of the user's entry.
std::string HostHome() {
    if (const char* home = std::getenv("HOME"); home && *home == '/') return home;
    const passwd* entry = getpwuid(getuid());
    return entry && entry->pw_dir ? std::string(entry->pw_dir) : std::string();
}

// The alias of a name from its own name alone, as in a directory that cannot be read: its
// siblings are not known, only the aliases given there before.
DosName AliasAlone(const GivenAliases& given, const std::string& hostName) {
    if (const DosName* alias = given.AliasOf(hostName)) return *alias;
    NameBlock alone;
    alone.Add(hostName, DT_UNKNOWN);
    return ShortNameAssigner(alone, &given).Alias(0);
}

}  // namespace

HostFiles::HostFiles()
    : HostFiles(SystemFileSystem(),
                BuildDriveTable(ParseMountInfo(ReadMountInfo()), SystemMountProbes()), HostCwd(),
                HostHome()) {
    WatchMounts(SystemMountSource(), SystemMountProbes());
}

HostFiles::HostFiles(FileSystem& fileSystem, std::vector<HostDrive> drives,
                     const std::string& startDirectory, std::string homeDirectory)
    : fileSystem_(fileSystem),
      cache_(fileSystem),
      homeDirectory_(std::move(homeDirectory)),
      user_(fileSystem.User()) {
    for (const HostDrive& d : drives) {
        Drive drive{d, DosPath()};
        drive.currentDir.Append(static_cast<std::uint8_t>(d.letter)).Append(":\\");
        drives_.push_back(drive);
    }
    // The host's directory in DOS form, or the deepest of its ancestors that has one.
    std::vector<std::string> parts = NormalComponents(startDirectory);
    for (;;) {
        std::string path = "/";
        for (const std::string& part : parts) path = Joined(path, part);
        DosPath dos = DosPathOf(path);
        if (!dos.Empty()) {
            currentDrive_ = static_cast<char>(dos[0]);
            DriveOf(currentDrive_)->currentDir = dos;
            break;
        }
        if (parts.empty()) break;
        parts.pop_back();
    }
}

HostFiles::~HostFiles() = default;

void HostFiles::WatchMounts(std::unique_ptr<MountSource> source, MountProbes probes) {
    mountSource_ = std::move(source);
    mountProbes_ = std::move(probes);
}

void HostFiles::RefreshDrives() {
    if (!mountSource_ || !mountSource_->Changed()) return;
    std::vector<HostDrive> now =
        BuildDriveTable(ParseMountInfo(mountSource_->Read()), mountProbes_);
    // The current drive stays, so that the program's own paths on it keep their drive.
    const Drive* current = DriveOf(currentDrive_);
    if (current && std::none_of(now.begin(), now.end(), [&](const HostDrive& d) {
            return d.mountPoint == current->host.mountPoint;
        }))
        now.push_back(current->host);
    std::vector<HostDrive> before;
    for (const Drive& d : drives_) before.push_back(d.host);
    std::vector<HostDrive> table = KeepLetters(before, now);
    std::vector<Drive> drives;
    for (const HostDrive& d : table) {
        Drive drive{d, DosPath()};
        drive.currentDir.Append(static_cast<std::uint8_t>(d.letter)).Append(":\\");
        if (const Drive* old = DriveOf(d.letter); old && old->host.mountPoint == d.mountPoint)
            drive.currentDir = old->currentDir;
        drives.push_back(drive);
    }
    drives_ = std::move(drives);
}

HostFiles::Drive* HostFiles::DriveOf(char letter) {
    for (Drive& d : drives_)
        if (d.host.letter == letter) return &d;
    return nullptr;
}

int HostFiles::Listing(const std::string& hostPath,
                       std::shared_ptr<const DirectoryListing>& listing) {
    auto it = given_.find(hostPath);
    return cache_.Get(hostPath, it == given_.end() ? nullptr : &it->second, listing);
}

int HostFiles::LookUp(const std::string& hostDir, std::string_view component, std::string& hostName,
                      DosName& alias) {
    GivenAliases& given = given_[hostDir];
    // A path the program holds names its entries by the aliases it was given.
    if (std::string_view name = given.HostNameOf(component); !name.empty()) {
        hostName = name;
        alias = DosName(component);
        return 0;
    }
    std::shared_ptr<const DirectoryListing> listing;
    int error = Listing(hostDir, listing);
    if (error == EACCES) {
        // Passed through but not read: the component can only be a host name, in UTF-8 as
        // every listing reads them, whatever the locale.
        hostName = Cp437ToUtf8(component);
        return AliasUnlisted(given, hostDir, hostName, alias);
    }
    if (error != 0) return error;
    return GiveListed(given, listing->Find(component), hostName, alias);
}

// In a directory that can be passed through but not read, an entry that exists gets the alias
// of its own name alone, given now.
int HostFiles::AliasUnlisted(GivenAliases& given, const std::string& hostDir,
                             const std::string& hostName, DosName& alias) {
    struct stat status {};
    if (int missing = fileSystem_.Status(Joined(hostDir, hostName), status); missing != 0)
        return missing;
    alias = AliasAlone(given, hostName);
    if (alias.Empty()) return ENOENT;
    given.Give(hostName, alias);
    return 0;
}

// The entry found in a listing, with the alias it has there, which is given now.
int HostFiles::GiveListed(GivenAliases& given, const std::optional<ListedEntry>& entry,
                          std::string& hostName, DosName& alias) {
    if (!entry) return ENOENT;
    hostName = entry->hostName;
    alias = entry->alias;
    if (alias.Empty()) return ENOENT;
    given.Give(hostName, alias);
    return 0;
}

// An 8.3 name asks of its directory only whether a case twin that would take its alias first is
// there: a few lookups instead of a listing, which in a big directory costs far more.
bool HostFiles::AliasByLookUps(const GivenAliases& given, const std::string& hostDir,
                               const std::string& hostName, DosName& alias) {
    std::vector<std::string> rivals;
    if (!OwnShortName(hostName, alias, rivals) || !given.HostNameOf(alias.View()).empty() ||
        fileSystem_.StoresShortNames(hostDir))
        return false;
    struct stat own {};
    if (fileSystem_.LinkStatus(Joined(hostDir, hostName), own) != 0) return false;
    for (const std::string& rival : rivals) {
        // A file system that ignores case finds the name itself.
        struct stat twin {};
        int error = fileSystem_.LinkStatus(Joined(hostDir, rival), twin);
        bool itself = error == 0 && twin.st_dev == own.st_dev && twin.st_ino == own.st_ino;
        if (error != ENOENT && !itself) return false;
    }
    return true;
}

int HostFiles::AliasOf(const std::string& hostDir, std::string& hostName, DosName& alias) {
    GivenAliases& given = given_[hostDir];
    if (const DosName* known = given.AliasOf(hostName)) {
        alias = *known;
        return 0;
    }
    if (AliasByLookUps(given, hostDir, hostName, alias)) {
        given.Give(hostName, alias);
        return 0;
    }
    std::shared_ptr<const DirectoryListing> listing;
    int error = Listing(hostDir, listing);
    if (error == EACCES) return AliasUnlisted(given, hostDir, hostName, alias);
    if (error != 0) return error;
    std::optional<ListedEntry> entry = listing->FindHostName(hostName);
    // FAT finds a name in any case, or by its short name (a working directory entered so keeps
    // that text): the entry it finds is the one the listing names.
    std::string cp437;
    if (!entry && listing->OnFatVolume() && NameToCp437(hostName, cp437))
        entry = listing->Find(cp437);
    return GiveListed(given, entry, hostName, alias);
}

HostFiles::Walk HostFiles::Resolve(std::string_view dosPath) {
    Walk walk;
    char letter = dosPath.size() >= 2 && dosPath[1] == ':' ? UpperAscii(dosPath[0]) : currentDrive_;
    walk.drive = DriveOf(letter);
    if (walk.drive == nullptr) return walk;
    walk.host = walk.drive->host.mountPoint;
    walk.dos = std::string(1, letter) + ":";
    // The typed letter case is kept: an exact host name goes before its case twins.
    CountedText<255> text;
    if (!ResolvePathText(walk.drive->currentDir.View(), dosPath, text, true)) {
        walk.error = ENAMETOOLONG;
        return walk;
    }
    std::vector<std::string> parts = Components(text.View().substr(2), true);
    std::string hostName;
    DosName alias;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        if (int error = LookUp(walk.host, parts[i], hostName, alias); error != 0) {
            walk.error = error;
            for (std::size_t k = i; k < parts.size(); ++k) {
                for (char& c : parts[k]) c = UpperNameChar(c);
                walk.rest.push_back(std::move(parts[k]));
            }
            break;
        }
        walk.host = Joined(walk.host, hostName);
        walk.dos += '\\';
        walk.dos += alias.View();
        ++walk.depth;
    }
    if (walk.depth == 0) walk.dos += '\\';
    return walk;
}

void HostFiles::ReleaseListings() {
    for (Search& search : searches_) search.listing.reset();
}

bool HostFiles::SameDirectory(const std::string& a, const std::string& b) {
    struct stat sa {
    }, sb{};
    return fileSystem_.Status(a, sa) == 0 && fileSystem_.Status(b, sb) == 0 &&
           sa.st_dev == sb.st_dev && sa.st_ino == sb.st_ino;
}

std::uint16_t HostFiles::GetCurrentDir(std::uint8_t drive, DosPath& path) {
    char letter = drive == 0 ? currentDrive_ : static_cast<char>('A' + drive - 1);
    const Drive* d = drive <= 26 ? DriveOf(letter) : nullptr;
    if (d == nullptr) return dos_error::kInvalidDrive;
    path = d->currentDir;
    return 0;
}

std::uint16_t HostFiles::ChangeDir(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        char letter = UpperAscii(path[0]);
        if (DriveOf(letter) == nullptr) return dos_error::kInvalidDrive;
        currentDrive_ = letter;
        // The letter alone selects the drive without reading it.
        if (path.size() == 2) return 0;
    }
    Walk walk = Resolve(path);
    if (walk.drive == nullptr) return dos_error::kInvalidDrive;
    if (walk.error != 0) return DosErrorOf(walk.error, true);
    // The directory must be one that can be listed; reading it now also serves the search that
    // follows. The searches before let their listings go first.
    ReleaseListings();
    std::shared_ptr<const DirectoryListing> listing;
    if (int error = Listing(walk.host, listing); error != 0) return DosErrorOf(error, true);
    if (walk.dos.size() > DosPath::Capacity()) return dos_error::kPathNotFound;
    walk.drive->currentDir = DosPath(walk.dos);
    return 0;
}

std::uint16_t HostFiles::FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
                                   std::uint8_t reported) {
    RefreshDrives();
    std::size_t dirEnd = mask.find_last_of("\\/:");
    dirEnd = dirEnd == std::string_view::npos ? 0 : dirEnd + 1;
    Walk walk = Resolve(mask.substr(0, dirEnd));
    if (walk.drive == nullptr) return dos_error::kPathNotFound;
    if (walk.error != 0) return DosErrorOf(walk.error, false);
    if (walk.dos.size() > DosPath::Capacity()) return dos_error::kPathNotFound;
    // A listing lives while its directory is searched: the older searches let theirs go.
    ReleaseListings();
    Search search;
    if (int error = Listing(walk.host, search.listing); error != 0) return DosErrorOf(error, false);
    search.handle = nextHandle_++;
    search.hostDir = walk.host;
    search.given = &given_[walk.host];
    search.pattern = std::string(mask.substr(dirEnd));
    search.attributes = attributes;
    search.reported = reported;
    search.root = walk.depth == 0;
    // Over a network the mount's flags are a round trip: asked only for a caller that reads them.
    search.readOnlyMount =
        (reported & attr::kReadOnly) != 0 && fileSystem_.MountedReadOnly(walk.host);
    rec.handle = search.handle;
    rec.position = 0;
    searches_[search.handle % kSearchSlots] = std::move(search);
    return FindNext(rec);
}

std::uint16_t HostFiles::FindNext(SearchRec& rec) {
    Search& search = searches_[rec.handle % kSearchSlots];
    if (search.handle != rec.handle) return dos_error::kNoMoreFiles;
    if (!search.listing && Listing(search.hostDir, search.listing) != 0)
        return dos_error::kNoMoreFiles;
    const DirectoryListing& listing = *search.listing;
    const std::uint32_t dotEntries = search.root ? 0 : 2;
    for (;;) {
        std::uint32_t position = rec.position;
        if (position >= listing.Count() + dotEntries) return dos_error::kNoMoreFiles;
        ++rec.position;
        if (position < dotEntries) {
            if (ReportDotEntry(search, position == 0 ? "." : "..", rec)) return 0;
            continue;
        }
        const ListedEntry entry = listing.Reported(position - dotEntries);
        if (entry.alias.Empty() || !MatchesMask(entry.alias.View(), search.pattern)) continue;
        // Dangling and looping links were found out when listed.
        if (entry.kind == kUnreachable) continue;
        // A hidden entry is left out before it is examined, except on FAT, where only the
        // volume tells.
        bool hidden = entry.hostName[0] == '.' && !listing.OnFatVolume();
        if (hidden && !(search.attributes & attr::kHidden)) continue;
        std::uint8_t attributes = 0;
        if (int error = ListedAttributes(search, entry, attributes); error != 0) {
            // Dangling and looping links, and entries gone since the listing, are not shown.
            if (Contains(kNotReadyErrors, error)) return dos_error::kDriveNotReady;
            continue;
        }
        if (!MatchesAttributes(attributes, search.attributes)) continue;
        rec.attr = attributes;
        // A listing read before the directory changed may have worked out another alias for
        // a name that has since been given one: the one given counts.
        rec.name = search.given->Give(entry.hostName, entry.alias);
        return 0;
    }
}

bool HostFiles::ReportDotEntry(const Search& search, std::string_view name, SearchRec& rec) {
    if (!MatchesMask(name, search.pattern) ||
        !MatchesAttributes(attr::kDirectory, search.attributes))
        return false;
    rec.attr = attr::kDirectory;
    rec.name = DosName(name);
    return true;
}

// A directory is all its kind says, and so is every other entry where the caller reads no
// read-only bit; else a file is examined for whether it can be written and for what it is. On a
// FAT volume hidden and system are the volume's, a leading dot meaning nothing.
int HostFiles::ListedAttributes(const Search& search, const ListedEntry& entry,
                                std::uint8_t& attributes) const {
    int error = 0;
    if (entry.kind == DT_DIR || (search.reported & attr::kReadOnly) == 0) {
        attributes = KindAttributes(entry.hostName, entry.kind);
    } else {
        struct stat status {};
        error = fileSystem_.EntryStatus(search.listing->Directory(), search.hostDir, entry.hostName,
                                        status);
        if (error == EACCES) {
            // Listed but not searchable: what the directory tells.
            attributes = KindAttributes(entry.hostName, entry.kind);
            error = 0;
        } else if (error == 0) {
            attributes = DosAttributes(entry.hostName, status, user_, search.readOnlyMount);
        }
    }
    if (error != 0 || !search.listing->OnFatVolume()) return error;
    constexpr std::uint8_t kVolumeOwn = attr::kHidden | attr::kSystem;
    std::uint8_t stored = 0;
    if (fileSystem_.VolumeAttributes(search.listing->Directory(), search.hostDir, entry.hostName,
                                     stored) != 0)
        stored = 0;
    attributes = static_cast<std::uint8_t>((attributes & ~kVolumeOwn) | (stored & kVolumeOwn));
    return 0;
}

DosFilePath HostFiles::ExpandPath(std::string_view name) {
    Walk walk = Resolve(name);
    if (walk.drive == nullptr) {
        // A drive that does not exist expands against its root, as text.
        DosFilePath full;
        std::string root = std::string(1, UpperAscii(name[0])) + ":\\";
        ResolvePath(root, name, full);
        return full;
    }
    std::string full = walk.dos;
    for (const std::string& part : walk.rest) {
        if (full.back() != '\\') full += '\\';
        full += part;
    }
    return full.size() <= DosFilePath::Capacity() ? DosFilePath(full) : DosFilePath();
}

DosPathList HostFiles::TypedPath(std::string_view typed) {
    std::string text(typed);
    bool home = !text.empty() && text[0] == '~' && (text.size() == 1 || IsPathSeparator(text[1]));
    if (home && !homeDirectory_.empty()) {
        // A home without a DOS form (too deep, gone) goes as its host path, a directory even
        // for "~" alone, so that it is not found rather than taken for a name.
        DosPath homeDir = DosPathOf(homeDirectory_);
        text.replace(0, 1, homeDir.Empty() ? homeDirectory_ + "/" : std::string(homeDir.View()));
    }
    std::size_t dirEnd = text.find_last_of("\\/:");
    dirEnd = dirEnd == std::string::npos ? 0 : dirEnd + 1;
    std::string_view leaf = std::string_view(text).substr(dirEnd);
    bool named = !leaf.empty() && leaf != "." && leaf != ".." &&
                 leaf.find_first_of("*?") == std::string_view::npos;
    // The split holds a directory of a DOS path's length: a longer one, given by host names,
    // goes in its DOS form rather than cut.
    bool tooLong = dirEnd > DosPath::Capacity();
    if (named || tooLong) {
        Walk walk = Resolve(std::string_view(text).substr(0, dirEnd));
        if (walk.drive && walk.error == 0) {
            // A last component given by its host name stands for its short name; a mask stays.
            std::string hostName;
            DosName alias;
            if (named && LookUp(walk.host, leaf, hostName, alias) == 0)
                text.replace(dirEnd, std::string::npos, alias.View());
            if (tooLong && walk.dos.size() <= DosPath::Capacity()) {
                std::string dir = walk.dos;
                if (dir.back() != '\\') dir += '\\';
                text.replace(0, dirEnd, dir);
            }
        }
    }
    return text.size() <= DosPathList::Capacity() ? DosPathList(text) : DosPathList(typed);
}

bool HostFiles::FileExists(std::string_view path) {
    Walk walk = Resolve(path);
    if (walk.drive == nullptr || walk.error != 0 || walk.depth == 0) return false;
    struct stat status {};
    return fileSystem_.Status(walk.host, status) == 0 && !S_ISDIR(status.st_mode);
}

bool HostFiles::IsProgram(std::string_view path) {
    std::string hostPath;
    return ProgramAt(path, hostPath) != ProgramKind::kNone;
}

ProgramKind HostFiles::ProgramAt(std::string_view dosPath, std::string& hostPath) {
    if (HostPathOf(dosPath, hostPath) != 0) {
        hostPath.clear();
        return ProgramKind::kNone;
    }
    return ProgramKindOf(fileSystem_, hostPath);
}

bool HostFiles::DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) {
    const Drive* d =
        drive >= 1 && drive <= 26 ? DriveOf(static_cast<char>('A' + drive - 1)) : nullptr;
    if (d == nullptr) return false;
    bool redirected = d->host.kind == DriveKind::kNetwork || d->host.kind == DriveKind::kCdRom;
    attributes = redirected ? kRemoteDriveAttributes : kLocalDriveAttributes;
    return true;
}

void HostFiles::CdRomDrives(std::uint16_t& count, std::uint16_t& first) {
    for (const Drive& d : drives_) {
        if (d.host.kind != DriveKind::kCdRom) continue;
        if (count == 0) first = static_cast<std::uint16_t>(d.host.letter - 'A');
        ++count;
    }
}

std::uint16_t HostFiles::EquipmentWord() const {
    auto diskettes = static_cast<std::uint16_t>(
        std::count_if(drives_.begin(), drives_.end(),
                      [](const Drive& d) { return d.host.kind == DriveKind::kDiskette; }));
    // Bit 0: diskette drives present; bits 6-7: their number less one.
    return diskettes == 0 ? 0 : static_cast<std::uint16_t>(1 | ((diskettes - 1) << 6));
}

std::string HostFiles::HostCurrentDirectory() {
    const Drive* d = DriveOf(currentDrive_);
    return Resolve(d->currentDir.View()).host;
}

std::string HostFiles::HostNameOf(std::string_view dosName) {
    if (dosName.size() == 2 && dosName[1] == ':') {
        const Drive* d = DriveOf(UpperAscii(dosName[0]));
        return d ? d->host.mountPoint : std::string();
    }
    if (dosName == "." || dosName == "..") return std::string(dosName);
    Walk walk = Resolve(DriveOf(currentDrive_)->currentDir.View());
    std::string hostName;
    DosName alias;
    if (walk.error != 0 || LookUp(walk.host, dosName, hostName, alias) != 0) return {};
    return hostName;
}

std::uint16_t HostFiles::HostPathOf(std::string_view dosPath, std::string& hostPath) {
    Walk walk = Resolve(dosPath);
    if (walk.drive == nullptr) return dos_error::kInvalidDrive;
    hostPath = walk.host;
    if (walk.error == 0) return 0;
    if (walk.error == ENOENT && walk.rest.size() == 1) {
        // A new name in UTF-8, as the listing will read it, whatever the locale.
        hostPath = Joined(walk.host, Cp437ToUtf8(walk.rest.front()));
        return dos_error::kFileNotFound;
    }
    return DosErrorOf(walk.error, false);
}

}  // namespace platform::host
