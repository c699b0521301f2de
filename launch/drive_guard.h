// Every change of the current directory goes through here.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

// The current directory of the current drive at the start of each prompt cycle.
inline CountedText<67> HomeDir;

// True exactly when the change succeeded; code receives the I/O result.
bool ChangeDirChecked(const CountedText<67>& dir, std::uint16_t& code);
// Back to HomeDir, or the "nicht bereit" notice and exit code 21.
void ReturnHome();
