// The PC the program runs on: its hardware state, the text-screen library's and the DOS
// services' state, and the host that supplies them. One machine is installed at a time; the
// program reaches it only through the services in platform/.
#pragma once

#include <cstdint>

#include "platform/backend.h"
#include "platform/mouse.h"
#include "platform/pc.h"
#include "platform/text_screen.h"

namespace platform {

struct TextScreenState {
    crt::WindowBounds window;
    std::uint8_t textAttr = 0x07;
    std::uint8_t normAttr = 0x07;  // the attribute a mode set returns to
    std::uint16_t lastMode = 3;
    bool checkBreak = true;
    std::uint8_t pendingScanCode = 0;  // second half of an extended key
    bool scanCodePending = false;
};

struct DosState {
    std::uint16_t ioResult = 0;
    std::uint16_t dosError = 0;
    bool vectorsSwapped = false;
};

class Machine {
  public:
    // Aborts, naming the service, when the backend lacks one (see Backend).
    explicit Machine(const Backend& backend);

    Backend backend;
    Pc pc;
    MouseDriver mouse;
    TextScreenState screen;
    DosState dos;
    int bellCount = 0;
};

// The installed machine. Installing replaces the previous one; the caller keeps it alive.
Machine& TheMachine();
void InstallMachine(Machine& machine);

}  // namespace platform
