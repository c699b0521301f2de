#include "toolkit/title_screen.h"

// Placeholder until the window toolkit lands.
void SetUpScreen() {}
void DrawTitleScreen() {}
void WriteCentred(std::string_view, std::uint8_t, std::uint8_t) {}
void ShowHelpLines(std::string_view, std::string_view) {}
