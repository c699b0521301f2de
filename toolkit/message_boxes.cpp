#include "toolkit/message_boxes.h"

#include <algorithm>

#include "platform/dos.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/shared_state.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::string_view kPromptSuffix = " mit beliebiger Taste";
constexpr std::string_view kContinue = "Weiter";
constexpr std::string_view kAbort = "Abbruch";
constexpr std::uint8_t kBoxBackground = crt::kBrown;
constexpr std::uint8_t kBoxForeground = crt::kWhite;
constexpr std::uint8_t kBarBackground = crt::kMagenta;
constexpr std::uint8_t kBarForeground = crt::kLightGrey;
constexpr std::size_t kPromptWidthExtra = 23;  // the suffix and the blanks around the word
constexpr std::uint8_t kDirectoryUnreachable = 21;
// The prompt bar starts in the window's second column.
constexpr std::uint8_t kPromptColumn = 2;
constexpr crt::WindowCorners kMessageBox{25, 11, 55, 15};
// The abort box grows from the screen's middle column to the width of its longest line.
constexpr int kAbortBoxCentre = 40;
constexpr std::uint8_t kAbortBoxTop = 12;
constexpr std::uint8_t kAbortBoxBottom = 17;

void SetBoxColours(WindowSlot& w) {
    w.background = kBoxBackground;
    w.foreground = kBoxForeground;
    w.selBackground = kBarBackground;
    w.selForeground = kBarForeground;
    w.noShadow = 0;
}

}  // namespace

void AnyKeyPrompt(const LineText& text, std::uint8_t n) {
    const WindowSlot& w = WindowTable[n];
    const int h = w.bottom - w.top;
    const int row = crt::WhereY() > 2 ? h : (h + 1) / 2 + 1;
    crt::GotoXY(kPromptColumn, row);
    SetBackground(w.selBackground);
    SetForeground(w.selForeground);
    crt::WriteChar(' ');
    crt::Write(text.View());
    crt::Write(kPromptSuffix);
    // The bar runs on to the window's next-to-last column.
    const int fill = w.right - w.left - crt::WhereX() + 1;
    if (fill > 0) RepeatChar(' ', crt::TextAttr(), static_cast<std::uint16_t>(fill));
    SetBackground(w.background);
    SetForeground(w.foreground);
    WaitInput();
    if (LastKey == 0) LastKey = crt::ReadKey();  // no half key is left pending
}

void MessageBox(const CountedText<255>& text, std::uint8_t n) {
    WindowSlot& w = WindowTable[n];
    SetBoxColours(w);
    PlaceSlot(w, kMessageBox);
    OpenWindow(n);
    crt::WriteChar(' ');
    crt::WriteLine(text.View());
    AnyKeyPrompt(kContinue, n);
    CloseWindow(n);
}

void AbortBox(const CountedText<79>& line1, const CountedText<79>& line2, bool fatal) {
    const std::string_view word = fatal ? kAbort : kContinue;
    // Capped, so that the box and its saved area stay on the screen.
    const std::size_t width =
        std::min(std::max({word.size() + kPromptWidthExtra, line1.Length(), line2.Length()}),
                 kAbortLineLength);
    const auto half = static_cast<int>(width / 2 + 1);
    WindowSlot& w = WindowTable[window::kMessage];
    SetBoxColours(w);
    PlaceSlot(w, static_cast<std::uint8_t>(kAbortBoxCentre - half), kAbortBoxTop,
              static_cast<std::uint8_t>(kAbortBoxCentre + half), kAbortBoxBottom);
    OpenWindow(window::kMessage);
    crt::WriteChar(' ');
    crt::WriteLine(line1.View());
    crt::WriteChar(' ');
    crt::WriteLine(line2.View());
    AnyKeyPrompt(word, window::kMessage);
    CloseWindow(window::kMessage);
    CancelFlag = true;
    if (fatal) {
        RestoreDosScreen();
        dos::Halt(kDirectoryUnreachable);
    }
}
