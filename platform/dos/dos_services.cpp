// The DOS services on the real machine: interrupt 21h for the drives, directories, searches,
// children, date and time; the PSP for the command tail and the environment; interrupts 11h and
// 2Fh for the drive probes. A critical error (a drive without a disk) fails the call through
// the run time's own handler and becomes the I/O result 150 + its code.
#include <cstdlib>

#include "platform/command_tail.h"
#include "platform/dos.h"
#include "platform/dos/dos_machine.h"
#include "platform/dos/real_mode.h"
#include "platform/dos_path.h"

namespace dos {

namespace {

using platform::dos::Interrupt;
using platform::dos::Near;
using platform::dos::Registers;
using platform::dos::WithDataSegment;

constexpr std::uint8_t kDos = 0x21;
// The length byte; the characters follow from 0x81.
constexpr std::uint16_t kPspCommandTail = 0x80;
constexpr std::uint16_t kPspEnvironment = 0x2C;
constexpr std::uint16_t kPspFirstFcb = 0x5C;
constexpr std::uint16_t kPspSecondFcb = 0x6C;
constexpr std::uint16_t kCriticalErrorBase = 150;
// The DOS error code for a call that a critical-error handler chose to fail.
constexpr std::uint16_t kFailOnCriticalError = 83;
constexpr std::size_t kMaxTail = 126;

// An ASCIIZ copy of a path for DOS; longer paths are cut, as DOS would refuse them anyway.
struct AsciizPath {
    explicit AsciizPath(std::string_view path) {
        std::size_t n = path.size() < sizeof(text) - 1 ? path.size() : sizeof(text) - 1;
        for (std::size_t i = 0; i < n; ++i) text[i] = path[i];
        text[n] = 0;
    }
    char text[128] = {};
};

// The find record DOS fills (the DTA): 21 bytes of its own, then what the program reads.
struct [[gnu::packed]] FindRecord {
    // DOS keeps its place in the search here, so these bytes must survive unchanged from FindFirst
    // to the last FindNext.
    std::uint8_t reserved[21];
    std::uint8_t attr;
    std::uint16_t time, date;
    std::uint32_t size;
    char name[13];
};
// 21 + 1 + 2 + 2 + 4 + 13 = 43. Without packing, size would move from offset 26 to 28 and DOS's
// data would be misread.
static_assert(sizeof(FindRecord) == 43);

// The block of interrupt 21h, 4B00h.
struct [[gnu::packed]] ExecBlock {
    std::uint16_t environment;  // 0: the parent's
    std::uint16_t tailOffset, tailSegment;
    std::uint16_t fcb1Offset, fcb1Segment;
    std::uint16_t fcb2Offset, fcb2Segment;
};

// Everything the DOS calls here keep between calls. Being static, it lies in the data segment,
// where Near can give DOS the offsets of the search record and the execution block.
struct State {
    CountedText<127> commandTail;
    std::uint16_t ioResult = 0;
    std::uint16_t dosError = 0;
    std::uint16_t childExitCode = 0;
    bool vectorsSwapped = false;
    // One record serves all searches: a new FindFirst overwrites the place of the one before, so
    // an outer search cannot be continued after an inner one.
    FindRecord search{};
    std::uint8_t execTail[kMaxTail + 2] = {};
    ExecBlock execBlock{};
};
// Initialised at compile time, so no later constructor can wipe the command tail that StartUp
// stores before the program's own start-up.
constinit State state;

// Interrupt 21h. The error code of a failed call, 0 otherwise; a critical error in it reads as
// 150 + its code.
std::uint16_t Call(Registers& r) {
    // Throws away a critical error left by an earlier call, such as one made through Interrupt
    // directly, so that it is not blamed on this one.
    TakeCriticalError();
    r = Interrupt(kDos, r);
    std::uint32_t critical = TakeCriticalError();
    if (!r.Carry()) return 0;
    // The low byte holds the critical code: 0x102 gives 150 + 2 = 152. Error 83 with no code
    // recorded gives plain 150.
    if (critical != 0 || r.ax == kFailOnCriticalError)
        return static_cast<std::uint16_t>(kCriticalErrorBase + (critical & 0xFF));
    return r.ax;
}

std::uint8_t CurrentDrive() {
    Registers r;
    r.ax = 0x1900;
    return static_cast<std::uint8_t>(Interrupt(kDos, r).ax & 0xFF);  // 0 = A:
}

// Drive 0 = current, 1 = A:. A DOS error code.
std::uint16_t CurrentDir(std::uint8_t drive, DosPath& dir) {
    char buffer[64] = {};
    Registers r = WithDataSegment();
    r.ax = 0x4700;
    r.dx = drive;
    r.si = Near(buffer);
    if (std::uint16_t error = Call(r)) return error;
    // DOS returns the path without drive and leading backslash, so both are put in front.
    // CurrentDrive counts from 0 but the parameter from 1: drive 3 with "GAMES" gives "C:\GAMES",
    // and a root directory gives "C:\".
    char letter = static_cast<char>('A' + (drive == 0 ? CurrentDrive() : drive - 1));
    char head[3] = {letter, ':', '\\'};
    dir.Assign(std::string_view(head, 3));
    dir.Append(std::string_view(buffer));
    return 0;
}

bool FileExists(std::string_view path) {
    AsciizPath name(path);
    Registers r = WithDataSegment();
    r.ax = 0x4300;
    r.dx = Near(name.text);
    // CX holds attributes only after a successful call, hence the order of the tests. A directory
    // of that name does not count as a file.
    return Call(r) == 0 && (r.cx & platform::attr::kDirectory) == 0;
}

// DOS has a single transfer address for find results. It is set before each search call, so that a
// search does not depend on where the address was last pointed.
void SetSearchRecord() {
    Registers r = WithDataSegment();
    r.ax = 0x1A00;
    r.dx = Near(&state.search);
    Interrupt(kDos, r);
}

void FillSearchRec(SearchRec& rec) {
    // Only the attribute and the zero-ended name are handed on; time, date and size stay behind in
    // the record.
    rec.attr = state.search.attr;
    rec.name = DosName(std::string_view(state.search.name));
}

}  // namespace

int ParamCount() {
    return platform::CommandTailWordCount(state.commandTail.View());
}

CountedText<127> ParamStr(int n) {
    if (n < 1) return {};
    return CountedText<127>(platform::CommandTailWord(state.commandTail.View(), n));
}

void Halt(std::uint8_t exitCode) {
    Registers r;
    r.ax = static_cast<std::uint16_t>(0x4C00 | exitCode);
    Interrupt(kDos, r);
    std::abort();  // DOS does not come back
}

void WriteStandardOutput(std::string_view text) {
    Registers r = WithDataSegment();
    r.ax = 0x4000;
    r.bx = 1;
    r.cx = static_cast<std::uint16_t>(text.size());
    r.dx = Near(text.data());
    Call(r);
}

void GetDir(std::uint8_t drive, DosPath& dir) {
    if (CurrentDir(drive, dir) != 0) dir.Clear();
}

void ChDir(std::string_view path) {
    state.ioResult = 0;
    if (path.empty()) return;
    if (path.size() >= 2 && path[1] == ':') {
        // Either case is taken: "d:" and "D:" both give 3, as this call counts from A: = 0.
        auto drive = static_cast<std::uint8_t>(platform::UpperAscii(path[0]) - 'A');
        Registers r;
        r.ax = 0x0E00;
        r.dx = drive;
        Interrupt(kDos, r);
        // Selecting a drive reports no error of its own, so the current drive is read back to see
        // whether the change took place.
        if (CurrentDrive() != drive) {
            state.ioResult = platform::dos_error::kInvalidDrive;
            return;
        }
        // A bare "D:" is done once the drive is selected. With a longer path the directory change
        // follows, and if that fails the new drive stays selected.
        if (path.size() == 2) return;
    }
    AsciizPath dir(path);
    Registers r = WithDataSegment();
    r.ax = 0x3B00;
    r.dx = Near(dir.text);
    state.ioResult = Call(r);
}

std::uint16_t IoResult() {
    std::uint16_t result = state.ioResult;
    state.ioResult = 0;
    return result;
}

std::uint16_t DosError() {
    return state.dosError;
}

// DOS reports every bit at no cost.
void FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec, std::uint8_t) {
    SetSearchRecord();
    AsciizPath pattern(mask);
    Registers r = WithDataSegment();
    r.ax = 0x4E00;
    r.cx = attributes;
    r.dx = Near(pattern.text);
    state.dosError = Call(r);
    // After a failure rec keeps its former contents, so DosError must be checked before rec is
    // read.
    if (state.dosError == 0) FillSearchRec(rec);
}

