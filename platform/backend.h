// What a host supplies to the emulated PC: the screen it is shown on, the input it is fed from,
// the DOS file and process services, the clock and the program's own process. The real host
// lives in platform/host/, the test machine in platform/virtual/.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/counted_text.h"
#include "platform/dos_types.h"

namespace platform {

class Pc;
class MouseDriver;

// Video memory onto a real screen.
class Display {
  public:
    virtual ~Display() = default;
    // Everything written so far becomes visible.
    virtual void Present(const Pc& pc) = 0;
    // The saved DOS screen is put back: the host shows the user's own screen again until the
    // next Present.
    virtual void ShowDosScreen() = 0;
};

// Keys into the BIOS ring and mouse events into the driver.
class InputSource {
  public:
    virtual ~InputSource() = default;
    // Called when the program looks for a key and none is waiting. Delivers what the user has
    // done since; may wait, but returns at the latest at the next change of the clock second.
    virtual void AwaitInput(Pc& pc, MouseDriver& mouse) = 0;
};

// The DOS drive, directory and search services. Paths are DOS paths in code page 437.
class DosFiles {
  public:
    virtual ~DosFiles() = default;
    // Drive 0 = current, 1 = A:. Returns a DOS error code (15 for a drive that does not exist).
    virtual std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) = 0;
    // Returns the I/O result: 0, 3 path not found, 15 invalid drive, 152 drive not ready, ...
    virtual std::uint16_t ChangeDir(std::string_view path) = 0;
    // Return a DOS error code: 0 while entries come, 18 no more files, 3 path not found, ...
    // `reported` holds the bits the caller reads in rec.attr: the others may stay clear where
    // finding them would cost a call for each entry (the read-only bit of a host's file).
    virtual std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes, SearchRec& rec,
                                    std::uint8_t reported = attr::kEvery) = 0;
    virtual std::uint16_t FindNext(SearchRec& rec) = 0;
    // A full upper-case DOS path against the current drive and directory; a file's path may
    // pass the 67 characters of a directory's. Empty when even that does not hold it.
    virtual DosFilePath ExpandPath(std::string_view name) = 0;
    // A path as the user typed it, in the form the path split takes. A host whose names are
    // longer than 8.3 reads "~" at the start as the user's home directory and a last component
    // given by its host name as that entry's short name, and gives a directory too long for
    // the split in its DOS form; DOS names stay as they are.
    virtual DosPathList TypedPath(std::string_view typed) = 0;
    // Whether a file (not a directory) of that path exists.
    virtual bool FileExists(std::string_view path) = 0;
    // Whether the chosen file of that full path is a program, run rather than opened in the
    // editor: DOS tells by the name, a host by what the file is.
    virtual bool IsProgram(std::string_view path) = 0;
    // Interrupt 21h, 4409h for drive n (1 = A:): false for a drive that does not exist.
    virtual bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) = 0;
    // Interrupt 2Fh, 1500h: the number of CD-ROM drive letters and the first (0 = A:).
    virtual void CdRomDrives(std::uint16_t& count, std::uint16_t& first) = 0;
};

// Child programs.
class DosProcesses {
  public:
    virtual ~DosProcesses() = default;
    // The screen and keyboard go to a child and come back (the run time's vector swap).
    virtual void HandOverTerminal() = 0;
    virtual void TakeBackTerminal() = 0;
    // Runs path with the command tail; returns the execute error code (0: it ran and ended).
    virtual std::uint16_t Execute(std::string_view path, std::string_view commandTail) = 0;
    // Termination kind * 256 + return code of the child that ended last; reading clears it.
    virtual std::uint16_t TakeChildExitCode() = 0;
};

// The program's own process: its command line, environment, standard output and end.
class ProcessControl {
  public:
    virtual ~ProcessControl() = default;
    // The DOS command tail, in code page 437.
    virtual std::string_view CommandTail() = 0;
    virtual DosPathList GetEnvironment(std::string_view name) = 0;
    virtual void WriteStandardOutput(std::string_view cp437) = 0;
    [[noreturn]] virtual void Terminate(std::uint8_t exitCode, const Pc& pc) = 0;
};

class SystemClock {
  public:
    virtual ~SystemClock() = default;
    virtual DosDateTime Now() = 0;
};

// One host: every service the emulated PC needs, with the configuration it reports at start.
//
// Invariants: every service is set; a Machine refuses a backend with one missing, naming it on
// standard error, before anything can call it. The backend points to services it does not own:
// whoever supplies them keeps them alive, in one piece, for as long as a machine built on them
// is installed. `config` and `mouseDriver` are read once, when the machine is built.
struct Backend {
    PcConfig config;
    bool mouseDriver = false;
    Display* display = nullptr;
    InputSource* input = nullptr;
    DosFiles* files = nullptr;
    DosProcesses* processes = nullptr;
    ProcessControl* process = nullptr;
    SystemClock* clock = nullptr;
};

}  // namespace platform
