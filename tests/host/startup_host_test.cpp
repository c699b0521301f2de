// The real binary's early ends: the usage text, --help and --version, and the missing terminal.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <utmp.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "platform/dos_types.h"
#include "support/pty_run.h"

namespace {

const std::vector<std::string> kUtf8Terminal = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                                "PATH=/usr/bin:/bin"};

const std::string kUsageUtf8 =
    "\nTORLANE [/DN]\n\n/DN       \xC3\x9C"
    "bergabe des gew\xC3\xA4hlten Dateinamens nach Beenden mit <F1>\n";

TEST(StartupOnTheHost, TheUsageTextGoesToStandardOutputWithoutFullScreen) {
    for (std::string arg : {"/X", "/DNX", "DN", "-DN", "/?", "/DNabcdefgh", "--HELP", "--helps",
                            "-help", "--versio"}) {
        PtyRun run = RunTorlane({arg}, kUtf8Terminal);
        EXPECT_EQ(run.exitCode, 0) << arg;
        EXPECT_EQ(run.standardOutput, kUsageUtf8) << arg;
        // Nothing reached the terminal: no alternate screen, no mode change.
        EXPECT_EQ(run.terminalOutput, "") << arg;
    }
}

TEST(StartupOnTheHost, TheUsageTextFollowsTheLocalesEncoding) {
    PtyRun run = RunTorlane({"/X"}, {"TERM=xterm", "LANG=C", "LC_ALL=C"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.standardOutput.find("/DN       Uebergabe des gewaehlten"), std::string::npos);
    for (char c : run.standardOutput) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

// Answered before the display checks: in a terminal, and with no terminal at all (standard input
// from /dev/null, standard output a pipe).
TEST(StartupOnTheHost, HelpAndVersionNeedNoTerminal) {
    for (bool withTerminal : {true, false}) {
        PtyRun help = RunTorlane({"--help", "/DN"}, kUtf8Terminal, withTerminal);
        EXPECT_EQ(help.exitCode, 0) << withTerminal;
        EXPECT_TRUE(help.standardOutput.starts_with(kUsageUtf8 + "\nEnvironment:\n"))
            << help.standardOutput;
        for (std::string_view variable : {"TERM", "LC_CTYPE", "VISUAL", "EDITOR", "PATH", "SHELL",
                                          "TORLANE_PALETTE", "TORLANE_HANDOVER", "TMPDIR"})
            EXPECT_NE(help.standardOutput.find(variable), std::string::npos) << variable;
        EXPECT_TRUE(help.standardOutput.ends_with("\nManual page: torlane(1)\n"))
            << help.standardOutput;
        EXPECT_EQ(help.terminalOutput, "");

        PtyRun version = RunTorlane({"--version"}, kUtf8Terminal, withTerminal);
        EXPECT_EQ(version.exitCode, 0) << withTerminal;
        EXPECT_EQ(version.standardOutput, "torlane " TORLANE_VERSION_TEXT "\n");
        EXPECT_EQ(version.terminalOutput, "");
    }
}

TEST(StartupOnTheHost, WithoutAControllingTerminalThereIsNoColour) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"/X"}, {"/DN"}}) {
        PtyRun run = RunTorlane(args, kUtf8Terminal, false);
        EXPECT_EQ(run.exitCode, platform::exit_code::kUnsuitableDisplay);
        EXPECT_EQ(run.standardOutput, "Kein Color!\n");
    }
}

// Polls until the condition holds, for up to ten seconds.
template <typename Condition>
bool Within10s(Condition condition) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        poll(nullptr, 0, 2);
    }
    return true;
}

// Until the first frame the terminal is cooked, and Ctrl-C or Ctrl-\ there raises SIGINT or
// SIGQUIT. Torlane is held at its first look at the terminal, reading its terminfo entry from a
// FIFO, while the key comes; it must live on to show its screen.
TEST(StartupOnTheHost, NoKeyEndsTorlaneWhileItStarts) {
    namespace fs = std::filesystem;
    std::string pattern = (fs::temp_directory_path() / "startup_keys.XXXXXX").string();
    ASSERT_NE(mkdtemp(pattern.data()), nullptr);
    const fs::path terminfo = pattern;
    fs::create_directories(terminfo / "x");
    const fs::path fifo = terminfo / "x" / "xslow";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::ifstream source("/lib/terminfo/x/xterm-256color", std::ios::binary);
    if (!source) source.open("/usr/share/terminfo/x/xterm-256color", std::ios::binary);
    const std::string entry{std::istreambuf_iterator<char>(source), {}};
    ASSERT_FALSE(entry.empty()) << "no terminfo entry for xterm-256color";
    signal(SIGPIPE, SIG_IGN);  // the FIFO's reader may be gone

    for (char key : {'\x03', '\x1c'}) {
        int master = -1;
        int slave = -1;
        winsize size{25, 80, 0, 0};
        ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
        const pid_t pid = fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            close(master);
            login_tty(slave);
            const std::string terminfoVariable = "TERMINFO=" + terminfo.string();
            const char* argv[] = {TORLANE_BINARY, nullptr};
            const char* envp[] = {"TERM=xslow", terminfoVariable.c_str(), "LANG=C.UTF-8",
                                  "PATH=/usr/bin:/bin", nullptr};
            execve(argv[0], const_cast<char**>(argv), const_cast<char**>(envp));
            _exit(127);
        }
        // The writer's end opens once Torlane waits at the reader's.
        int writer = -1;
        EXPECT_TRUE(Within10s([&] {
            writer = open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
            return writer >= 0;
        }));
        // The key, then a line: once the line is in the input, the key has been taken.
        ASSERT_EQ(write(master, &key, 1), 1);
        ASSERT_EQ(write(master, "x\n", 2), 2);
        EXPECT_TRUE(Within10s([&] {
            int waiting = 0;
            return ioctl(slave, FIONREAD, &waiting) == 0 && waiting > 0;
        }));
        if (writer >= 0) {
            fcntl(writer, F_SETFL, 0);
            [[maybe_unused]] ssize_t n = write(writer, entry.data(), entry.size());
            close(writer);
        }
        // Torlane's first frame is on the alternate screen.
        std::string shown;
        int status = 0;
        bool ended = false;
        EXPECT_TRUE(Within10s([&] {
            char buffer[4096];
            pollfd p{master, POLLIN, 0};
            if (poll(&p, 1, 0) > 0) {
                const ssize_t n = read(master, buffer, sizeof buffer);
                if (n > 0) shown.append(buffer, static_cast<std::size_t>(n));
            }
            ended = waitpid(pid, &status, WNOHANG) == pid;
            return ended || shown.find("\x1b[?1049h") != std::string::npos;
        })) << static_cast<int>(key);
        if (!ended) {
            kill(pid, SIGTERM);
            waitpid(pid, &status, 0);
        }
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGTERM)
            << "key " << static_cast<int>(key) << ": status " << status;
        close(master);
        close(slave);
    }
    signal(SIGPIPE, SIG_DFL);
    fs::remove_all(terminfo);
}

}  // namespace
