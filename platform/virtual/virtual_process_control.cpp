/*
 * Serves the program's command tail and environment from fields and collects its output there.
 * Terminate completes the record first and then throws, so control never returns to its caller.
 */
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
    std::uint16_t head = pc.ReadWord(bda::kKeyboardHead);
    std::uint16_t tail = pc.ReadWord(bda::kKeyboardTail);
    // Equal offsets mean an empty ring. With head 003Ch and tail 0020h the loop reads 003Ch,
    // wraps, reads 001Eh and stops.
    while (head != tail) {
        keysLeftInRing.push_back(static_cast<char>(pc.ReadWord(head) & 0xFF));
        head = static_cast<std::uint16_t>(head + 2);
        if (head == bda::kKeyboardRingEnd) head = bda::kKeyboardRingStart;
    }
    throw ProgramEnded{code};
}

}  // namespace platform::virtual_pc
