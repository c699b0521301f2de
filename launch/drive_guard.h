// Every change of the current directory goes through here.
#pragma once

#include <cstdint>

#include "platform/dos_types.h"

// True exactly when the change succeeded; code receives the I/O result.
bool ChangeDirChecked(const platform::DosPath& dir, std::uint16_t& code);
// Back to HomeDir, or the "nicht bereit" notice and exit code 21.
void ReturnHome();
