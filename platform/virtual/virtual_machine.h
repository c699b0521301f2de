// The test machine: every service of the emulated PC over memory. Drives, directories and files
// are held in memory with their attributes; the clock is set by the test; keys and mouse events
// come from a script, one event for each time the program waits; child programs start, fail and
// end as the test says; what the program hands over at its end is recorded.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/machine.h"

namespace platform::virtual_pc {

// Thrown out of the program when it ends, carrying the exit code.
struct ProgramEnded {
    int exitCode;
};
// Thrown out of the program when it waits for input and the script has nothing more.
struct ScriptExhausted {};

enum class DriveKind { HardDisk, Diskette, CdRom, Network };

struct Entry {
    std::string name;  // 8.3, as DOS reports it
    std::uint8_t attributes;
};

struct Drive {
    DriveKind kind = DriveKind::HardDisk;
    bool ready = true;
    std::string currentDir;  // "C:\DOS"
    // Directories by full path ("C:\", "C:\DOS"), each with its entries in the order DOS
    // reports them.
    std::map<std::string, std::vector<Entry>> directories;
    std::optional<std::uint16_t> deviceAttributes;  // overrides what the kind gives
};

struct ChildProgram {
    std::uint16_t startError = 0;                    // execute error code
    std::uint16_t exitCode = 0;                      // kind * 256 + return code
    std::function<void(class VirtualMachine&)> run;  // what it does while it runs
};

struct Execution {
    std::string path;
    std::string commandTail;
};

class VirtualMachine : public Display,
                       public InputSource,
                       public DosFiles,
                       public DosProcesses,
                       public ProcessControl,
                       public SystemClock {
  public:
    VirtualMachine();
    ~VirtualMachine() override;

    // --- Set-up before Start ---
    PcConfig config;  // colour display, EGA/VGA, equipment word
    bool mouseDriver = true;
    std::string commandTail;
    std::map<std::string, std::string> environment;
    DosDateTime now{1997, 3, 5, 3, 9, 4, 7, 0};

    // Creates the machine and installs it; the screen library starts.
    void Start();
    Machine& machine() { return *machine_; }
    Pc& pc() { return machine_->pc; }

    // --- Drives and files (DOS paths, upper case) ---
    Drive& AddDrive(char letter, DriveKind kind = DriveKind::HardDisk);
    Drive& drive(char letter) { return drives_.at(letter); }
    void AddDirectory(std::string_view path, std::uint8_t attributes = attr::kDirectory);
    void AddFile(std::string_view path, std::uint8_t attributes = attr::kArchive);
    void Remove(std::string_view path);               // a file or a whole directory tree
    void SetCurrentDirectory(std::string_view path);  // also makes its drive current
    std::string CurrentDirectory() const;
    // The number of diskette drives the equipment word reports (1..4).
    void SetDisketteDrives(int count);
    // Overrides the CD-ROM range that the CD-ROM drives give.
    void SetCdRomRange(std::uint16_t count, std::uint16_t first);

    // --- Children ---
    void AddProgram(std::string_view path, ChildProgram child);
    std::vector<Execution> executions;

    // --- The script: one event is delivered each time the program waits for input ---
    void Key(std::uint16_t keyWord);
    void Type(std::string_view cp437);               // one key per character
    void MouseAt(std::uint16_t x, std::uint16_t y);  // the pointer as the next poll reads it
    // Presses on the top-left cell, on the title line, where no menu has an item.
    void MousePress(int presses = 1);
    // A press on a screen cell (1-based), as a terminal reports it; the pointer stays.
    void MousePressOnCell(int column, int row);
    void MouseWheel(int notches);  // positive downwards
    void KeyAndMouseAt(std::uint16_t keyWord, std::uint16_t x, std::uint16_t y);
    void Tick(int seconds);  // the clock moves on; no key
    void TickHundredths(int hundredths);
    // Runs at that wait without taking its place; the next event follows at once.
    void At(std::function<void(VirtualMachine&)> action);
    void Snapshot();  // keeps the screen of that wait in `snapshots`
    std::size_t PendingEvents() const { return script_.size(); }
    std::size_t waits = 0;

    // --- What the program left ---
    struct Screen {
        std::array<std::uint8_t, kVideoBytes> video;
        int cursorColumn, cursorRow;  // 1-based screen coordinates
        bool cursorHidden;
    };
    std::vector<Screen> snapshots;
    Screen CurrentScreen() const;
    std::string standardOutput;  // code page 437
    std::optional<int> exitCode;
    std::string keysLeftInRing;  // the characters in the keyboard ring at the end
    // Hand-over events in order: "dos-screen", "hand-over", "take-back".
    std::vector<std::string> terminalLog;
    int presents = 0;

    // Runs the whole program with the command tail until it ends or waits past the script.
    // Returns the exit code, or nullopt when it was still waiting (or returned).
    std::optional<int> Run(std::function<void()> program);

    // --- Services ---
    void Present(const Pc& pc) override;
    void ShowDosScreen() override;
    void AwaitInput(Pc& pc, MouseDriver& mouse) override;
    std::uint16_t GetCurrentDir(std::uint8_t drive, DosPath& path) override;
    std::uint16_t ChangeDir(std::string_view path) override;
    std::uint16_t FindFirst(std::string_view mask, std::uint8_t attributes,
                            SearchRec& rec) override;
    std::uint16_t FindNext(SearchRec& rec) override;
    DosPath ExpandPath(std::string_view name) override;
    DosPathList TypedPath(std::string_view typed) override;
    bool FileExists(std::string_view path) override;
    bool IsProgram(std::string_view path) override;
    bool DriveDeviceAttributes(std::uint8_t drive, std::uint16_t& attributes) override;
    void CdRomDrives(std::uint16_t& count, std::uint16_t& first) override;
    void HandOverTerminal() override;
    void TakeBackTerminal() override;
    std::uint16_t Execute(std::string_view path, std::string_view commandTail) override;
    std::uint16_t TakeChildExitCode() override;
    std::string_view CommandTail() override;
    DosPathList GetEnvironment(std::string_view name) override;
    void WriteStandardOutput(std::string_view cp437) override;
    [[noreturn]] void Terminate(std::uint8_t exitCode, const Pc& pc) override;
    DosDateTime Now() override;

  private:
    struct Event {
        enum class Kind {
            Key,
            MouseAt,
            MousePress,
            MousePressOnCell,
            MouseWheel,
            Tick,
            Action
        } kind;
        std::uint16_t key = 0;
        bool withKey = false;
        int a = 0, b = 0;
        std::function<void(VirtualMachine&)> action;
    };
    std::deque<Event> script_;
    std::unique_ptr<Machine> machine_;
    std::map<char, Drive> drives_;
    char currentDrive_ = 'C';
    std::optional<std::pair<std::uint16_t, std::uint16_t>> cdRomRange_;
    std::map<std::string, ChildProgram> programs_;
    std::uint16_t childExitCode_ = 0;
    std::vector<std::vector<Entry>> searches_;

    // The drive and full path a DOS path names, against the current directories.
    bool Resolve(std::string_view path, char& letter, std::string& full) const;
    const std::vector<Entry>* Directory(char letter, const std::string& full) const;
    void AddEntry(std::string_view path, std::uint8_t attributes);
};

}  // namespace platform::virtual_pc
