/*
 * Keeps DOS drives as maps from full directory path to entry list and answers file services from
 * them. The set-up calls build the tree through AddEntry and AddDirectory, which call each other
 * until the parents exist. ChangeDir, FindFirst and FileExists turn a path into a drive letter and
 * full path with Resolve, then look the directory up with Directory, which needs a letter that
 * Resolve has accepted. FindFirst stores its matches in searches_, and FindNext reads them by the
 * handle and position in the caller's SearchRec.
 */
#include "platform/virtual/virtual_files.h"

#include <algorithm>

#include "platform/dos_path.h"

namespace platform::virtual_pc {

namespace {

constexpr std::uint16_t kRemovableMediaBit = 0x0800;
// A directory of a DOS path, a backslash and an 8.3 name.
constexpr std::size_t kMaxFilePath = 80;

// Cuts at the last backslash, which is kept only for a root: "C:\DOS\BIN" gives "C:\DOS", but
// "C:\DOS", with its backslash at index 2, gives "C:\". The path must be a full one.
std::string ParentOf(const std::string& full) {
    std::size_t slash = full.rfind('\\');
    if (slash == 2) return full.substr(0, 3);
    return full.substr(0, slash);
}

std::string LeafOf(const std::string& full) {
    return full.substr(full.rfind('\\') + 1);
}

// Of the full paths only a root, such as "C:\", has three characters.
bool IsRoot(const std::string& full) {
    return full.size() == 3;
}

}  // namespace

std::string UpperCase(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

VirtualFiles::VirtualFiles() {
    AddDrive('C');
}

// --- Set-up ---

Drive& VirtualFiles::AddDrive(char letter, DriveKind kind) {
    Drive& d = drives_[letter];
    d.kind = kind;
    d.currentDir = std::string(1, letter) + ":\\";
    // The lookup alone creates an empty root listing on a new drive; an existing listing is left
    // as it is.
    d.directories[d.currentDir];
    return d;
}

void VirtualFiles::AddEntry(std::string_view path, std::uint8_t attributes) {
    std::string full = UpperCase(path);
    Drive& d = drives_.at(full[0]);
    std::string parent = ParentOf(full);
    // Recursion through AddDirectory builds the chain from the top: a file in "C:\A\B" first has
    // "C:\A" entered in the root, then "C:\A\B" in "C:\A". It ends at the root, which AddDrive has
    // put there.
    if (!d.directories.count(parent)) AddDirectory(parent);
    auto& entries = d.directories[parent];
    std::string leaf = LeafOf(full);
    auto same = [&](const Entry& e) { return e.name == leaf; };
    // Dropping the old entry first keeps names unique within a directory.
    entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
    entries.push_back({leaf, attributes});
}

void VirtualFiles::AddDirectory(std::string_view path, std::uint8_t attributes) {
    std::string full = UpperCase(path);
    if (IsRoot(full)) return;
    Drive& d = drives_.at(full[0]);
    if (d.directories.count(full)) return;
    // A directory is held twice: as an entry in its parent, which searches list, and as a key of
    // its own, which path lookups need. Remove has to clear both.
    AddEntry(full, attributes);
    d.directories[full];
}

void VirtualFiles::AddFile(std::string_view path, std::uint8_t attributes) {
    AddEntry(path, attributes);
}

void VirtualFiles::Remove(std::string_view path) {
    std::string full = UpperCase(path);
    Drive& d = drives_.at(full[0]);
    auto& entries = d.directories[ParentOf(full)];
    std::string leaf = LeafOf(full);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.name == leaf; }),
                  entries.end());
    for (auto it = d.directories.begin(); it != d.directories.end();) {
        const std::string& dir = it->first;
        // The backslash test keeps siblings with the same beginning: removing "C:\DOS" also takes
        // "C:\DOS\BIN", but "C:\DOSBOX" has a "B" at index 6 and stays.
        bool inside =
            dir == full || (dir.size() > full.size() && dir.compare(0, full.size(), full) == 0 &&
                            dir[full.size()] == '\\');
        it = inside ? d.directories.erase(it) : std::next(it);
    }
}

void VirtualFiles::SetCurrentDirectory(std::string_view path) {
    std::string full = UpperCase(path);
    // An unknown drive makes at() throw before currentDrive_ changes, so the current drive remains
    // one that exists.
    drives_.at(full[0]).currentDir = full;
    currentDrive_ = full[0];
}

