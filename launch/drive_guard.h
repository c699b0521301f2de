// Every change of the current directory goes through here.
#pragma once

#include <cstdint>

#include "platform/counted_text.h"

// True exactly when the change succeeded; code receives the I/O result.
bool ChangeDirChecked(const CountedText<67>& dir, std::uint16_t& code);
// Back to HomeDir, or the "nicht bereit" notice and exit code 21.
void ReturnHome();
