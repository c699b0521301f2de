/*
 * Builds a tour's directories on the host and plays the tour on the virtual machine. The
 * constructor makes a temporary root with c and d in it, and Mount, Directory, File and Program
 * fill that tree and note the drives and child programs. OnTestMachine has PrepareHarness put the
 * program, the resident driver and the event script into d, copies the tree's names into a
 * VirtualMachine, queues the events, runs TorlaneMain and turns what is left into an Outcome.
 * InDosbox starts from the same tree and the same PrepareHarness, so the tree and the public
 * fields must be set before either run.
 */
#include "tour.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <fstream>
#include <stdexcept>

#include "platform/keys.h"
#include "platform/virtual/virtual_machine.h"
#include "shell/startup.h"
#include "support/program_state.h"

namespace tour {

namespace fs = std::filesystem;
using platform::virtual_pc::VirtualMachine;

namespace {

// The equipment word DOSBox reports (interrupt 11h): one diskette drive, which it leaves
// unmounted, so that DOS rejects A: and B:.
constexpr std::uint16_t kDosboxEquipment = 0xD426;

// The fixture file each child is copied from, in the order of Child.
constexpr const char* kFixtureFiles[] = {"ECHO0.COM", "ECHO7.COM", "TOOBIG.EXE", "RMDIR.COM"};

// What DOS's console does with text written to standard output: characters at the cursor in the
// attribute the cell has, carriage return and line feed as controls, the screen scrolled up at
// its bottom.
void Teletype(platform::Pc& pc, std::string_view text) {
    // The cursor counts from 0 here while PutCell and AttrAt take cells from 1, hence the + 1 in
    // the calls below.
    int row = pc.CursorRow();
    int column = pc.CursorColumn();
    for (char c : text) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            ++row;
        } else {
            pc.PutCell(column + 1, row + 1, static_cast<std::uint8_t>(c),
                       pc.AttrAt(column + 1, row + 1));
            // The wrap comes as soon as the last column is written, so a text of exactly kColumns
            // characters followed by "\r\n" leaves an empty row below it.
            if (++column == platform::kColumns) {
                column = 0;
                ++row;
            }
        }
        // A character moves the cursor down by one row at most, so testing for equality is enough.
        // The new bottom row takes the attribute its first cell had before the scroll.
        if (row == platform::kRows) {
            pc.ScrollUp(1, pc.AttrAt(1, platform::kRows), 0, 0, platform::kRows - 1,
                        platform::kColumns - 1);
            row = platform::kRows - 1;
        }
    }
    pc.SetCursorPosition(row, column);
}

// Column and row are taken over unchanged; ScreenFrom in the DOSBox half adds 1 to its values to
// arrive at the same 1-based count.
Screen FromMachine(const VirtualMachine::Screen& s) {
    Screen out;
    out.video = s.video;
    out.column = s.cursorColumn;
    out.row = s.cursorRow;
    out.cursorHidden = s.cursorHidden;
    out.cursorStart = s.cursorStartLine;
    out.cursorEnd = s.cursorEndLine;
    return out;
}

// The host tree as DOSBox's DOS lists a mounted directory: the subdirectories first, then the
// files, each group in the order of their names.
void Mirror(VirtualMachine& vm, const fs::path& host, const std::string& dos) {
    // The order of directory_iterator is unspecified, so without the two sorts the listing could
    // change from one host to another.
    std::vector<fs::directory_entry> directories, files;
    for (const auto& entry : fs::directory_iterator(host))
        (entry.is_directory() ? directories : files).push_back(entry);
    // Names are compared in upper case because that is how they are added below; otherwise a
    // lower-case host name would sort behind all upper-case ones.
    auto byName = [](const fs::directory_entry& a, const fs::directory_entry& b) {
        return platform::virtual_pc::UpperCase(a.path().filename().string()) <
               platform::virtual_pc::UpperCase(b.path().filename().string());
    };
    std::sort(directories.begin(), directories.end(), byName);
    std::sort(files.begin(), files.end(), byName);
    for (const auto& entry : directories) {
        // The root comes in as "C:\" and a deeper directory as "C:\WORK", so only the second needs
        // a backslash before the next name.
        std::string path = dos + (dos.back() == '\\' ? "" : "\\") +
                           platform::virtual_pc::UpperCase(entry.path().filename().string());
        vm.AddDirectory(path);
        Mirror(vm, entry.path(), path);
    }
    // Only names reach the machine, not the contents of the host files.
    for (const auto& entry : files)
        vm.AddFile(dos + (dos.back() == '\\' ? "" : "\\") +
                   platform::virtual_pc::UpperCase(entry.path().filename().string()));
}

}  // namespace

fs::path FixturePath(std::string_view fileName) {
    return fs::path(TOUR_FIXTURE_DIR) / fileName;
}

