// Signals while Torlane holds the terminal. A self-pipe wakes the input wait for a resize or a
// continue; a signal that ends or stops the process first gives the terminal back to the user,
// with only async-signal-safe calls: the bytes that undo the full-screen setup, the mouse
// reports still on their way read and dropped, and the user's terminal modes. A terminal that
// has hung up gets nothing more, and the process ends at once.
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
    // The user's modes go back with restore, the raw ones with resume. At an end they go back
    // in any case.
    bool modes = false;
    // Mouse reporting is on: restore turns it off and drains the reports.
    bool mouse = false;
};

// At start, before any work on the terminal: a key's SIGINT or SIGQUIT (the terminal is
// cooked until the first frame) ends nothing; one sent by a process still does. Memory running
// out ends the process with a message and the terminal given back.
void GuardStart();
// Once, before the first Hold: the terminal and the two sets of modes.
void Install(int fd, const termios& user, const termios& raw);
// Before the terminal is closed: no handler touches its descriptor after that, which may by
// then be another file's.
void Release();
// Copies hold into the handlers' own storage, with the signals blocked meanwhile.
void SetHold(const Hold& hold);

// Readable after a resize or a continue; the wait reads it empty with ClearWake.
int WakeFd();
void ClearWake();
bool TakeResized();
bool TakeContinued();
// Whether a key's signal came after raw mode was back (see IgnoreKeySignals): the terminal
// has then thrown away what was sent to it meanwhile.
bool TakeKeyFlush();

// Ctrl-Z: gives the terminal back and stops the process group, as the terminal's own Ctrl-Z
// would; returns once continued in the foreground, with the terminal taken again.
void SuspendJob();

// The child program that has the terminal, or 0: a hang-up or a SIGTERM passes on to it.
void SetChild(int pid);

// Around a child, from before the terminal is cooked until it is raw again: SIGINT and SIGQUIT,
// which a key raises in cooked mode, are ignored, so that no key ends the process; a signal
// ignored meanwhile is gone, not pending. HeedKeySignals puts back what was there. A key's
// signal never ends the process, also when it comes a moment late; only one sent by a process
// does.
void IgnoreKeySignals();
void HeedKeySignals();
// Async-signal-safe, in a child between fork and exec: SIGINT and SIGQUIT as the process found
// them, the default unless the user had them ignored.
void KeySignalsForChild();

// Async-signal-safe: after mouse reporting was turned off, reads what the terminal sent before
// it took that in. It asks for the device attributes and waits for the answer, a fraction of a
// second at most. Mouse reports are dropped; keys are kept for TakeKeptInput.
void DrainInput(int fd);
// The key bytes DrainInput read on a stop, for the decoder once the process continues.
std::string_view TakeKeptInput();

// Async-signal-safe: whether the terminal still answers. After a hang-up the kernel fails
// every call on it.
bool TerminalAlive(int fd);
// Async-signal-safe: ends the process as a hang-up does, sending nothing to the terminal; a
// child that has it gets the hang-up too.
[[noreturn]] void EndOnHangUp();

}  // namespace platform::host::signals
