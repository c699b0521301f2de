/*
 * Passes terminal calls to terminal_ and program calls to children_; Execute here calls neither
 * HandOverTerminal nor TakeBackTerminal.
 */
#include "platform/host/host_processes.h"

#include "platform/host/terminal.h"

namespace platform::host {

void HostProcesses::HandOverTerminal() {
    terminal_.HandOver();
}
void HostProcesses::TakeBackTerminal() {
    terminal_.TakeBack();
}
std::uint16_t HostProcesses::Execute(std::string_view path, std::string_view commandTail) {
    return children_.Execute(path, commandTail);
}
std::uint16_t HostProcesses::TakeChildExitCode() {
    return children_.TakeExitCode();
}

}  // namespace platform::host
