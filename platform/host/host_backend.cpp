#include "platform/host/host_backend.h"

#include <unistd.h>

#include <cstdlib>
#include <ctime>

#include "platform/host/locale_text.h"
#include "platform/host/message_lines.h"
#include "platform/host/write_all.h"

namespace platform::host {

HostBackend::HostBackend(int argc, char** argv) {
    // The DOS command tail: the arguments joined by blanks, as a DOS shell passes them.
    std::string tail;
    for (int i = 1; i < argc; ++i) {
        if (i > 1) tail += ' ';
        tail += argv[i];
    }
    commandTail_ = LocaleToCp437(tail);
}

Backend HostBackend::Services() {
    Backend backend;
    backend.config = terminal_.Probe();
    display_ = backend.config;
    backend.config.equipmentWord = files_.EquipmentWord();
    backend.mouseDriver = terminal_.HasMouse();
    backend.display = &terminal_;
    backend.input = &terminal_;
    backend.files = &editorFiles_;
    backend.processes = &processes_;
    backend.process = this;
    backend.clock = this;
    return backend;
}

std::string_view HostBackend::CommandTail() {
    return commandTail_;
}

DosPathList HostBackend::GetEnvironment(std::string_view name) {
    // The program searches PATH with DOS paths.
    if (name == "PATH") return editor_.DosSearchPath();
    const char* value = std::getenv(std::string(name).c_str());
    return value ? DosPathList(LocaleToCp437(value)) : DosPathList();
}

void HostBackend::WriteStandardOutput(std::string_view cp437) {
    WriteAll(STDOUT_FILENO, Cp437LinesToLocale(cp437));
}

void HostBackend::Terminate(std::uint8_t exitCode, const Pc& pc) {
    terminal_.Restore();
    // The only ends with this code and a display that failed its checks are "no colour" and
    // "no EGA/VGA" (a terminal too small); each says after its text what is missing.
    if (exitCode == exit_code::kUnsuitableDisplay && !display_.colourDisplay)
        SayOnStandardError(terminal_.ColourAdvice());
    else if (exitCode == exit_code::kUnsuitableDisplay && !display_.egaOrVga)
        SayOnStandardError(terminal_.SizeAdvice());
    if (const std::string notice = dosEmulator_.EndNotice(); !notice.empty())
        SayOnStandardError(notice);
    shellHandOver_.Deliver(exitCode, pc);
    std::exit(exitCode);
}

DosDateTime HostBackend::Now() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    tm local{};
    localtime_r(&ts.tv_sec, &local);
    DosDateTime now;
    now.year = static_cast<std::uint16_t>(local.tm_year + 1900);
    now.month = static_cast<std::uint8_t>(local.tm_mon + 1);
    now.day = static_cast<std::uint8_t>(local.tm_mday);
    now.dayOfWeek = static_cast<std::uint8_t>(local.tm_wday);
    now.hour = static_cast<std::uint8_t>(local.tm_hour);
    now.minute = static_cast<std::uint8_t>(local.tm_min);
    now.second = static_cast<std::uint8_t>(local.tm_sec);
    now.hundredths = static_cast<std::uint8_t>(ts.tv_nsec / 10'000'000);
    return now;
}

}  // namespace platform::host
