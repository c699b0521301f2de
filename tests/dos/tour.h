// A tour: one run of the whole program from its start to its end, with the same tree, command
// line and input, played on the test machine and in DOSBox, and what each run showed and left.
// The two outcomes are compared screen for screen.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/dos_types.h"
#include "platform/pc.h"

namespace tour {

// The DOSBox machine, and the configuration the test machine is given for it (tour_dosbox.cpp
// names them in this order).
enum class Machine { kVga, kCga, kHercules };

struct Event {
    enum class Kind : std::uint8_t {
        kKey = 1,
        kPointer = 2,  // the pointer to a, b (mouse units)
        kPress = 3,    // a left press on cell a, b
        kWheel = 4,    // a notches, positive towards the user
        kTick = 6,     // the clock on by a hundredths, within the day; no input
    } kind;
    std::int16_t a = 0, b = 0;
};

// The mouse driver the driver gives the program: its own, or none, the vector empty or at a
// bare IRET.
enum class Mouse : std::uint8_t { kDriver = 0, kEmptyVector = 1, kBareIret = 2 };

// Child programs of the fixtures, as the tour puts them into its tree (tour.cpp names their
// files in this order).
enum class Child {
    kEchoTail,      // writes its command tail and a new line on standard output, ends with 0
    kEchoTailFail,  // the same, ends with exit code 7
    kTooBig,        // an .EXE that asks for more memory than there is: it cannot start
    kRemoveDir,     // removes the directory its command tail names, ends with 0
};
inline constexpr std::uint8_t kEchoTailFailCode = 7;

// One screen: at a wait, or at the end.
struct Screen {
    std::array<std::uint8_t, platform::kVideoBytes> video{};
    int column = 1, row = 1;  // the cursor, 1-based
    bool cursorHidden = false;
    std::uint8_t cursorStart = 0, cursorEnd = 0;  // the shape's scan lines
};

struct Execution {
    std::string path;
    std::string commandTail;
};

struct Outcome {
    std::vector<Screen> waits;  // at each wait, before the event of that wait is delivered
    bool scriptUsedUp = false;  // the program waited once more after the last event
    std::optional<int> exitCode;
    Screen last;                 // at the end (or at the wait that found the script used up)
    std::string currentDir;      // at the end: "C:\DIR"
    std::string keysLeft;        // the characters in the keyboard ring at the end
    std::string standardOutput;  // what went to D:\OUT.TXT, when the tour redirects it
    std::vector<Execution> executions;
    // In DOSBox with `probeStack`: the deepest the program's stack went, in bytes.
    std::optional<int> stackHighWater;
};

class Tour {
  public:
    // Makes an empty tree (drive C:) and harness drive (D:) in a fresh temporary directory.
    explicit Tour(std::string_view name);
    ~Tour();
    Tour(const Tour&) = delete;
    Tour& operator=(const Tour&) = delete;

    // --- The tree, by DOS path (upper-case 8.3 names): on C:, or on a drive mounted below ---
    // A further drive: a diskette drive (A: or B:), a CD-ROM drive of the CD-ROM extensions or
    // a hard disk, over a directory of its own.
    void Mount(char letter, platform::DriveKind kind);
    void Directory(std::string_view dosPath);
    void File(std::string_view dosPath, std::string_view content = "text\r\n");
    void Program(std::string_view dosPath, Child child);

    // --- The run ---
    // The program under test, started from drive D: by its file name.
    std::filesystem::path program;
    Machine machine = Machine::kVga;
    Mouse mouse = Mouse::kDriver;
    std::string startDirectory = "C:\\";
    std::string arguments;        // after the program's name, as typed ("/DN")
    std::string path = "Z:\\";    // the DOS PATH
    bool redirectOutput = false;  // standard output into D:\OUT.TXT
    // In DOSBox, STACKHW.EXE (the build's probe) right after the program, in the memory it had.
    bool probeStack = false;
    platform::DosDateTime now{1994, 6, 17, 5, 10, 30, 15, 0};

    // --- The input, one event a wait ---
    void Key(std::uint16_t keyWord) {
        events.push_back({Event::Kind::kKey, static_cast<std::int16_t>(keyWord), 0});
    }
    void Keys(std::initializer_list<std::uint16_t> keyWords) {
        for (std::uint16_t keyWord : keyWords) Key(keyWord);
    }
    void Type(std::string_view cp437);
    void PointerTo(int x, int y) {
        events.push_back(
            {Event::Kind::kPointer, static_cast<std::int16_t>(x), static_cast<std::int16_t>(y)});
    }
    void PressOnCell(int column, int row) {
        events.push_back({Event::Kind::kPress, static_cast<std::int16_t>(column),
                          static_cast<std::int16_t>(row)});
    }
    void TickHundredths(int hundredths) {
        events.push_back({Event::Kind::kTick, static_cast<std::int16_t>(hundredths), 0});
    }
    void Wheel(int notches) {
        events.push_back({Event::Kind::kWheel, static_cast<std::int16_t>(notches), 0});
    }
    std::vector<Event> events;

    Outcome OnTestMachine() const;
    // Empty `error` when DOSBox ran to its end.
    Outcome InDosbox(std::string& error) const;
    const std::vector<std::pair<char, platform::DriveKind>>& mounts() const { return mounts_; }

  private:
    std::string name_;
    std::filesystem::path root_;  // holds c/ and d/
    std::vector<std::pair<std::string, Child>> children_;
    std::vector<std::pair<char, platform::DriveKind>> mounts_;

    std::filesystem::path HostPath(std::string_view dosPath) const;
    void PrepareHarness() const;
};

// What differs between the two outcomes, for a failure message; empty when they are alike.
std::string Differences(const Outcome& testMachine, const Outcome& dosbox);

// The fixtures' files, as the build made them.
std::filesystem::path FixturePath(std::string_view fileName);

}  // namespace tour