// Characters of the name other than letters and digits become '-', since the name goes into a
// path. mkdtemp replaces the six X in place, so afterwards `pattern` holds the real directory, a
// fresh one for each tour.
Tour::Tour(std::string_view name) : name_(name) {
    std::string tag;
    for (char c : name_) tag += std::isalnum(static_cast<unsigned char>(c)) ? c : '-';
    std::string pattern =
        (fs::temp_directory_path() / ("torlane-tour-" + tag + "-XXXXXX")).string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    root_ = pattern;
    fs::create_directories(root_ / "c");
    fs::create_directories(root_ / "d");
}

// The error_code form keeps a failed removal from throwing out of the destructor. DOSBox's log
// lies in this tree too; set TORLANE_KEEP_TOURS, to whatever value, to read it after the test.
Tour::~Tour() {
    std::error_code ignored;
    if (std::getenv("TORLANE_KEEP_TOURS") == nullptr) fs::remove_all(root_, ignored);
}

// "C:\WORK\A.TXT" becomes root_/c/WORK/A.TXT: only the drive letter is lowered, the other names
// keep their case. The path must begin with a letter, a colon and a backslash; "C:\" alone gives
// root_/c.
fs::path Tour::HostPath(std::string_view dosPath) const {
    fs::path host = root_ / std::string(1, static_cast<char>(std::tolower(dosPath[0])));
    std::string rest(dosPath.substr(3));  // after "C:\"
    std::size_t start = 0;
    while (start < rest.size()) {
        std::size_t end = rest.find('\\', start);
        if (end == std::string::npos) end = rest.size();
        host /= rest.substr(start, end - start);
        start = end + 1;
    }
    return host;
}

// The directory gets the name HostPath works out for the letter, so File and Directory can fill
// the drive once it is mounted.
void Tour::Mount(char letter, platform::DriveKind kind) {
    fs::create_directories(root_ / std::string(1, static_cast<char>(std::tolower(letter))));
    mounts_.emplace_back(letter, kind);
}

void Tour::Directory(std::string_view dosPath) {
    fs::create_directories(HostPath(dosPath));
}

// Missing parent directories are made on the way. Binary mode writes the line ends exactly as they
// are given.
void Tour::File(std::string_view dosPath, std::string_view content) {
    fs::create_directories(HostPath(dosPath).parent_path());
    std::ofstream(HostPath(dosPath), std::ios::binary) << content;
}

// DOSBox runs the copied file itself. The test machine sees just its name in the tree and takes
// the behaviour from `children_`, so both steps are needed.
void Tour::Program(std::string_view dosPath, Child child) {
    fs::create_directories(HostPath(dosPath).parent_path());
    fs::copy_file(FixturePath(kFixtureFiles[static_cast<int>(child)]), HostPath(dosPath),
                  fs::copy_options::overwrite_existing);
    children_.emplace_back(std::string(dosPath), child);
}

// Each character is an event and so takes a wait of its own. The cast keeps codes from 128 up from
// turning negative.
void Tour::Type(std::string_view cp437) {
    for (char c : cp437) Key(keys::CharacterKey(static_cast<std::uint8_t>(c)));
}

