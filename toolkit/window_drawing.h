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
// The box's frame runs from column kBoxCentreColumn - width / 2 over width + 3 columns.
void CenterBox(std::uint8_t sideStrips, std::uint8_t width, std::uint8_t height, std::uint8_t n);
inline constexpr std::uint8_t kBoxCentreColumn = 39;
inline constexpr std::uint8_t kBoxCentreRow = 13;

// The box of the path prompt, the action menu and the browser (columns 14-67), and the path
// line inside its frame (columns 15-66).
inline constexpr std::uint8_t kMainBoxWidth = 51;
inline constexpr std::uint8_t kMainBoxLeft = kBoxCentreColumn - kMainBoxWidth / 2;
inline constexpr std::uint8_t kMainBoxRight = kMainBoxLeft + kMainBoxWidth + 2;
inline constexpr std::uint8_t kPathLineLeft = kMainBoxLeft + 1;
inline constexpr std::uint8_t kPathLineRight = kMainBoxRight - 1;
// Window 1's rectangle becomes the desktop, columns 1-80, rows 4-21.
void SetDesktopArea();
// SetDesktopArea, then SaveArea(1): rows 4-22 of the screen kept in window 1.
void SaveDesktop();
