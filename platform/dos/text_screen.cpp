// The text-screen library on the real machine: the window, the attribute and the mode are its
// own; the cursor is the BIOS's; characters go straight into the screen memory, scrolling
// through the video BIOS; keys come from the BIOS keyboard interrupt 16h.
#include "platform/text_screen.h"

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/dos/real_mode.h"

namespace crt {

namespace {

using platform::dos::Interrupt;
using platform::dos::Registers;

constexpr std::uint8_t kVideo = 0x10;
constexpr std::uint8_t kKeyboard = 0x16;

struct State {
    WindowBounds window;
    std::uint8_t textAttr = 0x07;
    std::uint8_t normAttr = 0x07;  // the attribute a mode set returns to
    std::uint16_t lastMode = kModeColour80;
    bool checkBreak = true;
    bool scanCodePending = false;
    std::uint8_t pendingScanCode = 0;
};
constinit State state;

struct Cursor {
    int column, row;  // 0-based on the screen
};

Cursor GetCursor() {
    std::uint16_t word = bios::ReadDataWord(platform::bda::kCursorPosition);
    return {word & 0xFF, word >> 8};
}

void SetCursor(Cursor at) {
    Registers r;
    r.ax = 0x0200;
    r.dx = static_cast<std::uint16_t>(at.row << 8 | at.column);
    Interrupt(kVideo, r);
}

// 06h over the window; 0 lines clears it.
void ScrollWindowUp(int lines) {
    Registers r;
    r.ax = static_cast<std::uint16_t>(0x0600 | lines);
    r.bx = static_cast<std::uint16_t>(state.textAttr << 8);
    r.cx = static_cast<std::uint16_t>(state.window.top << 8 | state.window.left);
    r.dx = static_cast<std::uint16_t>(state.window.bottom << 8 | state.window.right);
    Interrupt(kVideo, r);
}

void PutCell(Cursor at, std::uint8_t ch) {
    platform::dos::PokeWord(platform::dos::kColourTextSegment,
                            static_cast<std::uint16_t>((at.row * 80 + at.column) * 2),
                            static_cast<std::uint16_t>(state.textAttr << 8 | ch));
}

void NewLine(Cursor& at) {
    if (at.row >= state.window.bottom)
        ScrollWindowUp(1);
    else
        ++at.row;
}

// One character at the cursor, which the caller sets on the screen when it is done.
void PutChar(Cursor& at, std::uint8_t ch) {
    switch (ch) {
        case control::kCarriageReturn:
            at.column = state.window.left;
            return;
        case control::kLineFeed:
            NewLine(at);
            return;
        case control::kBackspace:
            if (at.column > state.window.left) --at.column;
            return;
        case control::kBell: {
            Registers r;
            r.ax = 0x0E00 | control::kBell;  // the BIOS beeps and moves nothing
            Interrupt(kVideo, r);
            return;
        }
        default:
            break;
    }
    PutCell(at, ch);
    if (at.column >= state.window.right) {
        at.column = state.window.left;
        NewLine(at);
    } else {
        ++at.column;
    }
}

bool BiosKeyAvailable() {
    Registers r;
    r.ax = 0x0100;
    return !Interrupt(kKeyboard, r).Zero();
}

std::uint16_t BiosTakeKey() {
    Registers r;
    r.ax = 0x0000;
    return Interrupt(kKeyboard, r).ax;
}

// Ctrl-Break while checking is on ends the program, as the run time's break handler does.
void CheckForBreak() {
    if (!state.checkBreak || !BiosKeyAvailable()) return;
    std::uint16_t head = bios::ReadDataWord(platform::bda::kKeyboardHead);
    if (bios::ReadDataWord(head) != kCtrlBreakKey) return;
    BiosTakeKey();
    Write("^C\r\n");
    dos::Halt(platform::exit_code::kBreak);
}

void AdoptMode(std::uint16_t mode) {
    state.lastMode = mode;
    state.window = {};
    state.textAttr = state.normAttr;
}

void SetMode(std::uint16_t mode) {
    Registers r;
    r.ax = static_cast<std::uint8_t>(mode);
    Interrupt(kVideo, r);
}

}  // namespace

void StartUp() {
    Registers r;
    r.ax = 0x0F00;
    std::uint16_t mode = Interrupt(kVideo, r).ax & 0xFF;
    r.ax = 0x0800;
    r.bx = 0;
    state.normAttr = static_cast<std::uint8_t>(Interrupt(kVideo, r).ax >> 8);
    if (mode > kModeColour80 && mode != platform::kModeMonochrome80) {
        mode = kModeColour80;
        SetMode(mode);
    }
    AdoptMode(mode);
}

void TextMode(std::uint16_t mode) {
    SetMode(mode);
    AdoptMode(mode);
}

std::uint16_t LastMode() {
    return state.lastMode;
}

void Window(int left, int top, int right, int bottom) {
    if (!WindowFits(left, top, right, bottom)) return;
    state.window = WindowBounds::Of(left, top, right, bottom);
    GotoXY(1, 1);
}

WindowCorners GetWindow() {
    return state.window.Corners();
}

void SetWindow(WindowCorners corners) {
    state.window = WindowBounds::Of(corners.left, corners.top, corners.right, corners.bottom);
}

void GotoXY(int x, int y) {
    int column = state.window.left + x - 1;
    int row = state.window.top + y - 1;
    if (x < 1 || y < 1 || column > state.window.right || row > state.window.bottom) return;
    SetCursor({column, row});
}

int WhereX() {
    return GetCursor().column - state.window.left + 1;
}
int WhereY() {
    return GetCursor().row - state.window.top + 1;
}

void ClrScr() {
    ScrollWindowUp(0);
    SetCursor({state.window.left, state.window.top});
}

void ClrEol() {
    Cursor at = GetCursor();
    for (Cursor cell = at; cell.column <= state.window.right; ++cell.column) PutCell(cell, ' ');
}

std::uint8_t TextAttr() {
    return state.textAttr;
}
void SetTextAttr(std::uint8_t attr) {
    state.textAttr = attr;
}

void TextColor(std::uint8_t colour) {
    std::uint8_t blink = colour > 15 ? 0x80 : 0x00;
    state.textAttr = static_cast<std::uint8_t>((state.textAttr & 0x70) | blink | (colour & 0x0F));
}

void TextBackground(std::uint8_t colour) {
    state.textAttr = static_cast<std::uint8_t>((state.textAttr & 0x8F) | ((colour & 0x07) << 4));
}

void Write(std::string_view bytes) {
    Cursor at = GetCursor();
    for (char c : bytes) PutChar(at, static_cast<std::uint8_t>(c));
    SetCursor(at);
}

void WriteChar(std::uint8_t ch) {
    Cursor at = GetCursor();
    PutChar(at, ch);
    SetCursor(at);
}

void WriteLine(std::string_view bytes) {
    Write(bytes);
    Write("\r\n");
}

namespace {

// Gives the rest of the time slice away under a multitasker (Windows' DOS boxes, OS/2): a
// program that waits for a key should not keep a CPU busy. Plain DOS returns at once.
void ReleaseTimeSlice() {
    Registers r;
    r.ax = 0x1680;
    Interrupt(0x2F, r);
}

}  // namespace

bool KeyPressed() {
    if (state.scanCodePending) return true;
    CheckForBreak();
    if (BiosKeyAvailable()) return true;
    ReleaseTimeSlice();
    return false;
}

std::uint8_t ReadKey() {
    if (state.scanCodePending) {
        state.scanCodePending = false;
        return state.pendingScanCode;
    }
    while (!KeyPressed()) {
    }
    std::uint16_t key = BiosTakeKey();
    auto ch = static_cast<std::uint8_t>(key & 0xFF);
    if (ch == 0) {
        state.scanCodePending = true;
        state.pendingScanCode = static_cast<std::uint8_t>(key >> 8);
    }
    return ch;
}

// The real screen is the one the user sees: nothing to show.
void ShowDosScreen() {}

void SetCheckBreak(bool on) {
    state.checkBreak = on;
}

}  // namespace crt
