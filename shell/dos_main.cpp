// The entry on DOS itself, called by the start-up code of platform/dos/: the real machine's
// services need no backend object, only their own start.
#include "platform/dos/dos_machine.h"
#include "shell/startup.h"

extern "C" [[noreturn]] void TorlaneDosMain() {
    platform::dos::StartUp();
    TorlaneMain();
}
