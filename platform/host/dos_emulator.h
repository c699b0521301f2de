// DOS programs on the host run in the user's DOS emulator: TORLANE_DOS_EMULATOR, else the first
// of dosbox-x, dosbox-staging and dosbox along PATH. It is started directly in the program's
// directory, which it mounts as its drive C:; there it runs the program by its name with the
// command tail on DOS's own command line, and ends when the program ends. What each emulator
// needs on its command line beyond that stands in one table.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

// The line the emulator's DOS shell runs for the program `dosName` (an 8.3 name) with the
// command tail (code page 437): the name, and the tail after a blank as at a DOS prompt, with
// control characters left out. A batch file runs through CALL, so that the emulator's own lines
// go on after it; "%" is doubled, as the emulator reads its lines as a batch file's.
std::string DosCommandLine(std::string_view dosName, std::string_view commandTail);

class DosEmulator {
  public:
    // From the values of TORLANE_DOS_EMULATOR and PATH (null for unset; an empty emulator
    // variable counts as unset, an unset PATH is the shell's default list).
    DosEmulator(const char* chosen, const char* searchList);
    static DosEmulator FromEnvironment();

    // The emulator's arguments that run the DOS program at hostPath with the command tail,
    // the emulator's host path first, and the directory it starts in, the program's. Returns 0, or
    // the execute error 2 when there is no emulator or the program's host name is no DOS 8.3 name,
    // which is the only name the emulator is sure to give it.
    std::uint16_t CommandFor(const std::string& hostPath, std::string_view commandTail,
                             std::vector<std::string>& args, std::string& directory);

    // For standard error at the end: the message that says how to get an emulator, once a DOS
    // program found none; "" otherwise.
    std::string EndNotice() const;

  private:
    std::string chosen_;  // TORLANE_DOS_EMULATOR, "" for unset
    std::string searchList_;
    bool missing_ = false;
};

}  // namespace platform::host
