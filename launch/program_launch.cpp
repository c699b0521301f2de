#include "launch/program_launch.h"

#include <string_view>

#include "platform/dos.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/line_editor.h"
#include "toolkit/message_boxes.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/title_screen.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::string_view kCannot = "Kann ";

// "Kann " and the path in capitals. A path too long for the box shows its end, so that the
// file's name stays in view, behind the marker of the path lines.
CountedText<79> CannotStartLine(const platform::DosFilePath& path) {
    const CountedText<255> upper = UpperText(path);
    const std::size_t room = kAbortLineLength - kCannot.size();
    CountedText<79> line(kCannot);
    if (upper.Length() <= room) return line.Append(upper);
    line.Append(kMoreLeftMark);
    return line.Append(upper.View().substr(upper.Length() - (room - 1)));
}

}  // namespace

void RunProgram(const platform::DosFilePath& path, const CountedText<127>& parameters,
                bool useEditor) {
    SwitchClock(clock_mode::kStop);
    crt::TextMode(crt::kModeColour80);
    if (useEditor) {
        RunEditor(path);
    } else {
        dos::SwapVectors();
        dos::Exec(path.View(), parameters.View());
        std::uint16_t startError = dos::DosError();
        dos::SwapVectors();
        SetCursorShape(CursorKind::Hidden);
        SetBlinkMode(BlinkFlag);
        if (startError != 0) {
            AbortBox(CannotStartLine(path), "nicht ausführen"_cp, false);
            CancelFlag = false;
        }
        // A failed start leaves no exit code, so this shows only over a child's own screen.
        if (dos::DosExitCode() != 0) {
            WindowSlot& bar = WindowTable[window::kPrompt];
            PlaceSlot(bar, 1, platform::kRows, platform::kColumns, platform::kRows);
            bar.noShadow = 1;
            bar.background = bar.selBackground;
            OpenWindow(window::kPrompt);
            AnyKeyPrompt("Weiter", window::kPrompt);
        }
    }
    DrawTitleScreen();
    SaveDesktop();
}

void RunEditor(const platform::DosFilePath& file) {
    SwitchClock(clock_mode::kStop);
    RestoreDosScreen();
    dos::SwapVectors();
    // The directory just browsed first, then PATH; found nowhere, the empty name cannot start.
    CountedText<79> found = dos::FSearch("EDIT.COM", dos::GetEnv("PATH").View());
    const platform::DosFilePath editor =
        found.Empty() ? platform::DosFilePath() : dos::FExpand(found.View());
    dos::Exec(editor.View(), file.View());
    std::uint16_t startError = dos::DosError();
    dos::SwapVectors();
    SetCursorShape(CursorKind::Hidden);
    if (startError == platform::dos_error::kNotEnoughMemory)
        MessageBox("Zu wenig Speicher für Editor!"_cp, window::kBrowser);
    else if (startError > 0)
        MessageBox("Kann EDIT nicht ausführen!"_cp, window::kBrowser);
    else if (dos::DosExitCode() != 0)
        MessageBox(CountedText<255>("Editor vorzeitig beendet"), window::kBrowser);
}
