// A machine built on a backend that lacks a service.
#include <gtest/gtest.h>

#include "platform/machine.h"
#include "platform/virtual/virtual_machine.h"

namespace {

using platform::Backend;

// Each service left out in turn: building the machine ends the process and names the service,
// before the program could reach it through a null pointer.
TEST(BackendDeathTest, AMachineNamesTheServiceItsBackendLacks) {
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    const Backend complete = platform::TheMachine().backend;
    struct Case {
        const char* message;
        void (*leaveOut)(Backend&);
    };
    const Case cases[] = {
        {"no display service", [](Backend& b) { b.display = nullptr; }},
        {"no input service", [](Backend& b) { b.input = nullptr; }},
        {"no files service", [](Backend& b) { b.files = nullptr; }},
        {"no processes service", [](Backend& b) { b.processes = nullptr; }},
        {"no process service", [](Backend& b) { b.process = nullptr; }},
        {"no clock service", [](Backend& b) { b.clock = nullptr; }},
    };
    for (const Case& c : cases) {
        Backend lacking = complete;
        c.leaveOut(lacking);
        EXPECT_DEATH(platform::Machine machine(lacking), c.message);
    }
}

}  // namespace
