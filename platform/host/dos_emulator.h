// DOS programs on the host run in the user's DOS emulator: TORLANE_DOS_EMULATOR, else the first
// of dosbox-x, dosbox-staging and dosbox along the absolute entries of PATH. It is started
// directly in the program's directory, which it mounts as its drive C:, with the user's own
// configuration, never one the directory holds; there it runs the program by its full DOS path
// with the command tail on DOS's own command line, in the emulator's secure mode, and ends when
// the program ends. A private directory of Torlane's own, the emulator's drive Y:, carries the
// program's exit code back and a pipe's stages from one to the next. What each emulator needs on
// its command line beyond that stands in one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// The lines the emulator's DOS shell runs for the program `dosName` (an 8.3 name) on its drive
// C: with the command tail (code page 437): the program by its full path "C:\NAME.EXT", so that
// neither a command of the shell's own nor the batch reader's leading "@" takes its place, and
// the tail after a blank as at a DOS prompt, with control characters left out. A batch file runs
// through CALL, so that the emulator's own lines go on after it; "%" is doubled, as the emulator
// reads its lines as a batch file's. A "|" outside double quotes ends one stage of a pipe: each
// stage is a line of its own, writing its output to a file on drive Y: that the next one reads,
// as DOS itself pipes.
std::vector<std::string> DosCommandLines(std::string_view dosName, std::string_view commandTail);

class DosEmulator {
  public:
    // From the values of TORLANE_DOS_EMULATOR, PATH and TMPDIR (null for unset; an empty emulator
    // variable counts as unset, an unset PATH is the shell's default list).
    DosEmulator(const char* chosen, const char* searchList, const char* tempDir);
    static DosEmulator FromEnvironment();

    // The emulator's arguments that run the DOS program at hostPath with the command tail,
    // the emulator's host path first, and the directory it starts in, the program's; the run's
    // private directory is made here. Returns 0, or the execute error: 2 when there is no
    // emulator, the program's host name is no DOS 8.3 name (the only name the emulator is sure to
    // give it) or the pipe has more stages than the emulator takes lines, 5 when the private
    // directory cannot be made.
    std::uint16_t CommandFor(const std::string& hostPath, std::string_view commandTail,
                             std::vector<std::string>& args, std::string& directory);
    // After each run CommandFor prepared, whether the emulator started or not: the DOS program's
    // exit code as far as the emulator's shell tells it (1 for any code other than 0), and the
    // private directory removed.
    std::uint16_t EndRun();

    // For standard error at the end: the message that says how to get an emulator, once a DOS
    // program found none; "" otherwise.
    std::string EndNotice() const;

  private:
    // The emulator's host path: the one chosen, else the first of the known ones found; "".
    std::string FindEmulator() const;
    // The arguments that start the emulator and run the pipe's stages in the run's directory.
    std::vector<std::string> EmulatorArgs(const std::string& emulator,
                                          std::vector<std::string> stages) const;

    std::string chosen_;  // TORLANE_DOS_EMULATOR, "" for unset
    std::string searchList_;
    std::string tempDir_;
    std::string runDir_;  // the private directory of the run under way, "" for none
    bool missing_ = false;
};

}  // namespace platform::host
