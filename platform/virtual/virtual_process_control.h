// The program's own process on the test machine: the command tail and environment the test
// gives it, and what it leaves: its standard output, its exit code and the keys still typed
// ahead.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include "platform/backend.h"

namespace platform::virtual_pc {

// Thrown out of the program when it ends, carrying the exit code.
struct ProgramEnded {
    int exitCode;
};

class VirtualProcessControl : public ProcessControl {
  public:
    std::string_view CommandTail() override;
    // The name asked for in upper case, as DOS looks it up; the test gives upper-case names.
    DosPathList GetEnvironment(std::string_view name) override;
    void WriteStandardOutput(std::string_view cp437) override;
    // Records the end and throws ProgramEnded.
    [[noreturn]] void Terminate(std::uint8_t exitCode, const Pc& pc) override;

    // --- Set by the test ---
    std::string commandTail;
    std::map<std::string, std::string> environment;

    // --- What the program left ---
    std::string standardOutput;  // code page 437
    std::optional<int> exitCode;
    std::string keysLeftInRing;  // the characters in the keyboard ring at the end
};

}  // namespace platform::virtual_pc
