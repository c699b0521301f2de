// The host's entry: the real terminal, files and processes behind the emulated PC.
#include <clocale>

#include "platform/host/host_backend.h"
#include "platform/machine.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    // Only the locale's encoding matters here: the program formats, sorts and words its texts
    // itself. Loading the other categories would cost a file each at every start.
    std::setlocale(LC_CTYPE, "");
    static platform::host::HostBackend host(argc, argv);
    static platform::Machine machine(host.Services());
    platform::InstallMachine(machine);
    TorlaneMain();
}
