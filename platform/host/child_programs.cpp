/*
 * Runs another program and waits for it, turning host errors and wait statuses into DOS codes.
 * Execute picks one of three ways to build the argument list: the user's editor, the DOS emulator
 * or a host program. Each way ends in Run, which forks, execs and reports either a start error or
 * the wait status. A start error is returned at once, while a finished child's status goes through
 * ExitCodeOf into exitCode_, where it stays until TakeExitCode fetches and clears it.
 */
#include "platform/host/child_programs.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <utility>

#include "platform/dos_types.h"
#include "platform/host/dos_emulator.h"
#include "platform/host/editor_stand_in.h"
#include "platform/host/host_paths.h"
#include "platform/host/locale_text.h"
#include "platform/host/system_calls.h"
#include "platform/host/terminal_signals.h"
#include "platform/host/write_all.h"

namespace platform::host {

namespace {

constexpr std::array<std::pair<int, std::uint16_t>, 9> kExecErrors = {{
    {ENOENT, dos_error::kFileNotFound},
    {ENOTDIR, dos_error::kPathNotFound},
    {ELOOP, dos_error::kPathNotFound},
    {ENAMETOOLONG, dos_error::kPathNotFound},
    {EACCES, dos_error::kAccessDenied},
    {EPERM, dos_error::kAccessDenied},
    {ENOEXEC, dos_error::kBadFormat},
    {ENOMEM, dos_error::kNotEnoughMemory},
    {EAGAIN, dos_error::kNotEnoughMemory},
}};
constexpr std::uint16_t kInterruptedKind = 1;
constexpr std::uint16_t kSignalKind = 2;

// An errno that the table does not list counts as access denied, so a failed start never comes
// back as 0, which means success.
std::uint16_t ExecErrorOf(int error) {
    for (auto [host, dos] : kExecErrors)
        if (host == error) return dos;
    return dos_error::kAccessDenied;
}

// What the child reports through its pipe when it does not get as far as the program.
struct StartFailure {
    bool inDirectory;  // the change into the directory failed, not the exec
    int error;
};

struct Outcome {
    std::uint16_t startError = 0;
    int status = 0;
};

// fork and exec with a close-on-exec pipe that carries the exec's errno back. The keyboard's
// SIGINT and SIGQUIT are the child's: the terminal's hand-over has us ignore them, and the
// child gets them as Torlane found them.
Outcome Run(const std::string& program, const std::vector<std::string>& args,
            const std::string& directory) {
    // The pointers lead into the strings of args, which must stay unchanged until the exec. execv
    // needs the null pointer at the end.
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);

    Outcome outcome;
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) {
        outcome.startError = ExecErrorOf(errno);
        return outcome;
    }
    OwnedFd readEnd(pipeFds[0]);
    OwnedFd writeEnd(pipeFds[1]);
    struct sigaction standard {
    }, oldChild{};
    standard.sa_handler = SIG_DFL;
    sigemptyset(&standard.sa_mask);
    // With SIGCHLD ignored, the system would reap the child itself and waitpid would find no
    // status. The default action holds until the child is collected, then the old one returns.
    sigaction(SIGCHLD, &standard, &oldChild);

    pid_t pid = fork();
    if (pid == 0) {
        // Only async-signal-safe calls from here on.
        readEnd.Close();
        signals::KeySignalsForChild();
        // A blocked signal mask survives exec, so it is emptied here or the program would start
        // with signals held back.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        // Starts as a directory failure and turns into an exec failure only once chdir has worked
        // and execv has returned. In both cases errno is still that of the call that failed.
        StartFailure failure{true, 0};
        if (chdir(directory.c_str()) == 0) {
            execv(program.c_str(), argv.data());
            failure.inDirectory = false;
        }
        failure.error = errno;
        WriteAll(writeEnd.Get(), {reinterpret_cast<const char*>(&failure), sizeof failure});
        // _exit skips the exit handlers and the stdio buffers copied from the parent, which exit
        // would run and flush a second time.
        _exit(127);
    }
    // Saved at once, as the calls below may change errno before it is used.
    int forkError = errno;
    if (pid > 0) signals::SetChild(pid);
    // The parent's copy of the write end must go before the read, which otherwise would never see
    // the end of the pipe.
    writeEnd.Close();
    if (pid < 0) {
        outcome.startError = ExecErrorOf(forkError);
    } else {
        StartFailure failure{};
        // Blocks until the child execs or fails. A successful exec closes the child's write end,
        // so the read gives 0 bytes and startError stays 0; a full record means the program never
        // started.
        ssize_t n = RetryInterrupted([&] { return read(readEnd.Get(), &failure, sizeof failure); });
        if (n == static_cast<ssize_t>(sizeof failure))
            outcome.startError =
                failure.inDirectory ? dos_error::kPathNotFound : ExecErrorOf(failure.error);
        // Waits after a failed start too, so that the child that left with 127 does not remain as
        // a zombie.
        RetryInterrupted([&] { return waitpid(pid, &outcome.status, 0); });
        signals::SetChild(0);
    }
    sigaction(SIGCHLD, &oldChild, nullptr);
    return outcome;
}

