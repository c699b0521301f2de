// The host's entry: the real terminal, files and processes behind the emulated PC.
#include <unistd.h>

#include <clocale>

#include "platform/host/host_backend.h"
#include "platform/host/information_options.h"
#include "platform/host/terminal_signals.h"
#include "platform/host/write_all.h"
#include "platform/machine.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // First of all: from here on no key ends Torlane (the terminal is cooked until the first
    // frame), and memory running out ends it with a message.
    platform::host::signals::GuardStart();
    // Only the locale's encoding matters here: the program formats, sorts and words its texts
    // itself. Loading the other categories would cost a file each at every start.
    std::setlocale(LC_CTYPE, "");
    if (argc > 1) {
        if (auto text = platform::host::InformationFor(argv[1], UsageText()))
            return platform::host::WriteAll(STDOUT_FILENO, *text) ? 0 : 1;
    }
    static platform::host::HostBackend host(argc, argv);
    static platform::Machine machine(host.Services());
    platform::InstallMachine(machine);
    TorlaneMain();
}
