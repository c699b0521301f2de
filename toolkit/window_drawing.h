// Windows opened over a saved background with their shadow, closed again, and boxes centred
// on the desktop with the desktop repaired around them.
#pragma once

#include <cstdint>

// The cells of window n plus its shadow margin into its savedScreen, and the cursor.
void SaveArea(std::uint8_t n);
// SaveArea, the shadow, the window cleared in its colours and made the current text window.
void OpenWindow(std::uint8_t n);
// The saved cells back; the window below becomes current.
void CloseWindow(std::uint8_t n);
// Resets window n, centres it, repaints the desktop around it from window 1's copy, opens it.
void CenterBox(std::uint8_t sideStrips, std::uint8_t width, std::uint8_t height, std::uint8_t n);
// Window 1's rectangle becomes the desktop, columns 1-80, rows 4-21.
void SetDesktopArea();
// SetDesktopArea, then SaveArea(1): rows 4-22 of the screen kept in window 1.
void SaveDesktop();
