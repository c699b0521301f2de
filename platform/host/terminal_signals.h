// Signals while Torlane holds the terminal. A self-pipe wakes the input wait for a resize or a
// continue; a signal that ends or stops the process first gives the terminal back to the user,
// with only async-signal-safe calls: the bytes that undo the full-screen setup, the mouse
// reports still on their way read and dropped, and the user's terminal modes.
#pragma once

#include <termios.h>

#include <string_view>

namespace platform::host::signals {

// What the handlers do while the terminal is in a given state.
struct Hold {
    // Sent before the process ends or stops.
    std::string_view restore;
    // Sent when it continues after a stop.
    std::string_view resume;
    // The user's modes go back with restore, the raw ones with resume.
    bool modes = false;
    // Mouse reporting is on: restore turns it off and drains the reports.
    bool mouse = false;
};

// Once, before the first Hold: the terminal and the two sets of modes.
void Install(int fd, const termios& user, const termios& raw);
// Copies hold into the handlers' own storage, with the signals blocked meanwhile.
void SetHold(const Hold& hold);

// Readable after a resize or a continue; the wait reads it empty with ClearWake.
int WakeFd();
void ClearWake();
bool TakeResized();
bool TakeContinued();

// Async-signal-safe: after mouse reporting was turned off, reads and drops what the terminal
// sent before it took that in. It asks for a status report and waits for the answer, a
// fraction of a second at most.
void DrainInput(int fd);

}  // namespace platform::host::signals