void FindNext(SearchRec& rec) {
    // There is no search handle: DOS goes on from the reserved bytes of the shared record,
    // whatever rec is passed.
    SetSearchRecord();
    Registers r = WithDataSegment();
    r.ax = 0x4F00;
    state.dosError = Call(r);
    if (state.dosError == 0) FillSearchRec(rec);
}

bool FSplit(std::string_view path, DosPath& dir, CountedText<8>& name, CountedText<4>& ext) {
    return platform::SplitPath(path, dir, name, ext);
}

DosFilePath FExpand(std::string_view name) {
    std::uint8_t drive = 0;
    if (name.size() >= 2 && name[1] == ':')
        drive = static_cast<std::uint8_t>(platform::UpperAscii(name[0]) - 'A' + 1);
    DosPath base;
    if (CurrentDir(drive, base) != 0) {
        // When the directory cannot be read, for instance with no disk in the drive, the name is
        // resolved against the root, so a full path still results.
        char root[3] = {static_cast<char>(drive == 0 ? 'A' + CurrentDrive() : 'A' + drive - 1), ':',
                        '\\'};
        base.Assign(std::string_view(root, 3));
    }
    DosFilePath full;
    platform::ResolvePath(base.View(), name, full);
    return full;
}

DosPathList TypedPath(std::string_view typed) {
    return DosPathList(typed);
}

