#include "platform/machine.h"

#include <cstdio>
#include <cstdlib>

namespace platform {

namespace {

Machine* installed = nullptr;

// The name of the first service the backend lacks, or null when it has them all.
const char* MissingService(const Backend& backend) {
    if (backend.display == nullptr) return "display";
    if (backend.input == nullptr) return "input";
    if (backend.files == nullptr) return "files";
    if (backend.processes == nullptr) return "processes";
    if (backend.process == nullptr) return "process";
    if (backend.clock == nullptr) return "clock";
    return nullptr;
}

// A backend put together wrongly is a programming error: it ends the process at once, before a
// service is first called, rather than at that call.
const Backend& Complete(const Backend& backend) {
    if (const char* missing = MissingService(backend)) {
        std::fprintf(stderr, "torlane: the machine's backend has no %s service\n", missing);
        std::abort();
    }
    return backend;
}

}  // namespace

Machine::Machine(const Backend& backend_)
    : backend(Complete(backend_)), pc(backend_.config), mouse(backend_.mouseDriver) {}

Machine& TheMachine() {
    // A service called before any machine exists is a programming error, not a user's.
    if (installed == nullptr) std::abort();
    return *installed;
}

void InstallMachine(Machine& machine) {
    installed = &machine;
}

}  // namespace platform
