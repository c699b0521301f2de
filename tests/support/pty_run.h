// Runs the real binary with a pseudo-terminal as its controlling terminal and standard output
// on a pipe, so that what goes to the screen and what goes to standard output can be told apart.
#pragma once

#include <functional>
#include <string>
#include <string_view>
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

// The same with a terminal that talks back: talk gets everything written to the terminal so far
// and the milliseconds since the start, and returns what the terminal sends (keys, answers).
using PtyTalk = std::function<std::string(std::string_view output, long elapsedMs)>;
PtyRun RunTorlaneTalking(const std::vector<std::string>& args,
                         const std::vector<std::string>& environment, const PtyTalk& talk);