std::string VirtualFiles::CurrentDirectory() const {
    return drives_.at(currentDrive_).currentDir;
}

void VirtualFiles::SetCdRomRange(std::uint16_t count, std::uint16_t first) {
    cdRomRange_ = {count, first};
}

// --- Services ---

bool VirtualFiles::Resolve(std::string_view path, char& letter, std::string& full) const {
    // Without a drive prefix the current drive is meant; a prefix picks that drive's own current
    // directory as the base for a relative path.
    letter = path.size() >= 2 && path[1] == ':' ? UpperAscii(path[0]) : currentDrive_;
    auto it = drives_.find(letter);
    if (it == drives_.end()) return false;
    // A file's path may pass the 67 characters of a directory's by its name.
    CountedText<255> resolved;
    // The buffer is larger than the limit, so the length is tested separately: 67 characters of
    // directory, a backslash and 12 of name make the 80 allowed.
    if (!ResolvePathText(it->second.currentDir, path, resolved) || resolved.Length() > kMaxFilePath)
        return false;
    full = std::string(resolved.View());
    return true;
}

const std::vector<Entry>* VirtualFiles::Directory(char letter, const std::string& full) const {
    const Drive& d = drives_.at(letter);
    auto it = d.directories.find(full);
    return it == d.directories.end() ? nullptr : &it->second;
}

std::uint16_t VirtualFiles::GetCurrentDir(std::uint8_t driveNumber, DosPath& path) {
    // Drive 0 is the current one, 1 is A: and 3 is C:.
    char letter = driveNumber == 0 ? currentDrive_ : static_cast<char>('A' + driveNumber - 1);
    auto it = drives_.find(letter);
    if (it == drives_.end()) return dos_error::kInvalidDrive;
    path = DosPath(it->second.currentDir);
    return 0;
}

std::uint16_t VirtualFiles::ChangeDir(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        char letter = UpperAscii(path[0]);
        if (!drives_.count(letter)) return dos_error::kInvalidDrive;
        // The drive switch comes before the directory is looked up and stays in force if that
        // lookup fails. A bare "D:" ends here, with the directory of D: unchanged.
        currentDrive_ = letter;
        if (path.size() == 2) return 0;
    }
    char letter;
    std::string full;
    if (!Resolve(path, letter, full) || full.size() > DosPath::Capacity())
        return dos_error::kPathNotFound;
    Drive& d = drives_.at(letter);
    // Readiness is tested before existence, so a drive that is not ready gives its own error
    // whatever the path.
    if (!d.ready) return dos_error::kDriveNotReady;
    if (!Directory(letter, full)) return dos_error::kPathNotFound;
    d.currentDir = full;
    return 0;
}

std::uint16_t VirtualFiles::FindFirst(std::string_view mask, std::uint8_t attributes,
                                      SearchRec& rec, std::uint8_t) {
    DosPath dirPart;
    CountedText<8> name;
    CountedText<4> ext;
    if (!SplitPath(mask, dirPart, name, ext)) return dos_error::kPathNotFound;
    // The pattern is the text after the last separator or colon: "C:\DOS\*.EXE" gives "*.EXE", and
    // a mask without either is used whole.
    std::size_t dirEnd = mask.find_last_of("\\/:");
    std::string pattern =
        std::string(mask.substr(dirEnd == std::string_view::npos ? 0 : dirEnd + 1));
    char letter;
    std::string full;
    if (!Resolve(dirPart.View(), letter, full)) return dos_error::kPathNotFound;
    if (!drives_.at(letter).ready) return dos_error::kDriveNotReady;
    const std::vector<Entry>* entries = Directory(letter, full);
    if (!entries) return dos_error::kPathNotFound;
    std::vector<Entry> found;
    std::vector<Entry> listing;
    if (!IsRoot(full) || drives_.at(letter).rootDotEntries) {
        // The dot entries are not stored in the tree; they are put in front here, so they come
        // first and pass through the same mask and attribute tests as the rest.
        listing.push_back({".", attr::kDirectory});
        listing.push_back({"..", attr::kDirectory});
    }
    listing.insert(listing.end(), entries->begin(), entries->end());
    for (const Entry& e : listing)
        if (MatchesMask(e.name, pattern) && MatchesAttributes(e.attributes, attributes))
            found.push_back(e);
    // The matches are kept as copies and the handle is their index. Lists are only ever appended,
    // so earlier handles stay valid while searches are nested.
    searches_.push_back(std::move(found));
    rec.handle = static_cast<std::uint32_t>(searches_.size() - 1);
    rec.position = 0;
    // The first match is delivered by the same code as the later ones; an empty list therefore
    // gives kNoMoreFiles at once.
    return FindNext(rec);
}

