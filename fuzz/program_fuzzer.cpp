// The whole program on the test machine: a random tree in memory, then random keys, mouse
// events, clock steps and entries vanishing under it, then Esc a few times. The input: a byte
// of machine flags, a count of entries and two bytes for each, then one event per byte (some
// take the bytes after them). Invariants: the program never touches a cell outside the screen;
// it always ends within a few presses of Esc; when it ends, no window of its own is left over
// the DOS screen, which is back in every cell.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz_check.h"
#include "platform/keys.h"
#include "platform/virtual/virtual_machine.h"
#include "shell/startup.h"
#include "support/program_state.h"

namespace {

using platform::DriveKind;
using platform::virtual_pc::ChildProgram;
using platform::virtual_pc::VirtualMachine;

// The deepest screen is the parameter line: Esc goes back to the action menu, then to the
// prompt, then out. A box, the browser and the "Weiter" bar take fewer.
constexpr int kEscPresses = 3;
constexpr std::size_t kMaxEvents = 400;

constexpr std::uint16_t kCtrlL = keys::KeyWord(0x26, 0x0C);
// Enter and Down come more often than the rest, so that random input goes deep.
constexpr std::array<std::uint16_t, 24> kKeys = {
    keys::kEnter, keys::kEsc,  keys::kUp,       keys::kDown,      keys::kLeft,
    keys::kRight, keys::kPgUp, keys::kPgDn,     keys::kHome,      keys::kEnd,
    keys::kF1,    keys::kIns,  keys::kDel,      keys::kTab,       keys::kSpace,
    keys::kEnter, keys::kDown, keys::kDown,     keys::kEnter,     keys::kBackspace,
    kCtrlL,       keys::kF1,   keys::kShiftTab, keys::kCtrlBreak,  // Ctrl-Break reads as 0000h
};
// What a user types at the prompt and in the list, more often than anything else.
constexpr std::string_view kTyped = "\\\\\\.*~:*.*?ABCDEFGILMNOPRSTUXZ0129..";
// Names of 8.3 that reach 67 characters in a few levels, and names of programs.
constexpr std::array<std::string_view, 16> kNames = {
    "LONGNAME",     "DEEPDIR1",     "DEEPDIR2", "A",        "SUB",   "\x8ERGER", "README.TXT",
    "PROGRAM1.EXE", "TOOL.COM",     "RUN.BAT",  "EDIT.COM", "NOTES", "X.EXE",    "GAME.EXE",
    "DATA.DAT",     "ZZZZZZZZ.ZZZ",  // an 8.3 name at its longest
};
constexpr std::array<std::uint16_t, 5> kStartErrors = {0, 2, 5, 8, 11};
constexpr std::array<std::uint16_t, 4> kExitCodes = {0, 1, 0x0100, 0x0300};

class Reader {
  public:
    explicit Reader(std::string_view input) : input_(input) {}
    bool Done() const { return at_ >= input_.size(); }
    std::uint8_t Next() { return Done() ? 0 : static_cast<std::uint8_t>(input_[at_++]); }

  private:
    std::string_view input_;
    std::size_t at_ = 0;
};

class Run {
  public:
    explicit Run(std::string_view input) : in_(input) {}

    void Go() {
        if (in_.Done()) return;
        ResetProgramState();
        BuildMachine(in_.Next());
        BuildTree(in_.Next() % 40);
        vm_.Start();
        // A DOS screen of its own in every cell, to tell it from anything the program draws.
        for (std::size_t i = 0; i < dosScreen_.size(); ++i)
            dosScreen_[i] = static_cast<std::uint8_t>(i % 2 == 0 ? 'a' + i / 2 % 26 : 0x1E);
        vm_.pc().video = dosScreen_;

        for (std::size_t events = 0; !in_.Done() && events < kMaxEvents; ++events) {
            Event(in_.Next());
            vm_.At([](VirtualMachine& m) { FUZZ_CHECK(m.pc().OutsideTouches() == 0); });
        }
        for (int i = 0; i < kEscPresses; ++i) vm_.Key(keys::kEsc);
        const std::optional<int> exitCode = vm_.Run([] { TorlaneMain(); });
        FUZZ_CHECK(exitCode.has_value());
        FUZZ_CHECK(vm_.pc().OutsideTouches() == 0);
        CheckDosScreenBack();
    }

