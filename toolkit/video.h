// Colours, cursor shape, blinking, a repeated character, and the DOS screen put back.
#pragma once

#include <cstdint>

#include "toolkit/shared_state.h"

// How the colour goes into the current attribute depends on the blink setting; the program's
// own is BlinkFlag.
void SetBackground(std::uint8_t colour, std::uint8_t blinkFlag = BlinkFlag);
void SetForeground(std::uint8_t colour, std::uint8_t blinkFlag = BlinkFlag);
enum class CursorKind : std::uint8_t { Normal = 0, Hidden = 1, Block = 2 };
// Any kind other than these three is normal, an underline.
void SetCursorShape(CursorKind kind);
void SetBlinkMode(std::uint8_t flag);
// The character count times from the cursor, into the following rows; the cursor stays.
void RepeatChar(std::uint8_t ch, std::uint8_t attr, std::uint16_t count);
// Empties the keyboard buffer, sets the start mode again and puts window 5's saved screen back.
void RestoreDosScreen();
