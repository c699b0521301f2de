// The BIOS keyboard ring: emptied before every wait, and filled with the chosen name when the
// program ends with F1 after /DN.
#pragma once

#include "platform/dos_types.h"

void ClearKeyboardBuffer();
// At most the first 12 characters, each with scan code 0; no line end; type-ahead discarded.
void TypeIntoKeyboard(const platform::DosName& name);
