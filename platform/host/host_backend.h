// The real host: the controlling terminal, the host's files as DOS drives, child programs,
// the clock, and the program's own process with its command line and end. The program sees the
// drives through the editor stand-in (EditorFiles), which answers for "EDIT.COM" alone.
#pragma once

#include <string>

#include "platform/backend.h"
#include "platform/host/dos_emulator.h"
#include "platform/host/editor_stand_in.h"
#include "platform/host/host_files.h"
#include "platform/host/host_processes.h"
#include "platform/host/shell_handover.h"
#include "platform/host/terminal.h"

namespace platform::host {

class HostBackend : public ProcessControl, public SystemClock {
  public:
    HostBackend(int argc, char** argv);

    // Every service points into this object, which must outlive the machine built on them.
    // Called once, before that machine is built: it probes the terminal, and Terminate keeps
    // what the probe found for its advice on a terminal too small.
    Backend Services();

    std::string_view CommandTail() override;
    DosPathList GetEnvironment(std::string_view name) override;
    void WriteStandardOutput(std::string_view cp437) override;
    [[noreturn]] void Terminate(std::uint8_t exitCode, const Pc& pc) override;
    DosDateTime Now() override;

  private:
    // Members are built in the order they are declared: each component after those it is built
    // on (the editor over the files, the processes over the terminal, the files and the editor).
    std::string commandTail_;
    PcConfig display_;
    Terminal terminal_;
    HostFiles files_;
    EditorStandIn editor_{EditorStandIn::FromEnvironment(files_)};
    EditorFiles editorFiles_{files_, editor_};
    DosEmulator dosEmulator_{DosEmulator::FromEnvironment()};
    HostProcesses processes_{terminal_, files_, editor_, dosEmulator_};
    ShellHandOver shellHandOver_{files_};
};

}  // namespace platform::host
