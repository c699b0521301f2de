#include "platform/host/host_processes.h"

#include "platform/host/terminal.h"

namespace platform::host {

void HostProcesses::HandOverTerminal() { terminal_.HandOver(); }
void HostProcesses::TakeBackTerminal() { terminal_.TakeBack(); }
std::uint16_t HostProcesses::Execute(std::string_view, std::string_view) {
    return dos_error::kFileNotFound;
}
std::uint16_t HostProcesses::TakeChildExitCode() {
    std::uint16_t code = exitCode_;
    exitCode_ = 0;
    return code;
}

}  // namespace platform::host
