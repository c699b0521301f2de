// Colours, cursor shape, blinking, a repeated character, and the DOS screen put back.
#pragma once

#include <cstdint>

void SetBackground(std::uint8_t colour);
void SetForeground(std::uint8_t colour);
// 0 normal (underline), 1 hidden, 2 block; any other kind is normal.
void SetCursorShape(std::uint8_t kind);
void SetBlinkMode(std::uint8_t flag);
// The character count times from the cursor, into the following rows; the cursor stays.
void RepeatChar(std::uint8_t ch, std::uint8_t attr, std::uint16_t count);
// Empties the keyboard buffer, sets the start mode again and puts window 5's saved screen back.
void RestoreDosScreen();
