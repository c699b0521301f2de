// The text-screen library: text mode, a current window, the cursor within it, the current
// attribute, output with wrap and scroll, and the keyboard with the 0 prefix of extended keys.
// Coordinates are 1-based; cursor positions are relative to the current window.
#pragma once

#include <cstdint>
#include <string_view>

#include "platform/pc.h"

namespace crt {

// The library's name for the colour text mode.
inline constexpr std::uint16_t kModeColour80 = platform::kModeColour80;

// The sixteen text colours; 0-7 are backgrounds too.
inline constexpr std::uint8_t kBlack = 0;
inline constexpr std::uint8_t kBlue = 1;
inline constexpr std::uint8_t kGreen = 2;
inline constexpr std::uint8_t kCyan = 3;
inline constexpr std::uint8_t kRed = 4;
inline constexpr std::uint8_t kMagenta = 5;
inline constexpr std::uint8_t kBrown = 6;
inline constexpr std::uint8_t kLightGrey = 7;
inline constexpr std::uint8_t kDarkGrey = 8;
inline constexpr std::uint8_t kLightBlue = 9;
inline constexpr std::uint8_t kLightGreen = 10;
inline constexpr std::uint8_t kLightCyan = 11;
inline constexpr std::uint8_t kLightRed = 12;
inline constexpr std::uint8_t kLightMagenta = 13;
inline constexpr std::uint8_t kYellow = 14;
inline constexpr std::uint8_t kWhite = 15;

struct WindowCorners {
    std::uint8_t left, top, right, bottom;  // screen coordinates, 1-based
};

// The window as both builds of the library keep it: its corners 0-based and inclusive; by
// default the whole screen.
struct WindowBounds {
    std::uint8_t left = 0, top = 0;
    std::uint8_t right = platform::kColumns - 1, bottom = platform::kRows - 1;

    // From 1-based corners that fit the screen.
    static constexpr WindowBounds Of(int left, int top, int right, int bottom) {
        return {static_cast<std::uint8_t>(left - 1), static_cast<std::uint8_t>(top - 1),
                static_cast<std::uint8_t>(right - 1), static_cast<std::uint8_t>(bottom - 1)};
    }
    constexpr WindowCorners Corners() const {
        return {static_cast<std::uint8_t>(left + 1), static_cast<std::uint8_t>(top + 1),
                static_cast<std::uint8_t>(right + 1), static_cast<std::uint8_t>(bottom + 1)};
    }
};

// Called once when the program starts: records the mode found then (a mode other than 0-3
// and 7 becomes mode 3) and makes the whole screen the window.
void StartUp();

void TextMode(std::uint16_t mode);  // clears; the window becomes the whole screen
std::uint16_t LastMode();

// Whether Window takes these corners: 1 <= left <= right <= 80 and 1 <= top <= bottom <= 25.
constexpr bool WindowFits(int left, int top, int right, int bottom) {
    return left >= 1 && left <= right && right <= platform::kColumns && top >= 1 && top <= bottom &&
           bottom <= platform::kRows;
}

// Refused without change unless the corners fit (WindowFits); on success the cursor goes to the
// window's top-left corner.
void Window(int left, int top, int right, int bottom);
WindowCorners GetWindow();
// Puts back corners read with GetWindow; the cursor does not move.
void SetWindow(WindowCorners corners);

void GotoXY(int x, int y);  // refused outside the window
int WhereX();
int WhereY();

void ClrScr();  // blanks in the current attribute, cursor to the top-left corner
void ClrEol();  // from the cursor to the window's right edge

std::uint8_t TextAttr();
void SetTextAttr(std::uint8_t attr);
// The library's colour setters, for blinking text: a colour above 15 sets the blink bit.
void TextColor(std::uint8_t colour);
void TextBackground(std::uint8_t colour);

// Output at the cursor in the current attribute; carriage return, line feed, backspace and
// bell act as controls. Past the window's last column the cursor goes to the next row, and
// past its last row the window scrolls up.
void Write(std::string_view bytes);
namespace control {
inline constexpr std::uint8_t kBell = 7;
inline constexpr std::uint8_t kBackspace = 8;
inline constexpr std::uint8_t kLineFeed = 10;
inline constexpr std::uint8_t kCarriageReturn = 13;
}  // namespace control
void WriteChar(std::uint8_t ch);
void WriteLine(std::string_view bytes = {});  // followed by carriage return and line feed

bool KeyPressed();
// An extended key reads as 0, the next call gives its scan code.
std::uint8_t ReadKey();

// The screen the user had before the program started is shown again, as it is when the saved
// DOS screen has been put back; the next wait for input shows the emulated screen again.
void ShowDosScreen();

// While on, a Ctrl-Break (the key word 0 it leaves in the keyboard ring) ends the program.
void SetCheckBreak(bool on);
inline constexpr std::uint16_t kCtrlBreakKey = 0x0000;

}  // namespace crt
