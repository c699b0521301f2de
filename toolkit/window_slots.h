// The five numbered window records: placement, colours, the saved screen cells and a menu's
// state. 1 the desktop, 2 the prompt and action menu, 3 the browser, 4 message and abort boxes,
// 5 the DOS screen saved at start.
#pragma once

#include <array>
#include <cstdint>

#include "platform/counted_text.h"
#include "toolkit/numbered.h"

struct WindowSlot {
    std::uint8_t cursorX = 0;
    std::uint8_t cursorY = 0;
    std::uint8_t background = 0;
    std::uint8_t foreground = 0;
    std::uint8_t left = 0;
    std::uint8_t top = 0;
    std::uint8_t right = 0;
    std::uint8_t bottom = 0;
    std::uint8_t noShadow = 0;
    // Row r of the screen in row r; cells packed from the row's first byte, character then
    // attribute, from column `left` on.
    Numbered<std::array<std::uint8_t, 160>, 25> savedScreen;
    std::uint8_t selBackground = 0;
    std::uint8_t selForeground = 0;
    std::uint8_t arrowColour = 0;
    std::uint8_t itemCount = 0;
    std::uint8_t lastChoice = 0;
    std::uint8_t choice = 0;
    std::uint8_t hotKeyCount = 0;
    std::uint8_t hotKeyLimit = 0;
    std::uint8_t hotKeyHit = 0;
    std::uint8_t checkCount = 0;
    std::uint8_t radioCount = 0;
    std::uint8_t horizontal = 0;
    std::uint8_t drawFrame = 0;
    std::uint8_t moreAbove = 0;
    std::uint8_t moreBelow = 0;
    std::uint8_t letterExit = 0;
    Numbered<CountedText<55>, 17> items;
    Numbered<std::uint8_t, 17> hotPos;
    Numbered<std::uint8_t, 17> marked;
    Numbered<std::uint8_t, 4> hotKeys;
    Numbered<std::uint8_t, 4> gapAfter;
};

inline Numbered<WindowSlot, 5> WindowTable;

// Set by every ResetSlot.
inline std::uint8_t ShadowBackground = 0;
inline std::uint8_t ClockBackground = 9;
inline std::uint8_t ClockForeground = 15;

// Gives slot n its defaults and sets the three globals; draws nothing. `left`, `right`,
// `bottom` and `gapAfter` entry 1 stay as they were; `top` becomes 7.
void ResetSlot(std::uint8_t n);