  private:
    void BuildMachine(std::uint8_t flags) {
        vm_.mouseDriver = (flags & 0x01) != 0;
        if (flags & 0x02) vm_.commandTail = "/DN";
        if (flags & 0x04) vm_.homeDirectory = "C:\\LONGNAME\\DEEPDIR1";
        if (flags & 0x08) vm_.AddDrive('D').ready = false;
        if (flags & 0x10) {
            vm_.SetDisketteDrives(1);
            vm_.AddDrive('A', DriveKind::kDiskette);
        }
        if (flags & 0x20) vm_.AddDrive('E', DriveKind::kCdRom);
        if (flags & 0x40) {
            vm_.AddFile("C:\\DOS\\EDIT.COM");
            vm_.environment["PATH"] = "C:\\DOS;C:\\LONGNAME";
        }
        if (flags & 0x80) vm_.AddDrive('F', DriveKind::kNetwork);
        dirs_ = {"C:"};
        vm_.now.hour = 23;
        vm_.now.minute = 59;
        vm_.now.second = static_cast<std::uint8_t>(flags % 60);
    }

    // Each entry goes into a directory made before; a program gets a start error and an exit
    // code, and may remove a directory while it runs.
    void BuildTree(std::uint8_t count) {
        for (std::uint8_t i = 0; i < count; ++i) {
            const std::uint8_t a = in_.Next();
            const std::uint8_t b = in_.Next();
            const std::string& parent = dirs_[a % dirs_.size()];
            const std::string_view name = kNames[b % kNames.size()];
            const std::string path = parent + "\\" + std::string(name);
            if (path.size() > 90) continue;
            if (name.find('.') == std::string_view::npos) {
                vm_.AddDirectory(path);
                dirs_.push_back(path);
                continue;
            }
            vm_.AddFile(path);
            ChildProgram child{kStartErrors[a / 16 % kStartErrors.size()],
                               kExitCodes[b / 16 % kExitCodes.size()],
                               {}};
            if (a & 0x80) {
                const std::string gone = dirs_[b % dirs_.size()];
                child.run = [gone](VirtualMachine& m) {
                    if (gone != "C:") m.Remove(gone);
                };
            }
            vm_.AddProgram(path, child);
        }
    }

    void Event(std::uint8_t b) {
        if (b < 0x40) {
            vm_.Key(kKeys[b % kKeys.size()]);
        } else if (b < 0x80) {
            vm_.Key(keys::CharacterKey(static_cast<std::uint8_t>(kTyped[b % kTyped.size()])));
        } else if (b < 0xA0) {
            const int column = 1 + in_.Next() % 80;
            const int row = 1 + in_.Next() % 25;
            vm_.MousePressOnCell(column, row);
        } else if (b < 0xB0) {
            const std::uint8_t d = in_.Next();
            vm_.MouseAt(static_cast<std::uint16_t>(d * 5 % 640),
                        static_cast<std::uint16_t>(d * 3 % 200));
        } else if (b < 0xB8) {
            vm_.MouseWheel((b & 1) ? 1 : -1);
        } else if (b < 0xC0) {
            vm_.MousePress(1 + b % 3);
        } else if (b < 0xE0) {
            vm_.TickHundredths((b & 0x1F) * 7);
        } else if (b < 0xF0) {
            const std::string gone = dirs_[b % dirs_.size()];
            vm_.At([gone](VirtualMachine& m) {
                if (gone != "C:") m.Remove(gone);
            });
        } else {
            vm_.Key(keys::CharacterKey(b));  // code page 437 above ASCII
        }
    }

    // The DOS screen comes back one row down, its first two rows on top: what every end of the
    // program leaves, whatever window was open when it ended.
    void CheckDosScreenBack() {
        constexpr std::size_t kRowBytes = std::size_t{platform::kColumns} * 2;
        std::array<std::uint8_t, platform::kVideoBytes> expected{};
        std::memcpy(expected.data(), dosScreen_.data(), 2 * kRowBytes);
        std::memcpy(expected.data() + 2 * kRowBytes, dosScreen_.data() + kRowBytes,
                    expected.size() - 2 * kRowBytes);
        // Esc at the prompt and F1 end with 0, a home directory gone for good with 21.
        FUZZ_CHECK(*vm_.exitCode == 0 || *vm_.exitCode == 21);
        FUZZ_CHECK(vm_.pc().video == expected);
        FUZZ_CHECK(!vm_.terminalLog.empty() && vm_.terminalLog.back() == "dos-screen");
    }

    Reader in_;
    VirtualMachine vm_;
    std::vector<std::string> dirs_;
    std::array<std::uint8_t, platform::kVideoBytes> dosScreen_{};
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Run(std::string_view(reinterpret_cast<const char*>(data), size)).Go();
    return 0;
}
