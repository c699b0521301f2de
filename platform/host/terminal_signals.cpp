#include "platform/host/terminal_signals.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <csignal>
#include <cstring>
#include <iterator>
#include <new>

#include "platform/host/system_calls.h"
#include "platform/host/write_all.h"

namespace platform::host::signals {

namespace {

// Signals whose default action ends the process: from outside and from faults.
constexpr int kEndingSignals[] = {SIGTERM, SIGHUP,  SIGINT,  SIGQUIT, SIGALRM, SIGUSR1,
                                  SIGUSR2, SIGABRT, SIGSEGV, SIGBUS,  SIGFPE,  SIGILL,
                                  SIGTRAP, SIGSYS,  SIGXCPU, SIGXFSZ};
// The signals a key raises while the terminal is cooked.
constexpr int kKeySignals[] = {SIGINT, SIGQUIT};
// The primary device attributes: every terminal and multiplexer answers them (st answers no
// status report), with CSI ? digits and semicolons c.
constexpr int kAttributesRequestTimeoutMs = 300;
constexpr char kAttributesRequest[] = "\x1b[c";
constexpr std::size_t kMaxSequence = 1024;
constexpr std::size_t kKeptInputSize = 4096;
// Room to run a handler after the stack overflowed.
constexpr std::size_t kAltStackSize = std::size_t{64} * 1024;
constexpr char kOutOfMemory[] = "torlane: out of memory\n";
constexpr int kOutOfMemoryExitCode = 1;

struct Storage {
    int fd = -1;
    termios user{};
    termios raw{};
    char restore[kMaxSequence];
    std::size_t restoreLength = 0;
    char resume[kMaxSequence];
    std::size_t resumeLength = 0;
    bool modes = false;
    bool mouse = false;
};

Storage held;
int wakePipe[2] = {-1, -1};
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t continued = 0;
volatile sig_atomic_t keyFlush = 0;
volatile sig_atomic_t childPid = 0;
// What IgnoreKeySignals replaced, while it holds.
struct sigaction keyActions[std::size(kKeySignals)];
bool keysIgnored = false;
char keptInput[kKeptInputSize];
std::size_t keptLength = 0;
alignas(16) char altStack[kAltStackSize];

void Wake() {
    int saved = errno;
    char byte = 0;
    [[maybe_unused]] ssize_t n = write(wakePipe[1], &byte, 1);
    errno = saved;
}

// At the end the modes found at start come back, also from a child's (an editor that dies of
// the same hang-up without restoring its own).
void GiveBack(bool ending) {
    if (held.fd < 0 || !TerminalAlive(held.fd)) return;
    WriteAll(held.fd, {held.restore, held.restoreLength});
    if (held.mouse) DrainInput(held.fd);
    if (held.modes || ending) tcsetattr(held.fd, TCSANOW, &held.user);
}

void TakeAgain() {
    if (held.fd < 0) return;
    if (held.modes) tcsetattr(held.fd, TCSANOW, &held.raw);
    WriteAll(held.fd, {held.resume, held.resumeLength});
}

void Handle(int sig, struct sigaction& action) {
    sigfillset(&action.sa_mask);
    sigdelset(&action.sa_mask, SIGCONT);  // a stop inside the handler must be continuable
    sigaction(sig, &action, nullptr);
}

void Handle(int sig, void (*handler)(int), int flags) {
    struct sigaction action {};
    action.sa_handler = handler;
    action.sa_flags = flags;
    Handle(sig, action);
}

void Unblock(int sig) {
    sigset_t set;
    sigemptyset(&set);
    sigaddset(&set, sig);
    sigprocmask(SIG_UNBLOCK, &set, nullptr);
}

void OnEnd(int sig) {
    int saved = errno;
    GiveBack(true);
    // As a shell passes a hang-up on to its jobs; a SIGTERM, the polite end, goes on too, so
    // that no program Torlane started outlives it unasked.
    if ((sig == SIGHUP || sig == SIGTERM) && childPid > 0) kill(childPid, sig);
    signal(sig, SIG_DFL);
    Unblock(sig);
    raise(sig);
    errno = saved;  // reached for a fault, which recurs on return under the default action
}

// A key's SIGINT or SIGQUIT comes from the terminal's line discipline, which the kernel marks
// SI_KERNEL. One can arrive a moment after raw mode is back, for a key the terminal took while
// it was cooked for a child: the line discipline decides before the change of modes and
// signals after it, then flushes what was written to the terminal meanwhile. Only a signal
// that a process sends ends Torlane.
void OnKeySignal(int sig, siginfo_t* info, void*) {
    if (info->si_code != SI_KERNEL) {
        OnEnd(sig);
        return;
    }
    keyFlush = 1;
    Wake();
}

// Takes the terminal again after a stop, or stops once more: continued in the background, the
// terminal is the shell's until the job is in the foreground again, which continues it once
// more. Only an answer without error says so; a terminal that fails has hung up.
void Resume() {
    if (held.fd < 0) return;
    pid_t owner = tcgetpgrp(held.fd);
    if (owner < 0) EndOnHangUp();
    if (held.modes && owner != getpgrp()) {
        raise(SIGSTOP);
        return;
    }
    TakeAgain();
    continued = 1;
    Wake();
}

volatile sig_atomic_t resumedCount = 0;

void OnStop(int);

// After the terminal was given back: stops until continued, then takes it again. A continue
// since before (counted in resumedCount) has already taken it.
void StopHere(sig_atomic_t before) {
    signal(SIGTSTP, SIG_DFL);
    Unblock(SIGTSTP);
    // The kernel discards the stop in a process group that no shell controls; then nothing
    // continues us, and the terminal is taken back here.
    if (resumedCount == before) raise(SIGTSTP);
    Handle(SIGTSTP, OnStop, SA_RESTART);
    if (resumedCount == before) Resume();
}

void OnStop(int) {
    int saved = errno;
    GiveBack(false);
    StopHere(resumedCount);
    errno = saved;
}

void OnContinue(int) {
    int saved = errno;
    resumedCount = resumedCount + 1;
    Resume();
    errno = saved;
}

void OnResize(int) {
    resized = 1;
    Wake();
}

// Terminal-ending signals are blocked meanwhile, as in the handlers; the message follows the
// terminal's modes, on the user's screen.
void OnOutOfMemory() {
    sigset_t old;
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
    GiveBack(true);
    WriteAll(STDERR_FILENO, {kOutOfMemory, sizeof kOutOfMemory - 1});
    _exit(kOutOfMemoryExitCode);
}

bool Ignored(int sig) {
    struct sigaction previous {};
    sigaction(sig, nullptr, &previous);
    return previous.sa_handler == SIG_IGN;
}

bool IsKeySignal(int sig) {
    return std::find(std::begin(kKeySignals), std::end(kKeySignals), sig) != std::end(kKeySignals);
}

// SA_RESTART: a key must not fail a read under way either (terminfo's, at start).
void HandleKeySignal(int sig) {
    struct sigaction action {};
    action.sa_sigaction = OnKeySignal;
    action.sa_flags = SA_SIGINFO | SA_ONSTACK | SA_RESTART;
    Handle(sig, action);
}

void BlockAll(sigset_t& old) {
    sigset_t all;
    sigfillset(&all);
    sigprocmask(SIG_BLOCK, &all, &old);
}

void Copy(std::string_view from, char* to, std::size_t& length) {
    length = std::min(from.size(), kMaxSequence);
    if (length > 0) std::memcpy(to, from.data(), length);
}

}  // namespace

void GuardStart() {
    // What the user ignores (nohup, say) stays ignored.
    for (int sig : kKeySignals)
        if (!Ignored(sig)) HandleKeySignal(sig);
    std::set_new_handler(OnOutOfMemory);
}

void Install(int fd, const termios& user, const termios& raw) {
    sigset_t old;
    BlockAll(old);
    held.fd = fd;
    held.user = user;
    held.raw = raw;
    sigprocmask(SIG_SETMASK, &old, nullptr);
    if (pipe2(wakePipe, O_CLOEXEC | O_NONBLOCK) != 0) wakePipe[0] = wakePipe[1] = -1;

    stack_t stack{};
    stack.ss_sp = altStack;
    stack.ss_size = sizeof altStack;
    sigaltstack(&stack, nullptr);
    for (int sig : kEndingSignals) {
        // What the user ignores (nohup, say) stays ignored.
        if (Ignored(sig)) continue;
        if (IsKeySignal(sig))
            HandleKeySignal(sig);
        else
            Handle(sig, OnEnd, SA_ONSTACK);
    }
    Handle(SIGTSTP, OnStop, SA_RESTART);
    Handle(SIGCONT, OnContinue, SA_RESTART);
    Handle(SIGWINCH, OnResize, SA_RESTART);
}

void Release() {
    sigset_t old;
    BlockAll(old);
    held.fd = -1;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

void SuspendJob() {
    // The terminal goes back while the whole job still runs: the shell takes it as soon as it
    // sees the job stopped, and a job started by a script is the script to that shell. A stop
    // from outside meanwhile is the same stop.
    sigset_t stop;
    sigemptyset(&stop);
    sigaddset(&stop, SIGTSTP);
    sigprocmask(SIG_BLOCK, &stop, nullptr);
    GiveBack(false);
    // The rest of the job stops first, so its shell may continue it before this process has
    // stopped too.
    sig_atomic_t before = resumedCount;
    kill(0, SIGTSTP);
    signal(SIGTSTP, SIG_IGN);  // drops the stops pending here, this one among them
    StopHere(before);
}

void SetChild(int pid) {
    childPid = pid;
}

void IgnoreKeySignals() {
    if (keysIgnored) return;
    struct sigaction ignore {};
    ignore.sa_handler = SIG_IGN;
    sigemptyset(&ignore.sa_mask);
    for (std::size_t i = 0; i < std::size(kKeySignals); ++i)
        sigaction(kKeySignals[i], &ignore, &keyActions[i]);
    keysIgnored = true;
}

void HeedKeySignals() {
    if (!keysIgnored) return;
    for (std::size_t i = 0; i < std::size(kKeySignals); ++i)
        sigaction(kKeySignals[i], &keyActions[i], nullptr);
    keysIgnored = false;
}

void KeySignalsForChild() {
    for (std::size_t i = 0; i < std::size(kKeySignals); ++i) {
        struct sigaction found {};
        if (keysIgnored)
            found = keyActions[i];
        else
            sigaction(kKeySignals[i], nullptr, &found);
        // A handler of ours is gone after exec anyway; only what the user ignores is kept.
        struct sigaction action {};
        action.sa_handler = found.sa_handler == SIG_IGN ? SIG_IGN : SIG_DFL;
        sigemptyset(&action.sa_mask);
        sigaction(kKeySignals[i], &action, nullptr);
    }
}

bool TerminalAlive(int fd) {
    return tcgetpgrp(fd) >= 0;
}

void EndOnHangUp() {
    if (childPid > 0) kill(childPid, SIGHUP);
    signal(SIGHUP, SIG_DFL);
    Unblock(SIGHUP);
    raise(SIGHUP);
    _exit(128 + SIGHUP);
}

std::string_view TakeKeptInput() {
    std::string_view kept(keptInput, keptLength);
    keptLength = 0;
    return kept;
}

void SetHold(const Hold& hold) {
    sigset_t old;
    BlockAll(old);
    Copy(hold.restore, held.restore, held.restoreLength);
    Copy(hold.resume, held.resume, held.resumeLength);
    held.modes = hold.modes;
    held.mouse = hold.mouse;
    sigprocmask(SIG_SETMASK, &old, nullptr);
}

int WakeFd() {
    return wakePipe[0];
}

void ClearWake() {
    char buffer[64];
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
}

bool TakeResized() {
    bool was = resized != 0;
    resized = 0;
    return was;
}

bool TakeKeyFlush() {
    bool was = keyFlush != 0;
    keyFlush = 0;
    return was;
}

bool TakeContinued() {
    bool was = continued != 0;
    continued = 0;
    return was;
}

void DrainInput(int fd) {
    keptLength = 0;
    WriteAll(fd, {kAttributesRequest, sizeof kAttributesRequest - 1});
    // Everything before the answer is kept; the answer starts at answerStart once ESC [ ? came.
    int matched = 0;
    std::size_t answerStart = 0;
    const std::int64_t end = MonotonicMs() + kAttributesRequestTimeoutMs;
    while (MonotonicMs() < end) {
        pollfd p{fd, POLLIN, 0};
        if (PollUntil(&p, 1, end) <= 0 || !(p.revents & POLLIN)) break;
        char buffer[256];
        ssize_t n = RetryInterrupted([&] { return read(fd, buffer, sizeof buffer); });
        if (n <= 0) break;
        for (ssize_t i = 0; i < n; ++i) {
            char c = buffer[i];
            if (c == '\x1b') answerStart = keptLength;
            if (keptLength < kKeptInputSize) keptInput[keptLength++] = c;
            if (matched == 3 && c == 'c') {
                keptLength = std::min(keptLength, answerStart);
                return;
            }
            const bool parameter = (c >= '0' && c <= '9') || c == ';';
            matched = matched == 1 && c == '['    ? 2
                      : matched == 2 && c == '?'  ? 3
                      : matched == 3 && parameter ? 3
                      : c == '\x1b'               ? 1
                                                  : 0;
        }
    }
}

}  // namespace platform::host::signals
