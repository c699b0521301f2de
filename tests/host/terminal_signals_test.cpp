// The terminal's signals at the edges of its life: after it is closed, and when memory runs out
// while it is held. Each case runs in a child whose controlling terminal is a fresh pseudo
// terminal.
#include "platform/host/terminal_signals.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <functional>
#include <limits>
#include <new>
#include <string>

#include "platform/host/terminal.h"

namespace platform::host {
namespace {

namespace signals = platform::host::signals;

struct TerminalRun {
    int status = -1;
    std::string output;  // what reached the terminal
    termios modesAfter{};
};

// Runs the body in a child on a new pseudo terminal of 80 x 25, found in the modes a new
// terminal has, and collects what it wrote and the modes it left.
TerminalRun RunOnTerminal(const std::function<void()>& body) {
    int master = -1;
    winsize size{25, 80, 0, 0};
    const pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "vt220", 1);  // no mouse: no wait for the reports to drain
        body();
        _exit(0);
    }
    TerminalRun run;
    if (pid < 0) return run;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    for (;;) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 50) > 0) {
            char buffer[4096];
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n > 0) run.output.append(buffer, static_cast<std::size_t>(n));
        }
        if (waitpid(pid, &run.status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &run.status, 0);
            break;
        }
    }
    // The pair shares one set of modes.
    tcgetattr(master, &run.modesAfter);
    close(master);
    return run;
}

// The terminal taken full screen the way a program's return does it, raw with the handlers
// installed.
void HoldFullScreen(Terminal& terminal) {
    terminal.HandOver();
    terminal.TakeBack();
}

bool EndedWith(int status, int code) {
    return WIFEXITED(status) && WEXITSTATUS(status) == code;
}

// A stop and a continue just after the end (Ctrl-Z in the moment after Esc) are no hang-up:
// nothing looks at the closed descriptor, whose number may be another file's by then.
TEST(TerminalSignalsTest, AStopAndAContinueAfterTheTerminalClosedEndNothing) {
    TerminalRun run = RunOnTerminal([] {
        {
            Terminal terminal;
            HoldFullScreen(terminal);
            terminal.Restore();
        }
        raise(SIGCONT);
        raise(SIGTSTP);  // in a session of its own the kernel discards the stop
    });
    EXPECT_TRUE(EndedWith(run.status, 0)) << "status " << run.status;
}

TEST(TerminalSignalsTest, MemoryRunningOutEndsWithAMessageAndTheTerminalGivenBack) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "AddressSanitizer reports a failed allocation itself";
#else
    TerminalRun run = RunOnTerminal([] {
        signals::GuardStart();
        Terminal terminal;
        HoldFullScreen(terminal);
        volatile void* never = ::operator new(std::numeric_limits<std::size_t>::max() / 2);
        static_cast<void>(never);
    });
    EXPECT_TRUE(EndedWith(run.status, 1)) << "status " << run.status;
    EXPECT_NE(run.output.find("torlane: out of memory"), std::string::npos) << run.output;
    // The message stands on the user's screen, after the alternate screen was left.
    EXPECT_LT(run.output.rfind("\x1b[?1049l"), run.output.find("torlane: out of memory"));
    EXPECT_TRUE((run.modesAfter.c_lflag & ICANON) && (run.modesAfter.c_lflag & ECHO) &&
                (run.modesAfter.c_lflag & ISIG));
#endif
}

// After mouse reporting is off, what the terminal sent before it took that in is read up to its
// answer to the device attributes, which every terminal gives (st gives no status report): keys
// typed before it are kept, the answer itself is no key.
TEST(TerminalSignalsTest, TheDrainEndsAtTheAttributesAnswerAndKeepsTheKeysBeforeIt) {
    struct Case {
        const char* sent;
        const char* kept;
    };
    const Case cases[] = {
        {"\x1b[?6c", ""},                                    // st, the Linux console
        {"ab\x1b[?64;1;2;6;9;15;16;17;18;21;22;28c", "ab"},  // xterm
        {"\x1b[Ax\x1b[?62;22c", "\x1b[Ax"},                  // an arrow key before it
    };
    for (const Case& c : cases) {
        int master = -1;
        int slave = -1;
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, nullptr), 0);
        termios raw{};
        tcgetattr(slave, &raw);
        cfmakeraw(&raw);
        tcsetattr(slave, TCSANOW, &raw);
        const std::string sent = c.sent;
        ASSERT_EQ(write(master, sent.data(), sent.size()), static_cast<ssize_t>(sent.size()));
        signals::DrainInput(slave);
        EXPECT_EQ(std::string(signals::TakeKeptInput()), c.kept) << c.sent;
        char asked[16] = {};
        EXPECT_EQ(read(master, asked, sizeof asked), 3);
        EXPECT_STREQ(asked, "\x1b[c");
        close(slave);
        close(master);
    }
}

}  // namespace
}  // namespace platform::host
