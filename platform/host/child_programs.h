// Child programs on the host: started directly, never through a shell, in the host directory
// of the current DOS directory.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform::host {

class DosEmulator;
class EditorStandIn;
class HostPaths;

// The command tail as words: split at blanks, double quotes group (and are dropped), nothing
// else is special.
std::vector<std::string> SplitCommandTail(std::string_view tail);

class ChildPrograms {
  public:
    ChildPrograms(HostPaths& paths, const EditorStandIn& editor, DosEmulator& emulator)
        : paths_(paths), editor_(editor), emulator_(emulator) {}

    // Runs the program a DOS path names with the words of the command tail as its arguments;
    // a DOS program runs in the DOS emulator with the tail as it stands, its exit code the
    // program's as far as the emulator tells it; EDIT.COM where it
    // stands for the user's editor runs the editor with the host path of the file the tail
    // names. Returns the execute error code: 0 it ran and ended, 2 not found (a DOS program
    // without an emulator too), 3 path not found, 5 not allowed, 8 not enough memory, 11 not a
    // program.
    std::uint16_t Execute(std::string_view path, std::string_view commandTail);
    // Kind * 256 + code of the child that ended last: a normal end gives its status; SIGINT
    // kind 1, any other signal kind 2, with the signal's number. Reading clears it.
    std::uint16_t TakeExitCode();

  private:
    HostPaths& paths_;
    const EditorStandIn& editor_;
    DosEmulator& emulator_;
    std::uint16_t exitCode_ = 0;
};

}  // namespace platform::host
