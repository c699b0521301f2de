/*
 * Wires the test's components into a backend, builds the emulated PC on it and runs a program
 * there. The program's end and an exhausted script reach Run as exceptions that unwind the
 * program's stack.
 */
#include "platform/virtual/virtual_machine.h"

#include "platform/text_screen.h"

namespace platform::virtual_pc {

VirtualMachine::VirtualMachine() = default;
VirtualMachine::~VirtualMachine() = default;

void VirtualMachine::Start() {
    Backend backend;
    backend.config = config;
    backend.mouseDriver = mouseDriver;
    backend.display = &display_;
    backend.input = &input_;
    backend.files = &files_;
    backend.processes = &processes_;
    backend.process = &process_;
    backend.clock = &clock_;
    machine_ = std::make_unique<Machine>(backend);
    InstallMachine(*machine_);
    crt::StartUp();
}

void VirtualMachine::SetDisketteDrives(int count) {
    // Bits 6 and 7 take the count less one, bit 0 is set and the other bits stay: on a word of 0,
    // a count of 3 gives 80h | 1 = 81h.
    config.equipmentWord =
        static_cast<std::uint16_t>((config.equipmentWord & ~0x00C0) | ((count - 1) & 3) << 6 | 1);
}

void VirtualMachine::Snapshot() {
    // Queued as a script event, so the screen is copied when that wait comes.
    At([](VirtualMachine& vm) { vm.snapshots.push_back(vm.CurrentScreen()); });
}

VirtualMachine::Screen VirtualMachine::CurrentScreen() const {
    const Pc& p = machine_->pc;
    return {p.video,
            p.CursorColumn() + 1,
            p.CursorRow() + 1,
            (p.CursorStartLine() & kCursorHiddenStart) != 0,
            p.CursorStartLine(),
            p.CursorEndLine()};
}

std::optional<int> VirtualMachine::Run(std::function<void()> program) {
    if (!machine_) Start();
    try {
        program();
    } catch (const ProgramEnded& ended) {
        return ended.exitCode;
    } catch (const ScriptExhausted&) {
        return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace platform::virtual_pc
