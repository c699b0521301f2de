// The DOS screen saved at start, the title screen, its desktop copy and the help lines.
#pragma once

#include <cstdint>
#include <string_view>

void SetUpScreen();
void DrawTitleScreen();
// The text centred about the column of the row, relative to the current window.
void WriteCentred(std::string_view text, std::uint8_t column, std::uint8_t row);
void ShowHelpLines(std::string_view first, std::string_view second);
