// The test machine's child programs: each starts, fails and ends as the test says, and every
// execution is recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "platform/backend.h"
#include "platform/virtual/virtual_display.h"
#include "platform/virtual/virtual_files.h"

namespace platform::virtual_pc {

class VirtualMachine;

struct ChildProgram {
    std::uint16_t startError = 0;              // execute error code
    std::uint16_t exitCode = 0;                // kind * 256 + return code
    std::function<void(VirtualMachine&)> run;  // what it does while it runs
};

struct Execution {
    std::string path;
    std::string commandTail;
};

// A path that no program was added for runs, and ends with 0, when it names a file; otherwise
// it is not found. The terminal's hand-over goes into the display's log.
class VirtualProcesses : public DosProcesses {
  public:
    // The machine is what a child's `run` is given.
    VirtualProcesses(VirtualMachine& machine, VirtualDisplay& display, VirtualFiles& files)
        : machine_(machine), display_(display), files_(files) {}

    void AddProgram(std::string_view path, ChildProgram child);
    std::vector<Execution> executions;

    void HandOverTerminal() override;
    void TakeBackTerminal() override;
    std::uint16_t Execute(std::string_view path, std::string_view commandTail) override;
    std::uint16_t TakeChildExitCode() override;

  private:
    VirtualMachine& machine_;
    VirtualDisplay& display_;
    VirtualFiles& files_;
    std::map<std::string, ChildProgram> programs_;
    std::uint16_t childExitCode_ = 0;
};

}  // namespace platform::virtual_pc