// An exit status of 3 gives 3, SIGINT (2) gives 1 * 256 + 2 = 258, and SIGTERM (15) gives 2 * 256
// + 15 = 527.
std::uint16_t ExitCodeOf(int status) {
    if (WIFEXITED(status)) return static_cast<std::uint16_t>(WEXITSTATUS(status));
    if (WIFSIGNALED(status)) {
        int signal = WTERMSIG(status);
        std::uint16_t kind = signal == SIGINT ? kInterruptedKind : kSignalKind;
        return static_cast<std::uint16_t>(kind * 256 + (signal & 0xFF));
    }
    return kSignalKind * 256;
}

std::string_view Trimmed(std::string_view text) {
    std::size_t start = text.find_first_not_of(" \t");
    if (start == std::string_view::npos) return {};
    std::size_t end = text.find_last_not_of(" \t");
    return text.substr(start, end - start + 1);
}

}  // namespace

// Quotes may open and close inside a word: a "b c"d gives the two words a and b cd. A quote left
// open runs to the end of the tail.
std::vector<std::string> SplitCommandTail(std::string_view tail) {
    std::vector<std::string> words;
    std::string word;
    bool inWord = false;
    bool quoted = false;
    for (char c : tail) {
        if (c == '"') {
            quoted = !quoted;
            inWord = true;  // "" is an empty word
        } else if ((c == ' ' || c == '\t') && !quoted) {
            if (inWord) words.push_back(std::move(word));
            // A moved-from string has an unspecified value, so it is cleared before the next word.
            word.clear();
            inWord = false;
        } else {
            word += c;
            inWord = true;
        }
    }
    if (inWord) words.push_back(std::move(word));
    return words;
}

std::uint16_t ChildPrograms::Execute(std::string_view path, std::string_view commandTail) {
    std::string directory = paths_.HostCurrentDirectory();
    std::vector<std::string> args;
    std::string program = editor_.EditorAt(path);
    if (!program.empty()) {
        args.push_back(program);
        // The whole trimmed tail is taken as one file name, without splitting at inner blanks or
        // dropping quotes.
        std::string_view file = Trimmed(commandTail);
        if (!file.empty()) {
            std::string hostFile;
            std::uint16_t error = paths_.HostPathOf(file, hostFile);
            // A file that does not exist yet is the editor's to create.
            if (error != 0 && error != dos_error::kFileNotFound) return error;
            args.push_back(std::move(hostFile));
        }
    } else if (paths_.ProgramAt(path, program) == ProgramKind::kDos) {
        if (std::uint16_t error = emulator_.CommandFor(program, commandTail, args, directory))
            return error;
        Outcome outcome = Run(args.front(), args, directory);
        // Called before the start error is looked at, so the emulator's run is ended even when it
        // never started.
        std::uint16_t dosCode = emulator_.EndRun();
        if (outcome.startError != 0) return outcome.startError;
        // The emulator's own failure first: DOSBox ends with 0 whatever the program's code.
        exitCode_ = ExitCodeOf(outcome.status);
        if (exitCode_ == 0) exitCode_ = dosCode;
        return 0;
    } else {
        if (std::uint16_t error = paths_.HostPathOf(path, program); error != 0) return error;
        args.push_back(program);
        for (const std::string& word : SplitCommandTail(commandTail))
            args.push_back(Cp437ToLocale(word));
    }
    Outcome outcome = Run(program, args, directory);
    // A failed start leaves exitCode_ as it was, so the code of an earlier child can still be
    // read.
    if (outcome.startError != 0) return outcome.startError;
    exitCode_ = ExitCodeOf(outcome.status);
    return 0;
}

std::uint16_t ChildPrograms::TakeExitCode() {
    std::uint16_t code = exitCode_;
    exitCode_ = 0;
    return code;
}

}  // namespace platform::host