// As DOS tells it: by the text of the path alone.
bool IsProgram(std::string_view path) {
    // The comparison is exact, so the path has to be in capitals already.
    return path.find(".EXE") != std::string_view::npos ||
           path.find(".COM") != std::string_view::npos;
}

CountedText<255> GetEnv(std::string_view name) {
    // The PSP holds only the segment of the environment; its strings start at offset 0 there.
    std::uint16_t segment = platform::dos::PeekWord(ProgramSegmentPrefix, kPspEnvironment);
    std::uint16_t at = 0;
    // Strings "NAME=value", each ended by a zero, the block by an empty one.
    while (platform::dos::PeekByte(segment, at) != 0) {
        std::uint16_t i = 0;
        auto hereAt = [&] { return static_cast<std::uint16_t>(at + i); };
        // Letters match in either case. The zero ending a string equals no character of an
        // ordinary name, so the comparison stops there.
        while (i < name.size() && platform::UpperAscii(static_cast<char>(platform::dos::PeekByte(
                                      segment, hereAt()))) == platform::UpperAscii(name[i]))
            ++i;
        // The equals sign must follow at once, so PATH does not match PATHEXT=. For "PATH=C:\" the
        // name ends at i = 4 and the value starts at at + 5.
        bool match = i == name.size() && platform::dos::PeekByte(segment, hereAt()) == '=';
        if (match) at = static_cast<std::uint16_t>(hereAt() + 1);
        CountedText<255> value;
        // Serves both outcomes: on a match it collects the value, otherwise it only walks to the
        // zero ending this string, and the step after it moves on to the next one.
        for (std::uint8_t c; (c = platform::dos::PeekByte(segment, at)) != 0; ++at)
            if (match) value.Append(std::string_view(reinterpret_cast<const char*>(&c), 1));
        if (match) return value;
        ++at;
    }
    return {};
}

CountedText<79> FSearch(std::string_view name, std::string_view list) {
    return platform::SearchAlong(name, list,
                                 [](std::string_view path) { return FileExists(path); });
}

void SwapVectors() {
    // The flag starts false because StartUp has already installed the handlers. The first call
    // therefore hands them over and the second takes them back, so calls must be paired.
    state.vectorsSwapped = !state.vectorsSwapped;
    if (state.vectorsSwapped)
        HandOverHandlers();
    else
        TakeBackHandlers();
}

