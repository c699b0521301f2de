// The BIOS keyboard ring filled with the chosen name when the program ends with F1 after /DN.
#pragma once

#include "platform/dos_types.h"

// At most the first 12 characters, each with scan code 0; no line end; type-ahead discarded.
void TypeIntoKeyboard(const platform::DosName& name);
