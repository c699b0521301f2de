// The real binary started on a pseudo-terminal of its own, for the benchmarks that watch it.
#pragma once

#include <pty.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

// Starts program, with no arguments, on a new pseudo-terminal of cols × rows, with an xterm's
// TERM and a UTF-8 locale, in dir unless that is empty. Returns its pid (-1 when there is no
// pseudo-terminal); master is the terminal's side.
inline pid_t StartOnPty(const std::string& program, const std::string& dir, unsigned short cols,
                        unsigned short rows, int& master) {
    winsize size{};
    size.ws_col = cols;
    size.ws_row = rows;
    pid_t pid = forkpty(&master, nullptr, nullptr, &size);
    if (pid == 0) {
        setenv("TERM", "xterm-256color", 1);
        setenv("LC_ALL", "C.UTF-8", 1);
        if (!dir.empty() && chdir(dir.c_str()) != 0) _exit(126);
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    return pid;
}
