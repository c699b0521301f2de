// Runs the real binary with a pseudo-terminal as its controlling terminal and standard output
// on a pipe, so that what goes to the screen and what goes to standard output can be told apart.
#pragma once

#include <string>
#include <vector>

struct PtyRun {
    int exitCode = -1;
    std::string standardOutput;
    std::string terminalOutput;  // everything written to the terminal
};

// The environment holds only what is given. Without a terminal (withTerminal false) the program
// runs in a new session with no controlling terminal at all.
PtyRun RunTorlane(const std::vector<std::string>& args, const std::vector<std::string>& environment,
                  bool withTerminal = true);
