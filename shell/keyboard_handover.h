// The BIOS keyboard ring filled with the chosen name when the program ends with F1 after /DN.
#pragma once

#include "platform/counted_text.h"

// At most the first 12 characters, each with scan code 0; no line end; type-ahead discarded.
void TypeIntoKeyboard(const CountedText<12>& name);
