// The test machine: every service of the emulated PC over memory, each from a component of its
// own, as the real host composes its parts. Drives, directories and files are held in memory with
// their attributes; the clock is set by the test; keys and mouse events come from a script, one
// event for each time the program waits; child programs start, fail and end as the test says;
// what the program hands over at its end is recorded.
//
// Lifetime: a test sets the machine up (drives, files, programs, the command tail, the clock,
// the PC configuration), then Start builds the emulated PC from that configuration and installs
// it; the program's services reach the components through it from then on. Start again builds
// a fresh PC (video memory, keyboard ring and mouse driver afresh) over the same drives, clock and
// script. The VirtualMachine must outlive every call into the program, and it cannot be copied
// or moved: the installed PC and the components hold references into it.
//
// Invariants: each service has exactly one component; the fields below that name a component's
// state are that state, so a test may set or read them before Start, during a run (from At, or
// from a child's `run`) and after it. Until a test says otherwise each component answers as a
// quiet PC does: one hard disk C:, current and empty; a clock that stands still; no mouse event;
// a child program that is a file runs and ends with 0.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"
#include "platform/virtual/input_script.h"
#include "platform/virtual/virtual_clock.h"
#include "platform/virtual/virtual_display.h"
#include "platform/virtual/virtual_files.h"
#include "platform/virtual/virtual_process_control.h"
#include "platform/virtual/virtual_processes.h"

namespace platform::virtual_pc {

class VirtualMachine {
    // First, so that the fields bound to their state below are made after them.
    VirtualDisplay display_;
    VirtualClock clock_;
    VirtualFiles files_;
    VirtualProcesses processes_{*this, display_, files_};
    VirtualProcessControl process_;
    InputScript input_{*this, clock_};
    std::unique_ptr<Machine> machine_;

  public:
    VirtualMachine();
    ~VirtualMachine();
    VirtualMachine(const VirtualMachine&) = delete;
    VirtualMachine& operator=(const VirtualMachine&) = delete;

    // --- Set-up before Start ---
    PcConfig config;  // colour display, EGA/VGA, equipment word
    bool mouseDriver = true;
    std::string& commandTail = process_.commandTail;
    std::map<std::string, std::string>& environment = process_.environment;
    DosDateTime& now = clock_.now;
    std::string& homeDirectory = files_.homeDirectory;

    // Builds the PC and installs it; the screen library starts.
    void Start();
    Machine& machine() { return *machine_; }
    Pc& pc() { return machine_->pc; }

    // --- Drives and files (DOS paths, upper case) ---
    Drive& AddDrive(char letter, DriveKind kind = DriveKind::kHardDisk) {
        return files_.AddDrive(letter, kind);
    }
    Drive& drive(char letter) { return files_.drive(letter); }
    void AddDirectory(std::string_view path, std::uint8_t attributes = attr::kDirectory) {
        files_.AddDirectory(path, attributes);
    }
    void AddFile(std::string_view path, std::uint8_t attributes = attr::kArchive) {
        files_.AddFile(path, attributes);
    }
    void Remove(std::string_view path) { files_.Remove(path); }
    void SetCurrentDirectory(std::string_view path) { files_.SetCurrentDirectory(path); }
    std::string CurrentDirectory() const { return files_.CurrentDirectory(); }
    // The number of diskette drives the equipment word reports (1..4).
    void SetDisketteDrives(int count);
    void SetCdRomRange(std::uint16_t count, std::uint16_t first) {
        files_.SetCdRomRange(count, first);
    }

    // --- Children ---
    void AddProgram(std::string_view path, ChildProgram child) {
        processes_.AddProgram(path, std::move(child));
    }
    std::vector<Execution>& executions = processes_.executions;

    // --- The script: one event is delivered each time the program waits for input ---
    void Key(std::uint16_t keyWord) { input_.Key(keyWord); }
    void Type(std::string_view cp437) { input_.Type(cp437); }
    void MouseAt(std::uint16_t x, std::uint16_t y) { input_.MouseAt(x, y); }
    void MousePress(int presses = 1) { input_.MousePress(presses); }
    void MousePressOnCell(int column, int row) { input_.MousePressOnCell(column, row); }
    void MouseWheel(int notches) { input_.MouseWheel(notches); }
    void KeyAndMouseAt(std::uint16_t keyWord, std::uint16_t x, std::uint16_t y) {
        input_.KeyAndMouseAt(keyWord, x, y);
    }
    void Tick(int seconds) { input_.Tick(seconds); }
    void TickHundredths(int hundredths) { input_.TickHundredths(hundredths); }
    void At(std::function<void(VirtualMachine&)> action) { input_.At(std::move(action)); }
    void Snapshot();  // keeps the screen of that wait in `snapshots`
    std::size_t PendingEvents() const { return input_.PendingEvents(); }
    std::size_t& waits = input_.waits;

    // --- What the program left ---
    struct Screen {
        std::array<std::uint8_t, kVideoBytes> video;
        int cursorColumn, cursorRow;  // 1-based screen coordinates
        bool cursorHidden;
        std::uint8_t cursorStartLine, cursorEndLine;  // the shape, as video function 01h set it
    };
    std::vector<Screen> snapshots;
    Screen CurrentScreen() const;
    std::string& standardOutput = process_.standardOutput;  // code page 437
    std::optional<int>& exitCode = process_.exitCode;
    std::string& keysLeftInRing = process_.keysLeftInRing;
    std::vector<std::string>& terminalLog = display_.terminalLog;
    int& presents = display_.presents;

    // Runs the whole program with the command tail until it ends or waits past the script.
    // Returns the exit code, or nullopt when it was still waiting (or returned). Starts the
    // machine first if the test has not.
    std::optional<int> Run(std::function<void()> program);
};

}  // namespace platform::virtual_pc
