// Child programs on the host, with the terminal handed to them and taken back.
#pragma once

#include "platform/backend.h"
#include "platform/host/child_programs.h"

namespace platform::host {

class DosEmulator;
class EditorStandIn;
class HostPaths;
class Terminal;

class HostProcesses : public DosProcesses {
  public:
    HostProcesses(Terminal& terminal, HostPaths& paths, const EditorStandIn& editor,
                  DosEmulator& emulator)
        : terminal_(terminal), children_(paths, editor, emulator) {}
    void HandOverTerminal() override;
    void TakeBackTerminal() override;
    std::uint16_t Execute(std::string_view path, std::string_view commandTail) override;
    std::uint16_t TakeChildExitCode() override;

  private:
    Terminal& terminal_;
    ChildPrograms children_;
};

}  // namespace platform::host
