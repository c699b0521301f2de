/*
 * Counts presented frames and logs requests for the DOS screen, drawing nothing.
 */
#include "platform/virtual/virtual_display.h"

namespace platform::virtual_pc {

void VirtualDisplay::Present(const Pc&) {
    ++presents;
}

void VirtualDisplay::ShowDosScreen() {
    terminalLog.push_back("dos-screen");
}

}  // namespace platform::virtual_pc
