// Runs the menu held in a window slot until a choice or a code ends it.
#pragma once

#include <cstdint>

// Results in the slot: choice (a MenuChoice), hotKeyHit, lastChoice for codes, marked; and
// LastKey.
void RunMenu(std::uint8_t window);
