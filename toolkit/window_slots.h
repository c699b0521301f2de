// The five numbered window records: placement, colours, the saved screen cells and a menu's
// state. The records themselves are WindowTable (toolkit/shared_state.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/counted_text.h"
#include "platform/text_screen.h"
#include "toolkit/numbered.h"

// The window numbers, each one record of WindowTable.
namespace window {
inline constexpr std::uint8_t kDesktop = 1;    // the desktop and the title screen's bands
inline constexpr std::uint8_t kPrompt = 2;     // the path prompt, the action menu, the "Weiter" bar
inline constexpr std::uint8_t kBrowser = 3;    // the list; after it, the editor's notices
inline constexpr std::uint8_t kMessage = 4;    // message and abort boxes
inline constexpr std::uint8_t kDosScreen = 5;  // the DOS screen saved at start
inline constexpr std::size_t kCount = 5;
}  // namespace window

// What one menu record holds.
inline constexpr std::size_t kMenuItemCapacity = 17;
inline constexpr std::size_t kHotKeyCapacity = 4;
inline constexpr std::size_t kGapCapacity = 4;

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
    Numbered<CountedText<55>, kMenuItemCapacity> items;
    Numbered<std::uint8_t, kMenuItemCapacity> hotPos;
    Numbered<std::uint8_t, kMenuItemCapacity> marked;
    Numbered<std::uint8_t, kHotKeyCapacity> hotKeys;
    Numbered<std::uint8_t, kGapCapacity> gapAfter;
};

// The slot's rectangle in screen coordinates, in the order the text window takes them.
constexpr void PlaceSlot(WindowSlot& slot, std::uint8_t left, std::uint8_t top, std::uint8_t right,
                         std::uint8_t bottom) {
    slot.left = left;
    slot.top = top;
    slot.right = right;
    slot.bottom = bottom;
}
constexpr void PlaceSlot(WindowSlot& slot, crt::WindowCorners corners) {
    PlaceSlot(slot, corners.left, corners.top, corners.right, corners.bottom);
}

// Gives slot n its defaults and sets ShadowBackground, ClockBackground and ClockForeground;
// draws nothing. `left`, `right`, `bottom` and `gapAfter` entry 1 stay as they were; `top`
// becomes 7.
void ResetSlot(std::uint8_t n);
