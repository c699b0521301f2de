// Runs the menu held in a window slot until a choice or a code ends it.
#pragma once

#include <cstdint>

// What a run leaves in the slot's `choice`: 0, an item number, or a code.
namespace menu_choice {
inline constexpr std::uint8_t kCancelled = 0;
inline constexpr std::uint8_t kLastItem = 250;  // above this, a choice is a code
inline constexpr std::uint8_t kCharacterTyped = 251;
inline constexpr std::uint8_t kPageDown = 252;
inline constexpr std::uint8_t kPageUp = 253;
inline constexpr std::uint8_t kPastLast = 254;
inline constexpr std::uint8_t kBeforeFirst = 255;
}  // namespace menu_choice

// LastKey after a run that a mouse event ended.
inline constexpr std::uint8_t kMouseEventKey = 255;

// Results in the slot: choice (see menu_choice), hotKeyHit, lastChoice for codes, marked; and
// LastKey (upper-cased for a character typed).
void RunMenu(std::uint8_t window);
