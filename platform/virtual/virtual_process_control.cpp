#include "platform/virtual/virtual_process_control.h"

#include "platform/virtual/virtual_files.h"

namespace platform::virtual_pc {

std::string_view VirtualProcessControl::CommandTail() {
    return commandTail;
}

DosPathList VirtualProcessControl::GetEnvironment(std::string_view name) {
    auto it = environment.find(UpperCase(name));
    return it == environment.end() ? DosPathList() : DosPathList(it->second);
}

void VirtualProcessControl::WriteStandardOutput(std::string_view cp437) {
    standardOutput += cp437;
}

void VirtualProcessControl::Terminate(std::uint8_t code, const Pc& pc) {
    exitCode = code;
    keysLeftInRing.clear();
    WaitingKeys keys = pc.KeysInRing();
    for (std::size_t i = 0; i < keys.count; ++i)
        keysLeftInRing.push_back(static_cast<char>(keys.words[i] & 0xFF));
    throw ProgramEnded{code};
}

}  // namespace platform::virtual_pc