void Exec(std::string_view path, std::string_view commandTail) {
    constexpr std::size_t kMaxPath = 80;
    AsciizPath program(path.substr(0, kMaxPath));
    commandTail = commandTail.substr(0, kMaxTail);
    // DOS expects a counted string closed by a carriage return that is not counted: "/S" is stored
    // as 2, '/', 'S', 13. A full tail of 126 characters exactly fills the 128 bytes.
    state.execTail[0] = static_cast<std::uint8_t>(commandTail.size());
    for (std::size_t i = 0; i < commandTail.size(); ++i)
        state.execTail[1 + i] = static_cast<std::uint8_t>(commandTail[i]);
    state.execTail[1 + commandTail.size()] = '\r';
    const std::uint16_t ds = platform::dos::DataSegment();
    // The child inherits the environment and receives this program's own two file control blocks;
    // they are not built from the new tail.
    state.execBlock = {0,
                       Near(state.execTail),
                       ds,
                       kPspFirstFcb,
                       ProgramSegmentPrefix,
                       kPspSecondFcb,
                       ProgramSegmentPrefix};
    std::uint32_t result = ExecuteProgram(program.text, &state.execBlock);
    // Bit 16 marks a failure and is masked off: 0x10002 leaves DosError 2, file not found.
    state.dosError = static_cast<std::uint16_t>(result & 0xFFFF);
    // Cleared first, so that after a failed start DosExitCode does not report an earlier child.
    state.childExitCode = 0;
    if (result != 0) return;
    Registers r;
    // DOS gives a child's code out only once, so it is fetched now and kept until DosExitCode asks
    // for it.
    r.ax = 0x4D00;
    state.childExitCode = Interrupt(kDos, r).ax;
}

std::uint16_t DosExitCode() {
    std::uint16_t code = state.childExitCode;
    state.childExitCode = 0;
    return code;
}

void GetDate(std::uint16_t& year, std::uint8_t& month, std::uint8_t& day, std::uint8_t& dayOfWeek) {
    Registers r;
    r.ax = 0x2A00;
    r = Interrupt(kDos, r);
    // The year comes whole in CX, month and day in the halves of DX, and the weekday in AL with 0
    // for Sunday.
    year = r.cx;
    month = static_cast<std::uint8_t>(r.dx >> 8);
    day = static_cast<std::uint8_t>(r.dx & 0xFF);
    dayOfWeek = static_cast<std::uint8_t>(r.ax & 0xFF);
}

void GetTime(std::uint8_t& hour, std::uint8_t& minute, std::uint8_t& second,
             std::uint8_t& hundredths) {
    Registers r;
    r.ax = 0x2C00;
    r = Interrupt(kDos, r);
    // Hour and minute share CX, second and hundredths DX: 14:05 arrives as CX = 0x0E05.
    hour = static_cast<std::uint8_t>(r.cx >> 8);
    minute = static_cast<std::uint8_t>(r.cx & 0xFF);
    second = static_cast<std::uint8_t>(r.dx >> 8);
    hundredths = static_cast<std::uint8_t>(r.dx & 0xFF);
}

std::uint16_t EquipmentList() {
    return Interrupt(0x11, Registers{}).ax;
}

// True means only that the drive exists. Whether it is remote stands in bit 12 of attributes,
// which is left untouched when the result is false.
bool IsDriveRemote(std::uint8_t drive, std::uint16_t& attributes) {
    Registers r;
    r.ax = 0x4409;
    r.bx = drive;
    r = Interrupt(kDos, r);
    if (r.Carry()) return false;
    attributes = r.dx;
    return true;
}

bool CdRomInstallationCheck(std::uint16_t& count, std::uint16_t& first) {
    // All registers start at zero. If no CD-ROM extension answers, BX comes back as it went in and
    // the count reads 0.
    Registers r;
    r.ax = 0x1500;
    r = Interrupt(0x2F, r);
    count = r.bx;
    first = r.cx;
    return !r.Carry();
}

}  // namespace dos

namespace platform::dos {

void StartUp() {
    std::uint8_t length = PeekByte(ProgramSegmentPrefix, ::dos::kPspCommandTail);
    // At most 127 characters are taken: the last would be at 0x81 + 126 = 0xFF, the final byte of
    // the PSP, and that is also the capacity of commandTail.
    for (std::uint16_t i = 0; i < length && i < ::dos::kMaxTail + 1; ++i) {
        // Copied byte by byte because the PSP lies in another segment, while ParamStr and
        // ParamCount need a view into the data segment.
        char c = static_cast<char>(PeekByte(ProgramSegmentPrefix, ::dos::kPspCommandTail + 1 + i));
        ::dos::state.commandTail.Append(std::string_view(&c, 1));
    }
    InstallHandlers();
}

}  // namespace platform::dos
