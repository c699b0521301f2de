/*
 * Sets colours, cursor shape and blinking for the drawing code, and brings back the DOS screen
 * from window 5's record, which SaveArea must have filled before.
 */
#include "toolkit/video.h"

#include <span>

#include "platform/bios.h"
#include "platform/pc.h"
#include "platform/text_screen.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

// With flag 0 the colour takes the whole upper half of the attribute: 9 over 0x1F gives 0x9F.
void SetBackground(std::uint8_t colour, std::uint8_t blinkFlag) {
    if (blinkFlag == 0)
        crt::SetTextAttr(static_cast<std::uint8_t>(colour * 16 + crt::TextAttr() % 16));
    else
        crt::TextBackground(colour);
}

// The colour is added, not masked, so with flag 0 it must stay within 0 to 15; 16 would carry into
// the background.
void SetForeground(std::uint8_t colour, std::uint8_t blinkFlag) {
    if (blinkFlag == 0)
        crt::SetTextAttr(static_cast<std::uint8_t>((crt::TextAttr() & 0xF0) + colour));
    else
        crt::TextColor(colour);
}

void SetCursorShape(CursorKind kind) {
    switch (kind) {
        case CursorKind::Hidden:
            bios::SetCursorShape(platform::kCursorHiddenStart, 0);
            break;
        case CursorKind::Block:
            bios::SetCursorShape(0, 7);
            break;
        default:
            bios::SetCursorShape(6, 7);
            break;
    }
}

void SetBlinkMode(std::uint8_t flag) {
    bios::SetBlinkIntensity(flag);
}

void RepeatChar(std::uint8_t ch, std::uint8_t attr, std::uint16_t count) {
    bios::WriteCharAndAttr(ch, attr, count);
}

namespace {
void WriteSavedRow(const WindowSlot& dosScreen, int row) {
    constexpr std::size_t kRowBytes = 160;
    bios::WriteCellString(
        row, 1, std::span<const std::uint8_t>(dosScreen.savedScreen[row].data(), kRowBytes));
}
}  // namespace

void RestoreDosScreen() {
    const WindowSlot& dosScreen = WindowTable[window::kDosScreen];
    bios::ClearKeyboardBuffer();
    // Setting the mode clears the screen, so it comes before the rows.
    crt::TextMode(SavedVideoMode);
    for (int row = 1; row <= 25; ++row) WriteSavedRow(dosScreen, row);
    // Scrolling down empties row 1, so the top rows are written again after it.
    bios::ScrollDown(1, 0, 1, 1, 80, 25);
    WriteSavedRow(dosScreen, 1);
    WriteSavedRow(dosScreen, 2);
    crt::GotoXY(dosScreen.cursorX, dosScreen.cursorY);
    crt::ShowDosScreen();
}