// Called at the start of both runs. It overwrites or empties what an earlier run of the same tour
// left, so that no old result is read back.
void Tour::PrepareHarness() const {
    const fs::path d = root_ / "d";
    fs::copy_file(FixturePath("TOURDRV.COM"), d / "TOURDRV.COM",
                  fs::copy_options::overwrite_existing);
    fs::copy_file(program, d / program.filename(), fs::copy_options::overwrite_existing);
    if (probeStack)
        fs::copy_file(program.parent_path() / "tools" / "STACKHW.EXE", d / "STACKHW.EXE",
                      fs::copy_options::overwrite_existing);
    std::ofstream script(d / "SCRIPT.BIN", std::ios::binary);
    // The year goes low byte first: 1994 is 07CA hex, written as CA 07.
    const std::uint8_t head[10] = {static_cast<std::uint8_t>(now.year & 0xFF),
                                   static_cast<std::uint8_t>(now.year >> 8),
                                   now.month,
                                   now.day,
                                   now.dayOfWeek,
                                   now.hour,
                                   now.minute,
                                   now.second,
                                   now.hundredths,
                                   static_cast<std::uint8_t>(mouse)};
    script.write(reinterpret_cast<const char*>(head), sizeof head);
    // Five bytes an event: the kind, then a and b, low byte first. Wheel(2) gives 04 02 00 00 00,
    // and Wheel(-1) gives 04 FF FF 00 00. No count and no end mark is written.
    for (const Event& e : events) {
        const auto a = static_cast<std::uint16_t>(e.a);
        const auto b = static_cast<std::uint16_t>(e.b);
        const std::uint8_t bytes[5] = {
            static_cast<std::uint8_t>(e.kind), static_cast<std::uint8_t>(a & 0xFF),
            static_cast<std::uint8_t>(a >> 8), static_cast<std::uint8_t>(b & 0xFF),
            static_cast<std::uint8_t>(b >> 8)};
        script.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    std::ofstream(d / "TOUR.REC", std::ios::binary | std::ios::trunc).close();
    std::ofstream(d / "OUT.TXT", std::ios::binary | std::ios::trunc).close();
    // InDosbox takes its stack figure from this file, so an old one must not survive. Removing a
    // file that is not there is no error.
    fs::remove(d / "STACK.TXT");
}

Outcome Tour::OnTestMachine() const {
    PrepareHarness();
    // The program runs inside the test process, so state left by an earlier tour would otherwise
    // carry over into this one.
    ResetProgramState();
    VirtualMachine vm;
    // kVga sets both flags, kCga only the colour display, kHercules neither.
    vm.config.colourDisplay = machine != Machine::kHercules;
    vm.config.egaOrVga = machine == Machine::kVga;
    vm.config.equipmentWord = kDosboxEquipment;
    vm.mouseDriver = mouse == Mouse::kDriver;
    Mirror(vm, root_ / "c", "C:\\");
    vm.drive('C').rootDotEntries = true;
    vm.AddDrive('D').rootDotEntries = true;
    Mirror(vm, root_ / "d", "D:\\");
    for (auto [letter, kind] : mounts_) {
        vm.AddDrive(letter, kind).rootDotEntries = true;
        Mirror(vm, root_ / std::string(1, static_cast<char>(std::tolower(letter))),
               std::string(1, letter) + ":\\");
    }
    // DOSBox brings a Z: drive of its own, and the tour's default PATH names it.
    vm.AddDrive('Z');
    vm.SetCurrentDirectory(startDirectory);
    // DOS keeps the blank after the program's name in the command tail: "/DN" arrives as " /DN".
    vm.commandTail = arguments.empty() ? "" : " " + arguments;
    vm.environment["PATH"] = path;
    vm.now = now;
    for (const auto& [dosPath, child] : children_) {
        platform::virtual_pc::ChildProgram fixture;
        if (child == Child::kTooBig) fixture.startError = platform::dos_error::kNotEnoughMemory;
        if (child == Child::kEchoTailFail) fixture.exitCode = kEchoTailFailCode;
        if (child == Child::kRemoveDir)
            fixture.run = [](VirtualMachine& m) {
                // The child now running is the last entry of `executions`. Its tail starts with
                // the blank after the name, which is skipped to get the path.
                std::string tail = m.executions.back().commandTail;
                m.Remove(tail.substr(tail.find_first_not_of(' ')));
            };
        else if (child != Child::kTooBig)
            fixture.run = [](VirtualMachine& m) {
                Teletype(m.pc(), m.executions.back().commandTail + "\r\n");
            };
        vm.AddProgram(dosPath, std::move(fixture));
    }
    // The whole input is queued before the program starts, with a snapshot ahead of each event and
    // one more after the last. "xy" therefore gives three waits if the program is still waiting at
    // the end.
    for (const Event& e : events) {
        vm.Snapshot();
        switch (e.kind) {
            case Event::Kind::kKey:
                vm.Key(static_cast<std::uint16_t>(e.a));
                break;
            case Event::Kind::kPointer:
                vm.MouseAt(static_cast<std::uint16_t>(e.a), static_cast<std::uint16_t>(e.b));
                break;
            case Event::Kind::kPress:
                vm.MousePressOnCell(e.a, e.b);
                break;
            case Event::Kind::kWheel:
                vm.MouseWheel(e.a);
                break;
            case Event::Kind::kTick:
                vm.TickHundredths(e.a);
                break;
        }
    }
    vm.Snapshot();
    Outcome out;
    out.exitCode = vm.Run([] { TorlaneMain(); });
    out.scriptUsedUp = !out.exitCode.has_value();
    // The program's output is put on the screen after its end and before CurrentScreen is taken,
    // so that `out.last` shows it. A program still waiting gets none of it on its last screen.
    if (!redirectOutput && out.exitCode) Teletype(vm.pc(), vm.standardOutput);
    if (redirectOutput) out.standardOutput = vm.standardOutput;
    for (const auto& s : vm.snapshots) out.waits.push_back(FromMachine(s));
    out.last = FromMachine(vm.CurrentScreen());
    out.currentDir = vm.CurrentDirectory();
    out.keysLeft = vm.keysLeftInRing;
    for (const auto& e : vm.executions) out.executions.push_back({e.path, e.commandTail});
    return out;
}

}  // namespace tour
