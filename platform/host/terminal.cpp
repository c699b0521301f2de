#include "platform/host/terminal.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include "platform/keys.h"

namespace platform::host {

Terminal::Terminal() { fd_ = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC); }

Terminal::~Terminal() {
    if (fd_ >= 0) close(fd_);
}

PcConfig Terminal::Probe() {
    PcConfig config;
    config.colourDisplay = fd_ >= 0;
    return config;
}

void Terminal::Present(const Pc&) {}
void Terminal::ShowDosScreen() {}

void Terminal::AwaitInput(Pc& pc, MouseDriver&) {
    pollfd p{fd_, POLLIN, 0};
    if (poll(&p, 1, 1000) > 0) {
        unsigned char byte;
        if (read(fd_, &byte, 1) == 1) pc.StoreKey(keys::CharacterKey(byte));
    }
}

void Terminal::HandOver() {}
void Terminal::TakeBack() {}
void Terminal::Restore() {}

}  // namespace platform::host
