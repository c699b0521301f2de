// Torlane's own lines on standard error (the hints after the end): "torlane: " and the message,
// broken between words so that no line reaches a terminal's 80th column. A quoted part (a
// command to copy) is never broken, nor is a word longer than a line.
#pragma once

#include <string>
#include <string_view>

namespace platform::host {

// The message as it is written: the lines after the first indented under its text, each
// ended by a line feed.
std::string MessageLines(std::string_view message);

void SayOnStandardError(std::string_view message);

}  // namespace platform::host
