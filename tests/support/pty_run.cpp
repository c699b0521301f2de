/*
 * Starts the binary in a child process and collects its two output streams until it ends or ten
 * seconds have passed. Both public functions go through Run, which forks, then polls the pipe and
 * the terminal in turn, lets the optional talk callback answer, and checks whether the child has
 * ended. Both descriptors are non-blocking, which the reading loop depends on.
 */
#include "support/pty_run.h"

#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>

namespace {

// The pointers lead into the strings themselves, so the vector must outlive them unchanged. execve
// needs the null at the end.
std::vector<char*> Pointers(std::vector<std::string>& strings) {
    std::vector<char*> pointers;
    for (auto& s : strings) pointers.push_back(s.data());
    pointers.push_back(nullptr);
    return pointers;
}

// Stops when read has nothing more to give; on a blocking descriptor it would hang while the child
// is silent.
void Drain(int fd, std::string& into) {
    char buffer[4096];
    ssize_t n;
    while ((n = read(fd, buffer, sizeof buffer)) > 0)
        into.append(buffer, static_cast<std::size_t>(n));
}

PtyRun Run(const std::vector<std::string>& args, const std::vector<std::string>& environment,
           bool withTerminal, const PtyTalk& talk) {
    std::vector<std::string> argv = {TORLANE_BINARY};
    argv.insert(argv.end(), args.begin(), args.end());
    std::vector<std::string> envp = environment;
    int out[2];
    if (pipe(out) != 0) return {};
    int master = -1;
    winsize size{25, 80, 0, 0};
    pid_t pid = withTerminal ? forkpty(&master, nullptr, nullptr, &size) : fork();
    if (pid == 0) {
        if (!withTerminal) {
            // A new session has no controlling terminal, so the child cannot reach the one the
            // tests were started from.
            setsid();
            int null = open("/dev/null", O_RDWR);
            dup2(null, STDIN_FILENO);
            dup2(null, STDERR_FILENO);
        }
        // Only standard output moves to the pipe; after forkpty, input and errors stay on the
        // terminal.
        dup2(out[1], STDOUT_FILENO);
        close(out[0]);
        close(out[1]);
        auto a = Pointers(argv);
        auto e = Pointers(envp);
        execve(a[0], a.data(), e.data());
        // Reached only when execve fails. _exit keeps the child from flushing the parent's buffers
        // a second time.
        _exit(127);
    }
    close(out[1]);
    PtyRun run;
    fcntl(out[0], F_SETFL, O_NONBLOCK);
    if (master >= 0) fcntl(master, F_SETFL, O_NONBLOCK);
    auto start = std::chrono::steady_clock::now();
    auto deadline = start + std::chrono::seconds(10);
    int status = 0;
    for (;;) {
        pollfd fds[2] = {{out[0], POLLIN, 0}, {master, POLLIN, 0}};
        poll(fds, master >= 0 ? 2 : 1, talk ? 5 : 50);
        Drain(out[0], run.standardOutput);
        if (master >= 0) Drain(master, run.terminalOutput);
        if (talk && master >= 0) {
            auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
                std::chrono::steady_clock::now() - start);
            // Called in each round even without new output, so talk can act on elapsed time alone.
            std::string said = talk(run.terminalOutput, static_cast<long>(elapsed.count()));
            if (!said.empty() && write(master, said.data(), said.size()) < 0) break;
        }
        if (waitpid(pid, &status, WNOHANG) == pid) break;
        if (std::chrono::steady_clock::now() > deadline) {
            kill(pid, SIGKILL);
            waitpid(pid, &status, 0);
            break;
        }
    }
    // Picks up what was written between the last read and the end of the child.
    Drain(out[0], run.standardOutput);
    if (master >= 0) {
        Drain(master, run.terminalOutput);
        close(master);
    }
    close(out[0]);
    // Death by a signal gives 128 plus its number, so a program killed at the deadline reports 128
    // + 9 = 137.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

}  // namespace

PtyRun RunTorlane(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                  bool withTerminal) {
    return Run(args, environment, withTerminal, nullptr);
}

PtyRun RunTorlaneTalking(const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const PtyTalk& talk) {
    return Run(args, environment, true, talk);
}
