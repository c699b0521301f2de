// The host's entry: the real terminal, files and processes behind the emulated PC.
#include <clocale>

#include "platform/host/host_backend.h"
#include "platform/machine.h"
#include "shell/startup.h"

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    static platform::host::HostBackend host(argc, argv);
    static platform::Machine machine(host.Services());
    platform::InstallMachine(machine);
    TorlaneMain();
}
