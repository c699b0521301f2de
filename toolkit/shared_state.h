// State the whole program shares, and its settings held as initialised data.
#pragma once

#include <cstdint>

// Set when the user cancels, when Browse ends with Esc or F1 or fails, and by every AbortBox.
inline bool CancelFlag = false;
// The last key code read (see WaitInput and RunMenu for what it holds after each).
inline std::uint8_t LastKey = 0;
// The video mode found at start; RestoreDosScreen sets it again.
inline std::uint16_t SavedVideoMode = 3;

// Settings: only read by the program.
inline std::uint8_t BlinkFlag = 0;  // 0: sixteen background colours, no blinking
inline constexpr std::uint16_t VideoSegment = 0xB800;
inline std::uint8_t EditFieldBackground = 3;
inline std::uint8_t FieldForeground = 0;
inline std::uint8_t ValueFieldBackground = 2;
inline constexpr std::uint8_t ClockRow = 1;
