// Torlane's own lines on standard error (the hints after the end): "torlane: " and the message,
// broken between words so that no line reaches the terminal's last column: its own width where
// standard error is a terminal, 80 otherwise. A quoted part (a command to copy) is never
// broken, nor is a word longer than a line.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

inline constexpr std::size_t kColumnsWithoutTerminal = 80;

// The message as it is written for a terminal of that many columns: the lines after the first
// indented under its text, each ended by a line feed.
std::string MessageLines(std::string_view message,
                         std::size_t terminalColumns = kColumnsWithoutTerminal);

void SayOnStandardError(std::string_view message);

}  // namespace platform::host
