/*
 * Plays the program's children inside the test process: Execute looks the path up among the added
 * programs, runs the matching callback and keeps an exit code, which TakeChildExitCode then hands
 * out once.
 */
#include "platform/virtual/virtual_processes.h"

namespace platform::virtual_pc {

void VirtualProcesses::AddProgram(std::string_view path, ChildProgram child) {
    programs_[UpperCase(path)] = std::move(child);
}

void VirtualProcesses::HandOverTerminal() {
    display_.terminalLog.push_back("hand-over");
}

void VirtualProcesses::TakeBackTerminal() {
    display_.terminalLog.push_back("take-back");
}

std::uint16_t VirtualProcesses::Execute(std::string_view path, std::string_view tail) {
    // Recorded before the lookup, so failed starts are listed too.
    executions.push_back({std::string(path), std::string(tail)});
    auto it = programs_.find(UpperCase(path));
    if (it == programs_.end()) {
        if (!files_.FileExists(path)) return dos_error::kFileNotFound;
        childExitCode_ = 0;
        return 0;
    }
    // A failed start leaves the previous exit code in place.
    if (it->second.startError != 0) return it->second.startError;
    if (it->second.run) it->second.run(machine_);
    childExitCode_ = it->second.exitCode;
    return 0;
}

std::uint16_t VirtualProcesses::TakeChildExitCode() {
    std::uint16_t code = childExitCode_;
    childExitCode_ = 0;
    return code;
}

}  // namespace platform::virtual_pc
