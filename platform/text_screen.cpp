/*
 * Writes text into a window of the emulated screen and reads keys from its keyboard ring. Output
 * goes byte by byte through PutChar, which acts on control bytes, stores other bytes with the
 * current attribute, and wraps or scrolls inside the window. The window's bounds count from 0 like
 * the cursor, while callers' x and y count from 1 within the window. The state lives in the
 * installed machine and is looked up on each call, so a machine must be installed first.
 */
#include "platform/text_screen.h"

#include "platform/machine.h"

namespace crt {

namespace {

using platform::TheMachine;

platform::TextScreenState& State() {
    return TheMachine().screen;
}
platform::Pc& Pc() {
    return TheMachine().pc;
}

// Moves the cursor to the next row of the window, scrolling it at the bottom.
void NewLine() {
    auto& s = State();
    int row = Pc().CursorRow();
    if (row >= s.window.bottom) {
        // The cursor's row stays, because the text moves up under it; the freed row takes the
        // current attribute.
        Pc().ScrollUp(1, s.textAttr, s.window.top, s.window.left, s.window.bottom, s.window.right);
    } else {
        ++row;
    }
    Pc().SetCursorPosition(row, Pc().CursorColumn());
}

void PutChar(std::uint8_t ch) {
    auto& s = State();
    auto& pc = Pc();
    switch (ch) {
        case control::kCarriageReturn:
            pc.SetCursorPosition(pc.CursorRow(), s.window.left);
            return;
        case control::kLineFeed:
            NewLine();
            return;
        case control::kBackspace:
            if (pc.CursorColumn() > s.window.left)
                pc.SetCursorPosition(pc.CursorRow(), pc.CursorColumn() - 1);
            return;
        case control::kBell:
            ++TheMachine().bellCount;
            return;
        default:
            break;
    }
    pc.PutCell(pc.CursorColumn() + 1, pc.CursorRow() + 1, ch, s.textAttr);
    // Wraps as soon as the last column is written, not at the next character, so a character put
    // in the bottom right corner scrolls the window at once.
    if (pc.CursorColumn() >= s.window.right) {
        pc.SetCursorPosition(pc.CursorRow(), s.window.left);
        NewLine();
    } else {
        pc.SetCursorPosition(pc.CursorRow(), pc.CursorColumn() + 1);
    }
}

// Ctrl-Break while checking is on ends the program, as the run time's break handler does.
void CheckForBreak() {
    auto& pc = Pc();
    // The head holds the offset of the oldest key, so the double read looks at that key without
    // taking it. A Ctrl-Break behind other keys is noticed only once they are taken.
    if (State().checkBreak && pc.KeyAvailable() &&
        pc.ReadWord(pc.ReadWord(platform::bda::kKeyboardHead)) == kCtrlBreakKey) {
        pc.TakeKey();
        Write("^C\r\n");
        TheMachine().backend.process->Terminate(platform::exit_code::kBreak, pc);
    }
}

}  // namespace

namespace {

// The library's state after a mode set: the mode kept, the whole screen the window, the
// attribute found at start.
void AdoptMode(std::uint16_t mode) {
    auto& s = State();
    s.lastMode = mode;
    s.window = {};
    s.textAttr = s.normAttr;
}

}  // namespace

void StartUp() {
    std::uint16_t mode = Pc().VideoMode();
    // An accepted mode causes no mode set, so the text already on the screen stays.
    if (mode > kModeColour80 && mode != platform::kModeMonochrome80) {
        mode = kModeColour80;
        Pc().SetVideoMode(static_cast<std::uint8_t>(mode));
    }
    AdoptMode(mode);
}

void TextMode(std::uint16_t mode) {
    // Only the low byte reaches the BIOS, while LastMode returns the whole word.
    Pc().SetVideoMode(static_cast<std::uint8_t>(mode & 0xFF));
    AdoptMode(mode);
}

std::uint16_t LastMode() {
    return State().lastMode;
}

void Window(int left, int top, int right, int bottom) {
    if (!WindowFits(left, top, right, bottom)) return;
    auto& s = State();
    s.window = WindowBounds::Of(left, top, right, bottom);
    // Needs the new window in place, since GotoXY counts from its corner.
    GotoXY(1, 1);
}

WindowCorners GetWindow() {
    auto& s = State();
    return s.window.Corners();
}

// Unlike Window, this checks nothing and leaves the cursor where it is, so the corners must
// already be valid.
void SetWindow(WindowCorners corners) {
    auto& s = State();
    s.window = WindowBounds::Of(corners.left, corners.top, corners.right, corners.bottom);
}

void GotoXY(int x, int y) {
    auto& s = State();
    int column = s.window.left + x - 1;
    int row = s.window.top + y - 1;
    // A target outside the window is ignored, not clamped: with left 10 and right 20, x 11 gives
    // column 20 and x 12 does nothing.
    if (x < 1 || y < 1 || column > s.window.right || row > s.window.bottom) return;
    Pc().SetCursorPosition(row, column);
}

int WhereX() {
    return Pc().CursorColumn() - State().window.left + 1;
}
int WhereY() {
    return Pc().CursorRow() - State().window.top + 1;
}

void ClrScr() {
    auto& s = State();
    Pc().ScrollUp(0, s.textAttr, s.window.top, s.window.left, s.window.bottom, s.window.right);
    Pc().SetCursorPosition(s.window.top, s.window.left);
}

void ClrEol() {
    auto& s = State();
    int row = Pc().CursorRow();
    for (int column = Pc().CursorColumn(); column <= s.window.right; ++column)
        Pc().PutCell(column + 1, row + 1, ' ', s.textAttr);
}

std::uint8_t TextAttr() {
    return State().textAttr;
}
void SetTextAttr(std::uint8_t attr) {
    State().textAttr = attr;
}

void TextColor(std::uint8_t colour) {
    auto& s = State();
    // A colour above 15 asks for blinking: 30 over attribute 17h gives 10h, 80h and 0Eh, so 9Eh.
    // One up to 15 clears the blink bit.
    std::uint8_t blink = colour > 15 ? 0x80 : 0x00;
    s.textAttr = static_cast<std::uint8_t>((s.textAttr & 0x70) | blink | (colour & 0x0F));
}

void TextBackground(std::uint8_t colour) {
    auto& s = State();
    // Keeps blinking and foreground: background 4 over 9Eh gives CEh. Only three bits count, so 9
    // acts as 1.
    s.textAttr = static_cast<std::uint8_t>((s.textAttr & 0x8F) | ((colour & 0x07) << 4));
}

void Write(std::string_view bytes) {
    for (char c : bytes) PutChar(static_cast<std::uint8_t>(c));
}

void WriteChar(std::uint8_t ch) {
    PutChar(ch);
}

void WriteLine(std::string_view bytes) {
    Write(bytes);
    PutChar(control::kCarriageReturn);
    PutChar(control::kLineFeed);
}

bool KeyPressed() {
    auto& machine = TheMachine();
    // The second half of an extended key is no longer in the ring, so it is reported before the
    // ring is looked at.
    if (State().scanCodePending) return true;
    if (!machine.pc.KeyAvailable()) machine.backend.input->AwaitInput(machine.pc, machine.mouse);
    CheckForBreak();
    // Asked again, because the wait may have brought no key and the break check may have taken
    // one.
    return machine.pc.KeyAvailable();
}

std::uint8_t ReadKey() {
    auto& s = State();
    if (s.scanCodePending) {
        s.scanCodePending = false;
        return s.pendingScanCode;
    }
    auto& machine = TheMachine();
    // No scan code is pending here, so a true answer means the ring holds a key, as TakeKey
    // requires.
    while (!KeyPressed()) {
    }
    std::uint16_t key = machine.pc.TakeKey();
    auto ch = static_cast<std::uint8_t>(key & 0xFF);
    // A zero character marks an extended key: F1, key word 3B00h, returns 0 now and 3Bh at the
    // next call.
    if (ch == 0) {
        s.scanCodePending = true;
        s.pendingScanCode = static_cast<std::uint8_t>(key >> 8);
    }
    return ch;
}

void ShowDosScreen() {
    TheMachine().backend.display->ShowDosScreen();
}

void SetCheckBreak(bool on) {
    State().checkBreak = on;
}

}  // namespace crt
