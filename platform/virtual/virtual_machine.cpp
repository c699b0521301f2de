#include "platform/virtual/virtual_machine.h"

#include <algorithm>

#include "platform/dos_path.h"
#include "platform/keys.h"
#include "platform/text_screen.h"

namespace platform::virtual_pc {

namespace {

constexpr std::uint16_t kRemovableMediaBit = 0x0800;
// A directory of a DOS path, a backslash and an 8.3 name.
constexpr std::size_t kMaxFilePath = 80;

std::string Upper(std::string_view text) {
    std::string out(text);
    for (char& c : out) c = UpperAscii(c);
    return out;
}

std::string ParentOf(const std::string& full) {
    std::size_t slash = full.rfind('\\');
    if (slash == 2) return full.substr(0, 3);
    return full.substr(0, slash);
}

std::string LeafOf(const std::string& full) {
    return full.substr(full.rfind('\\') + 1);
}

bool IsRoot(const std::string& full) {
    return full.size() == 3;
}

int DaysInMonth(int year, int month) {
    constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : kDays[month - 1];
}

}  // namespace

VirtualMachine::VirtualMachine() {
    AddDrive('C');
}

VirtualMachine::~VirtualMachine() = default;

void VirtualMachine::Start() {
    Backend backend;
    backend.config = config;
    backend.mouseDriver = mouseDriver;
    backend.display = this;
    backend.input = this;
    backend.files = this;
    backend.processes = this;
    backend.process = this;
    backend.clock = this;
    machine_ = std::make_unique<Machine>(backend);
    InstallMachine(*machine_);
    crt::StartUp();
}

// --- Drives and files ---

Drive& VirtualMachine::AddDrive(char letter, DriveKind kind) {
    Drive& d = drives_[letter];
    d.kind = kind;
    d.currentDir = std::string(1, letter) + ":\\";
    d.directories[d.currentDir];
    return d;
}

void VirtualMachine::AddEntry(std::string_view path, std::uint8_t attributes) {
    std::string full = Upper(path);
    Drive& d = drives_.at(full[0]);
    std::string parent = ParentOf(full);
    if (!d.directories.count(parent)) AddDirectory(parent);
    auto& entries = d.directories[parent];
    std::string leaf = LeafOf(full);
    auto same = [&](const Entry& e) { return e.name == leaf; };
    entries.erase(std::remove_if(entries.begin(), entries.end(), same), entries.end());
    entries.push_back({leaf, attributes});
}

void VirtualMachine::AddDirectory(std::string_view path, std::uint8_t attributes) {
    std::string full = Upper(path);
    if (IsRoot(full)) return;
    Drive& d = drives_.at(full[0]);
    if (d.directories.count(full)) return;
    AddEntry(full, attributes);
    d.directories[full];
}

void VirtualMachine::AddFile(std::string_view path, std::uint8_t attributes) {
    AddEntry(path, attributes);
}

void VirtualMachine::Remove(std::string_view path) {
    std::string full = Upper(path);
    Drive& d = drives_.at(full[0]);
    auto& entries = d.directories[ParentOf(full)];
    std::string leaf = LeafOf(full);
    entries.erase(std::remove_if(entries.begin(), entries.end(),
                                 [&](const Entry& e) { return e.name == leaf; }),
                  entries.end());
    for (auto it = d.directories.begin(); it != d.directories.end();) {
        const std::string& dir = it->first;
        bool inside =
            dir == full || (dir.size() > full.size() && dir.compare(0, full.size(), full) == 0 &&
                            dir[full.size()] == '\\');
        it = inside ? d.directories.erase(it) : std::next(it);
    }
}

void VirtualMachine::SetCurrentDirectory(std::string_view path) {
    std::string full = Upper(path);
    currentDrive_ = full[0];
    drives_.at(currentDrive_).currentDir = full;
}

std::string VirtualMachine::CurrentDirectory() const {
    return drives_.at(currentDrive_).currentDir;
}

void VirtualMachine::SetDisketteDrives(int count) {
    config.equipmentWord =
        static_cast<std::uint16_t>((config.equipmentWord & ~0x00C0) | ((count - 1) & 3) << 6 | 1);
}

void VirtualMachine::SetCdRomRange(std::uint16_t count, std::uint16_t first) {
    cdRomRange_ = {count, first};
}

bool VirtualMachine::Resolve(std::string_view path, char& letter, std::string& full) const {
    letter = path.size() >= 2 && path[1] == ':' ? UpperAscii(path[0]) : currentDrive_;
    auto it = drives_.find(letter);
    if (it == drives_.end()) return false;
    // A file's path may pass the 67 characters of a directory's by its name.
    CountedText<255> resolved;
    if (!ResolvePathText(it->second.currentDir, path, resolved) || resolved.Length() > kMaxFilePath)
        return false;
    full = std::string(resolved.View());
    return true;
}

const std::vector<Entry>* VirtualMachine::Directory(char letter, const std::string& full) const {
    const Drive& d = drives_.at(letter);
    auto it = d.directories.find(full);
    return it == d.directories.end() ? nullptr : &it->second;
}

std::uint16_t VirtualMachine::GetCurrentDir(std::uint8_t driveNumber, DosPath& path) {
    char letter = driveNumber == 0 ? currentDrive_ : static_cast<char>('A' + driveNumber - 1);
    auto it = drives_.find(letter);
    if (it == drives_.end()) return dos_error::kInvalidDrive;
    path = DosPath(it->second.currentDir);
    return 0;
}

std::uint16_t VirtualMachine::ChangeDir(std::string_view path) {
    if (path.size() >= 2 && path[1] == ':') {
        char letter = UpperAscii(path[0]);
        if (!drives_.count(letter)) return dos_error::kInvalidDrive;
        currentDrive_ = letter;
        if (path.size() == 2) return 0;
    }
    char letter;
    std::string full;
    if (!Resolve(path, letter, full) || full.size() > DosPath::Capacity())
        return dos_error::kPathNotFound;
    Drive& d = drives_.at(letter);
    if (!d.ready) return dos_error::kDriveNotReady;
    if (!Directory(letter, full)) return dos_error::kPathNotFound;
    d.currentDir = full;
    return 0;
}

std::uint16_t VirtualMachine::FindFirst(std::string_view mask, std::uint8_t attributes,
                                        SearchRec& rec) {
    CountedText<67> dirPart;
    CountedText<8> name;
    CountedText<4> ext;
    SplitPath(mask, dirPart, name, ext);
    std::string pattern = std::string(mask.substr(dirPart.Length()));
    char letter;
    std::string full;
    if (!Resolve(dirPart.View(), letter, full)) return dos_error::kPathNotFound;
    if (!drives_.at(letter).ready) return dos_error::kDriveNotReady;
    const std::vector<Entry>* entries = Directory(letter, full);
    if (!entries) return dos_error::kPathNotFound;
    std::vector<Entry> found;
    std::vector<Entry> listing;
    if (!IsRoot(full)) {
        listing.push_back({".", attr::kDirectory});
        listing.push_back({"..", attr::kDirectory});
    }
    listing.insert(listing.end(), entries->begin(), entries->end());
    for (const Entry& e : listing)
        if (MatchesMask(e.name, pattern) && MatchesAttributes(e.attributes, attributes))
            found.push_back(e);
    searches_.push_back(std::move(found));
    rec.handle = static_cast<std::uint32_t>(searches_.size() - 1);
    rec.position = 0;
    return FindNext(rec);
}

std::uint16_t VirtualMachine::FindNext(SearchRec& rec) {
    if (rec.handle >= searches_.size()) return dos_error::kNoMoreFiles;
    const auto& found = searches_[rec.handle];
    if (rec.position >= found.size()) return dos_error::kNoMoreFiles;
    const Entry& e = found[rec.position++];
    rec.attr = e.attributes;
    rec.name = DosName(e.name);
    return 0;
}

// The drives in memory hold DOS names only: a typed path is already in DOS form.
DosPathList VirtualMachine::TypedPath(std::string_view typed) {
    return DosPathList(typed);
}

DosPath VirtualMachine::ExpandPath(std::string_view name) {
    char letter = name.size() >= 2 && name[1] == ':' ? UpperAscii(name[0]) : currentDrive_;
    auto it = drives_.find(letter);
    std::string base = it != drives_.end() ? it->second.currentDir : std::string(1, letter) + ":\\";
    DosPath full;
    ResolvePath(base, name, full);
    return full;
}

bool VirtualMachine::FileExists(std::string_view path) {
    char letter;
    std::string full;
    if (!Resolve(path, letter, full) || IsRoot(full) || !drives_.at(letter).ready) return false;
    const std::vector<Entry>* entries = Directory(letter, ParentOf(full));
    if (!entries) return false;
    std::string leaf = LeafOf(full);
    return std::any_of(entries->begin(), entries->end(), [&](const Entry& e) {
        return e.name == leaf && !(e.attributes & attr::kDirectory);
    });
}

// As DOS tells it: by the text of the path alone, a directory's name included.
bool VirtualMachine::IsProgram(std::string_view path) {
    return path.find(".EXE") != std::string_view::npos ||
           path.find(".COM") != std::string_view::npos;
}

bool VirtualMachine::DriveDeviceAttributes(std::uint8_t driveNumber, std::uint16_t& attributes) {
    auto it = drives_.find(static_cast<char>('A' + driveNumber - 1));
    if (driveNumber < 1 || driveNumber > 26 || it == drives_.end()) return false;
    const Drive& d = it->second;
    bool local = d.kind == DriveKind::HardDisk || d.kind == DriveKind::Diskette;
    attributes = d.deviceAttributes.value_or(local ? kRemovableMediaBit : 0);
    return true;
}

void VirtualMachine::CdRomDrives(std::uint16_t& count, std::uint16_t& first) {
    if (cdRomRange_) {
        count = cdRomRange_->first;
        first = cdRomRange_->second;
        return;
    }
    for (const auto& [letter, d] : drives_) {
        if (d.kind != DriveKind::CdRom) continue;
        if (count == 0) first = static_cast<std::uint16_t>(letter - 'A');
        count = static_cast<std::uint16_t>(letter - 'A' - first + 1);
    }
}

// --- Children ---

void VirtualMachine::AddProgram(std::string_view path, ChildProgram child) {
    programs_[Upper(path)] = std::move(child);
}

void VirtualMachine::HandOverTerminal() {
    terminalLog.push_back("hand-over");
}
void VirtualMachine::TakeBackTerminal() {
    terminalLog.push_back("take-back");
}

std::uint16_t VirtualMachine::Execute(std::string_view path, std::string_view tail) {
    executions.push_back({std::string(path), std::string(tail)});
    auto it = programs_.find(Upper(path));
    if (it == programs_.end()) {
        if (!FileExists(path)) return dos_error::kFileNotFound;
        childExitCode_ = 0;
        return 0;
    }
    if (it->second.startError != 0) return it->second.startError;
    if (it->second.run) it->second.run(*this);
    childExitCode_ = it->second.exitCode;
    return 0;
}

std::uint16_t VirtualMachine::TakeChildExitCode() {
    std::uint16_t code = childExitCode_;
    childExitCode_ = 0;
    return code;
}

// --- The program's process ---

std::string_view VirtualMachine::CommandTail() {
    return commandTail;
}

DosPathList VirtualMachine::GetEnvironment(std::string_view name) {
    auto it = environment.find(Upper(name));
    return it == environment.end() ? DosPathList() : DosPathList(it->second);
}

void VirtualMachine::WriteStandardOutput(std::string_view cp437) {
    standardOutput += cp437;
}

void VirtualMachine::Terminate(std::uint8_t code, const Pc& pcState) {
    exitCode = code;
    keysLeftInRing.clear();
    std::uint16_t head = pcState.ReadWord(bda::kKeyboardHead);
    std::uint16_t tail = pcState.ReadWord(bda::kKeyboardTail);
    while (head != tail) {
        keysLeftInRing.push_back(static_cast<char>(pcState.ReadWord(head) & 0xFF));
        head = static_cast<std::uint16_t>(head + 2);
        if (head == bda::kKeyboardRingEnd) head = bda::kKeyboardRingStart;
    }
    throw ProgramEnded{code};
}

DosDateTime VirtualMachine::Now() {
    return now;
}

// --- Screen ---

void VirtualMachine::Present(const Pc&) {
    ++presents;
}
void VirtualMachine::ShowDosScreen() {
    terminalLog.push_back("dos-screen");
}

VirtualMachine::Screen VirtualMachine::CurrentScreen() const {
    const Pc& p = machine_->pc;
    return {p.video, p.CursorColumn() + 1, p.CursorRow() + 1,
            (p.CursorStartLine() & kCursorHiddenStart) != 0};
}

// --- Script ---

void VirtualMachine::Key(std::uint16_t keyWord) {
    script_.push_back({Event::Kind::Key, keyWord, true, 0, 0, {}});
}

void VirtualMachine::Type(std::string_view cp437) {
    for (char c : cp437) Key(keys::CharacterKey(static_cast<std::uint8_t>(c)));
}

void VirtualMachine::MouseAt(std::uint16_t x, std::uint16_t y) {
    script_.push_back({Event::Kind::MouseAt, 0, false, x, y, {}});
}

void VirtualMachine::KeyAndMouseAt(std::uint16_t keyWord, std::uint16_t x, std::uint16_t y) {
    script_.push_back({Event::Kind::MouseAt, keyWord, true, x, y, {}});
}

void VirtualMachine::MousePress(int presses) {
    script_.push_back({Event::Kind::MousePress, 0, false, presses, 0, {}});
}

void VirtualMachine::MousePressOnCell(int column, int row) {
    script_.push_back({Event::Kind::MousePressOnCell, 0, false, column, row, {}});
}

void VirtualMachine::MouseWheel(int notches) {
    script_.push_back({Event::Kind::MouseWheel, 0, false, notches, 0, {}});
}

void VirtualMachine::Tick(int seconds) {
    TickHundredths(seconds * 100);
}

void VirtualMachine::TickHundredths(int hundredths) {
    script_.push_back({Event::Kind::Tick, 0, false, hundredths, 0, {}});
}

void VirtualMachine::At(std::function<void(VirtualMachine&)> action) {
    script_.push_back({Event::Kind::Action, 0, false, 0, 0, std::move(action)});
}

void VirtualMachine::Snapshot() {
    At([](VirtualMachine& vm) { vm.snapshots.push_back(vm.CurrentScreen()); });
}

void VirtualMachine::AwaitInput(Pc& pcState, MouseDriver& mouse) {
    ++waits;
    while (!script_.empty() && script_.front().kind == Event::Kind::Action) {
        Event e = std::move(script_.front());
        script_.pop_front();
        e.action(*this);
    }
    if (script_.empty()) throw ScriptExhausted{};
    Event e = std::move(script_.front());
    script_.pop_front();
    switch (e.kind) {
        case Event::Kind::Key:
            break;
        case Event::Kind::MouseAt:
            mouse.SetPosition(static_cast<std::uint16_t>(e.a), static_cast<std::uint16_t>(e.b));
            break;
        case Event::Kind::MousePress:
            if (mouse.Installed())
                for (int i = 0; i < e.a; ++i) mouse.PressLeftOnCell(1, 1);
            break;
        case Event::Kind::MousePressOnCell:
            if (mouse.Installed()) mouse.PressLeftOnCell(e.a, e.b);
            break;
        case Event::Kind::MouseWheel:
            if (mouse.Installed()) mouse.TurnWheel(e.a);
            break;
        case Event::Kind::Tick: {
            const int hundredths = now.hundredths + e.a;
            now.hundredths = static_cast<std::uint8_t>(hundredths % 100);
            int total = now.second + hundredths / 100;
            now.second = static_cast<std::uint8_t>(total % 60);
            int minutes = now.minute + total / 60;
            now.minute = static_cast<std::uint8_t>(minutes % 60);
            int hours = now.hour + minutes / 60;
            now.hour = static_cast<std::uint8_t>(hours % 24);
            for (int days = hours / 24; days > 0; --days) {
                now.dayOfWeek = static_cast<std::uint8_t>((now.dayOfWeek + 1) % 7);
                if (++now.day > DaysInMonth(now.year, now.month)) {
                    now.day = 1;
                    if (++now.month > 12) {
                        now.month = 1;
                        ++now.year;
                    }
                }
            }
            break;
        }
        case Event::Kind::Action:
            break;
    }
    if (e.withKey) pcState.StoreKey(e.key);
}

std::optional<int> VirtualMachine::Run(std::function<void()> program) {
    if (!machine_) Start();
    try {
        program();
    } catch (const ProgramEnded& ended) {
        return ended.exitCode;
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform::virtual_pc
