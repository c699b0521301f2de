/*
 * Saves the DOS screen, paints the title screen and keeps a copy of the painted desktop for later
 * repairs. SetUpScreen does this in a fixed order: DrawTitleScreen clears what window 5 has to
 * hold, and SaveDesktop needs the finished shade. The bands borrow window 1's record, so their
 * rectangle and saved cells last only until its next use, while their colours stay there for
 * ShowHelpLines.
 */
#include "toolkit/title_screen.h"

#include <algorithm>

#include "platform/counted_text.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/program_info.h"
#include "toolkit/shared_state.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::uint8_t kLightShade = 0xB0;
constexpr std::uint8_t kDoubleLine = 0xCD;
constexpr std::uint8_t kDesktopAttr = 0x10;    // black on blue
constexpr std::uint16_t kDesktopCells = 1840;  // rows 1-23
constexpr std::uint8_t kBandBackground = crt::kLightBlue;
constexpr std::uint8_t kBandForeground = crt::kBlack;
constexpr std::uint8_t kCentreColumn = 40;
constexpr std::size_t kMaxShownText = 67;
constexpr std::string_view kTitleFrameLeft = "-=-   ";
constexpr std::string_view kTitleFrameRight = "   -=-";
constexpr auto kBar = "│"_cp;
constexpr auto kEscHint = " <ESC> : Zurück/Abbrechen"_cp;
constexpr std::size_t kBlanksBeforeBar = 58;

void Blanks(std::size_t count) {
    for (std::size_t i = 0; i < count; ++i) crt::WriteChar(' ');
}

void OpenBand(std::uint8_t top, std::uint8_t bottom) {
    WindowSlot& band = WindowTable[window::kDesktop];
    PlaceSlot(band, 1, top, 80, bottom);
    band.background = kBandBackground;
    band.foreground = kBandForeground;
    band.noShadow = 1;
    OpenWindow(window::kDesktop);
}

}  // namespace

void SetUpScreen() {
    ResetSlot(window::kDosScreen);
    WindowSlot& dos = WindowTable[window::kDosScreen];
    PlaceSlot(dos, 1, 1, 78, 24);
    SaveArea(window::kDosScreen);  // with the shadow margin: the whole screen and the cursor
    crt::SetCheckBreak(false);
    DrawTitleScreen();
    ResetSlot(window::kPrompt);
    SaveDesktop();
}

void DrawTitleScreen() {
    crt::TextMode(crt::kModeColour80);
    SetBlinkMode(BlinkFlag);
    SetCursorShape(CursorKind::Hidden);
    SetBackground(1);
    crt::ClrScr();
    // ClrScr has put the cursor at the top left, so 23 rows of 80 cells take the shade.
    RepeatChar(kLightShade, kDesktopAttr, kDesktopCells);

    OpenBand(1, 3);
    CountedText<255> title(kTitleFrameLeft);
    title.Append(ProgramInfo.title).Append(kTitleFrameRight);
    WriteCentred(title.View(), kCentreColumn, 1);
    crt::GotoXY(1, 2);
    // RepeatChar leaves the cursor where it is, so filling column 80 causes no wrap.
    RepeatChar(kDoubleLine, crt::TextAttr(), 80);
    WriteCentred(ProgramInfo.subtitle.View(), kCentreColumn, 3);
    SwitchClock(clock_mode::kRun);

    // The first status text is written on row 25 and scrolled up to row 24 by its line end;
    // it must stay within 79 characters, or the wrap would scroll it out of the band.
    OpenBand(24, 25);
    // With years as long as "0000-00" the row takes 58 + 1 + 2 + 11 + 7 = 79 columns.
    Blanks(kBlanksBeforeBar);
    crt::Write(kBar.View());
    Blanks(2);
    crt::Write(StatusNotice);
    crt::WriteLine(ProgramInfo.years.View());
    crt::Write(kEscHint.View());
    // The hint's 25 characters leave 33 blanks, which puts this bar in column 59 under the other.
    // The difference is unsigned, so the hint must not exceed 58 characters.
    Blanks(kBlanksBeforeBar - kEscHint.Length());
    crt::Write(kBar.View());
    Blanks(2);
    crt::Write(ProgramInfo.statusLabel.View());
    crt::Write(" V ");
    crt::Write(ProgramInfo.version.View());
}

// Half the length, rounded down, goes left of the column: 16 characters about column 40 start at
// 32 and end at 47. The cut to 67 keeps the start at column 7 or later.
void WriteCentred(std::string_view text, std::uint8_t column, std::uint8_t row) {
    text = text.substr(0, std::min(text.size(), kMaxShownText));
    crt::GotoXY(column - static_cast<int>(text.size() / 2), row);
    crt::Write(text);
}

void ShowHelpLines(std::string_view first, std::string_view second) {
    const WindowSlot& desktop = WindowTable[window::kDesktop];
    // Ends at column 57, so that ClrScr spares the bar in column 59. This small window stays
    // current on return.
    crt::Window(2, 24, 57, 25);
    SetForeground(desktop.foreground);
    SetBackground(desktop.background);
    crt::ClrScr();
    crt::WriteLine(first.substr(0, std::min(first.size(), kMaxShownText)));
    crt::Write(second.substr(0, std::min(second.size(), kMaxShownText)));
}
