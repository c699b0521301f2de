/*
 * Edits one line of text in a single-row field, scrolling it when the text is wider than the
 * field. EditLine narrows the screen window to the field, then repeats: scroll, redraw, wait for
 * input, apply the key. Keys travel through the shared LastKey and cancelling through CancelFlag,
 * which ExtendedKey may change to end the loop. Opening and closing the field belong together,
 * because closing brings back the whole window and its colours.
 */
#include "toolkit/line_editor.h"

#include <algorithm>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/shared_state.h"
#include "toolkit/video.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::uint8_t kMouseClick = 1;
constexpr std::uint8_t kFirstPrintable = 32;

struct EditState {
    platform::DosFilePath text;
    int pos = 1;     // where the next character goes, 1..length + 1
    int scroll = 1;  // the first character shown
    bool overwrite = false;
};

int Length(const EditState& s) {
    return static_cast<int>(s.text.Length());
}

// Needs the field as current window and scroll at most length + 1, or substr would throw; EditLine
// ensures this by keeping scroll at or below pos.
void Redraw(const EditState& s, int visible) {
    crt::GotoXY(1, 1);
    crt::WriteChar(s.scroll > 1 ? kMoreLeftMark : ' ');
    crt::Write(s.text.View().substr(static_cast<std::size_t>(s.scroll - 1),
                                    static_cast<std::size_t>(visible)));
    // Erases what a longer text left behind.
    crt::ClrEol();
    // Text hidden beyond the right edge: the marker goes into the last column, where the cursor
    // stands after a full field of text.
    if (s.scroll + visible <= Length(s)) RepeatChar(kMoreRightMark, crt::TextAttr(), 1);
}

void TypeCharacter(EditState& s, std::uint8_t ch, int limit) {
    // Deleting before the limit is checked lets a full text be typed over: 8 of 8 characters
    // become 7, then 8 again.
    if (s.overwrite) s.text.Delete(static_cast<std::size_t>(s.pos));
    if (Length(s) >= limit) return;
    const char c = static_cast<char>(ch);
    s.text.Insert(static_cast<std::size_t>(s.pos), std::string_view(&c, 1));
    ++s.pos;
}

// LastKey holds the scan code here. Down turns it into Enter, so the loop applies the same test
// for empty text to both.
void ExtendedKey(EditState& s, const EditLineOptions& options) {
    switch (LastKey) {
        case keys::kScanHome:
            s.pos = 1;
            break;
        case keys::kScanEnd:
            s.pos = Length(s) + 1;
            break;
        case keys::kScanLeft:
            if (s.pos > 1) --s.pos;
            break;
        case keys::kScanRight:
            if (s.pos <= Length(s)) ++s.pos;
            break;
        case keys::kScanDel:
            s.text.Delete(static_cast<std::size_t>(s.pos));
            break;
        case keys::kScanIns:
            s.overwrite = !s.overwrite;
            SetCursorShape(s.overwrite ? CursorKind::Block : CursorKind::Normal);
            break;
        case keys::kScanUp:
            if (options.upCancels) CancelFlag = true;
            break;
        case keys::kScanDown:
            if (options.downAccepts) LastKey = keys::kCharEnter;
            break;
        default:
            break;
    }
}

}  // namespace

platform::DosFilePath EditLine(const platform::DosFilePath& initial, EditLineOptions options,
                               std::uint8_t maxLength, std::uint8_t n) {
    EditState s;
    s.text = initial;
    CancelFlag = false;
    // Copied before the backslash is stripped, so a restored text is exactly the initial one.
    const platform::DosFilePath original = s.text;
    if (Length(s) > 3) StripTrailingBackslash(s.text);
    s.pos = Length(s) + 1;

    const WindowSlot& w = WindowTable[n];
    const int x = crt::WhereX();
    const int width = w.right - w.left;
    // Two columns go to the markers. With a window from 14 to 67, x = 3 and maxLength 64, 53 - 3 -
    // 2 gives 48 characters in a field of 50 columns. The floor of 0 keeps a negative count out of
    // Redraw's size_t cast.
    const int visible = std::max(width >= x + maxLength + 2 ? maxLength : width - x - 2, 0);
    const int limit = std::min<int>(maxLength, static_cast<int>(platform::DosFilePath::Capacity()));
    // Read before the field opens, since the cursor's row then counts from the field.
    const auto fieldRow = static_cast<std::uint8_t>(crt::WhereY());
    DrawEditField(field_mode::kOpen, fieldRow, maxLength, n);

    for (;;) {
        if (s.pos < s.scroll) s.scroll = s.pos;
        // The cursor may stand in the right marker column: with 48 visible, pos 49 still fits and
        // pos 50 moves scroll to 2.
        if (s.pos > s.scroll + visible) s.scroll = s.pos - visible;
        Redraw(s, visible);
        crt::GotoXY(s.pos - s.scroll + 2, 1);
        WaitInput();

        if (LastKey >= kFirstPrintable) TypeCharacter(s, LastKey, limit);
        if (LastKey == keys::kCharEsc) CancelFlag = true;
        if (LastKey == keys::kCharBackspace && s.pos > 1) {
            --s.pos;
            s.text.Delete(static_cast<std::size_t>(s.pos));
        }
        // Comes after the typing test, because a scan code can look printable: Home is 71, the
        // letter G.
        if (LastKey == keys::kCharExtended) {
            LastKey = crt::ReadKey();
            ExtendedKey(s, options);
        }
        if (CancelFlag) break;
        if ((LastKey == keys::kCharEnter || LastKey == kMouseClick) &&
            (!s.text.Empty() || !options.requireText))
            break;
    }

    StripTrailingBackslash(s.text);
    DrawEditField(field_mode::kClose, fieldRow, maxLength, n);
    // Without restoreOnCancel a cancelled edit returns the text as edited so far.
    return CancelFlag && options.restoreOnCancel ? original : s.text;
}

void DrawEditField(std::uint8_t mode, std::uint8_t row, std::uint8_t width, std::uint8_t n) {
    const WindowSlot& w = WindowTable[n];
    // Window n must be current here, as the cursor column is taken relative to it.
    if (mode == field_mode::kOpen) {
        // Marker column, the text, marker column; cut at the window's next-to-last column.
        const int x = crt::WhereX();
        const int left = w.left + x;
        const int screenRow = w.top + row - 1;
        crt::Window(left, screenRow, std::min(left + width + 1, w.right - 1), screenRow);
        SetForeground(FieldForeground);
        SetBackground(EditFieldBackground);
        crt::ClrScr();
        SetCursorShape(CursorKind::Normal);
    } else if (mode == field_mode::kClose) {
        // The window comes first, because GotoXY counts from the current window's corner.
        crt::Window(w.left, w.top, w.right, w.bottom);
        crt::GotoXY(1, row);
        SetBackground(w.background);
        SetForeground(w.foreground);
        SetCursorShape(CursorKind::Hidden);
    }
}