std::uint16_t VirtualFiles::FindNext(SearchRec& rec) {
    if (rec.handle >= searches_.size()) return dos_error::kNoMoreFiles;
    const auto& found = searches_[rec.handle];
    if (rec.position >= found.size()) return dos_error::kNoMoreFiles;
    // The position lives in the caller's record, so the stored list is not changed by reading it.
    const Entry& e = found[rec.position++];
    rec.attr = e.attributes;
    rec.name = DosName(e.name);
    return 0;
}

// The drives in memory hold DOS names only: a typed path is already in DOS form, but for "~" at
// its start.
DosPathList VirtualFiles::TypedPath(std::string_view typed) {
    // The "~" must stand alone or before a separator: with home "C:\HOME\USER", "~\DOC" becomes
    // "C:\HOME\USER\DOC", while "~DOC" stays as typed.
    const bool home = !homeDirectory.empty() && !typed.empty() && typed[0] == '~' &&
                      (typed.size() == 1 || IsPathSeparator(typed[1]));
    if (!home) return DosPathList(typed);
    return DosPathList(homeDirectory + std::string(typed.substr(1)));
}

DosFilePath VirtualFiles::ExpandPath(std::string_view name) {
    char letter = name.size() >= 2 && name[1] == ':' ? UpperAscii(name[0]) : currentDrive_;
    auto it = drives_.find(letter);
    // A drive that does not exist is expanded against its root, so this call needs no error
    // result.
    std::string base = it != drives_.end() ? it->second.currentDir : std::string(1, letter) + ":\\";
    DosFilePath full;
    ResolvePath(base, name, full);
    return full;
}

bool VirtualFiles::FileExists(std::string_view path) {
    char letter;
    std::string full;
    // A root has no entry in a parent, so it is ruled out before its leaf is looked for.
    if (!Resolve(path, letter, full) || IsRoot(full) || !drives_.at(letter).ready) return false;
    const std::vector<Entry>* entries = Directory(letter, ParentOf(full));
    if (!entries) return false;
    std::string leaf = LeafOf(full);
    return std::any_of(entries->begin(), entries->end(), [&](const Entry& e) {
        return e.name == leaf && !(e.attributes & attr::kDirectory);
    });
}

// As DOS tells it: by the text of the path alone, a directory's name included.
bool VirtualFiles::IsProgram(std::string_view path) {
    // The comparison is case-sensitive, so the path has to come in upper case.
    return path.find(".EXE") != std::string_view::npos ||
           path.find(".COM") != std::string_view::npos;
}

bool VirtualFiles::DriveDeviceAttributes(std::uint8_t driveNumber, std::uint16_t& attributes) {
    auto it = drives_.find(static_cast<char>('A' + driveNumber - 1));
    if (driveNumber < 1 || driveNumber > 26 || it == drives_.end()) return false;
    const Drive& d = it->second;
    bool local = d.kind == DriveKind::kHardDisk || d.kind == DriveKind::kRemovableDisk ||
                 d.kind == DriveKind::kDiskette;
    // A value set on the drive wins, even 0; otherwise hard, removable and diskette drives get the
    // bit and the other kinds get 0.
    attributes = d.deviceAttributes.value_or(local ? kRemovableMediaBit : 0);
    return true;
}

void VirtualFiles::CdRomDrives(std::uint16_t& count, std::uint16_t& first) {
    if (cdRomRange_) {
        count = cdRomRange_->first;
        first = cdRomRange_->second;
        return;
    }
    // The map runs in letter order, so the first CD-ROM found is the lowest. With count coming in
    // as 0, CD-ROMs at D: and F: give first 3 and count 5 - 3 + 1 = 3, which spans E: too.
    for (const auto& [letter, d] : drives_) {
        if (d.kind != DriveKind::kCdRom) continue;
        if (count == 0) first = static_cast<std::uint16_t>(letter - 'A');
        count = static_cast<std::uint16_t>(letter - 'A' - first + 1);
    }
}

}  // namespace platform::virtual_pc
