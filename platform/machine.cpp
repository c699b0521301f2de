#include "platform/machine.h"

#include <cstdlib>

namespace platform {

namespace {
Machine* installed = nullptr;
}

Machine::Machine(const Backend& backend_)
    : backend(backend_), pc(backend_.config), mouse(backend_.mouseDriver) {}

Machine& TheMachine() {
    // A service called before any machine exists is a programming error, not a user's.
    if (installed == nullptr) std::abort();
    return *installed;
}

void InstallMachine(Machine& machine) {
    installed = &machine;
}

}  // namespace platform
