#include "launch/program_launch.h"

#include "platform/dos.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/message_boxes.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/title_screen.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

void RunProgram(const CountedText<80>& path, const CountedText<127>& parameters, bool useEditor) {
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
            CountedText<79> line1("Kann ");
            line1.Append(UpperText(path));
            AbortBox(line1, "nicht ausführen"_cp, false);
            CancelFlag = false;
        }
        // A failed start leaves no exit code, so this shows only over a child's own screen.
        if (dos::DosExitCode() != 0) {
            WindowSlot& bar = WindowTable[window::kPrompt];
            PlaceSlot(bar, 1, 25, 80, 25);
            bar.noShadow = 1;
            bar.background = bar.selBackground;
            OpenWindow(window::kPrompt);
            AnyKeyPrompt(CountedText<67>("Weiter"), window::kPrompt);
        }
    }
    DrawTitleScreen();
    SaveDesktop();
}

void RunEditor(const CountedText<80>& file) {
    SwitchClock(clock_mode::kStop);
    RestoreDosScreen();
    dos::SwapVectors();
    // The directory just browsed first, then PATH; found nowhere, the empty name cannot start.
    CountedText<79> found = dos::FSearch("EDIT.COM", dos::GetEnv("PATH").View());
    CountedText<79> editor = found.Empty() ? found : CountedText<79>(dos::FExpand(found.View()));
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
