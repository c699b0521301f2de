#include "shell/prompt_loop.h"

#include "browser/browse.h"
#include "launch/drive_guard.h"
#include "launch/program_launch.h"
#include "menu/menu_run.h"
#include "platform/dos.h"
#include "platform/text_screen.h"
#include "shell/keyboard_handover.h"
#include "toolkit/line_editor.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/title_screen.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::uint8_t kPathLineBackground = crt::kGreen;
// The path line of the action menu, and the menu's row below it; the parameter line opens one
// row higher, so that the field stands where the menu's items were.
constexpr std::uint8_t kPathLineRow = 12;
constexpr crt::WindowCorners kActionMenu{kMainBoxLeft, 14, kMainBoxRight, 15};
constexpr std::uint8_t kParameterLineTop = kActionMenu.top - 1;

namespace action {
constexpr std::uint8_t kRun = 1;
constexpr std::uint8_t kParameters = 3;
}  // namespace action

// Room for the field in window 2: its width less the markers and the leading blank.
std::uint8_t FieldLength() {
    const WindowSlot& box = WindowTable[window::kPrompt];
    return static_cast<std::uint8_t>(box.right - box.left - 3);
}

// Asks for the path until the browser shows it and a file is chosen (true) or the user presses
// Esc at the prompt (false). F1 in the browser does not come back.
bool PromptPass(platform::DosFilePath& workPath, platform::DosName& browseMask) {
    for (;;) {
        ShowHelpLines("Eingabetaste für Laufwerk-, Verzeichnis- u. Dateiwahl"_cp.View(),
                      "<ESC> : Abbrechen");
        ResetSlot(window::kBrowser);
        ResetSlot(window::kPrompt);
        CenterBox(1, kMainBoxWidth, 1, window::kPrompt);
        CancelFlag = false;
        workPath = EditLine(workPath, {.restoreOnCancel = true}, FieldLength(), window::kPrompt);
        if (CancelFlag) {
            ReturnHome();
            return false;
        }

        platform::DosPath dir;
        CountedText<8> name;
        CountedText<4> ext;
        // A directory longer than a DOS path, typed as a host path, is not found: never one of
        // its ancestors, which the split would cut it to.
        const bool tooDeep = !dos::FSplit(dos::TypedPath(workPath.View()).View(), dir, name, ext);
        BrowseDir = dir;
        StripTrailingBackslash(BrowseDir);
        if (name.Empty()) name = CountedText<8>("*");
        // The typed extension travels in the filter only; the mask takes every extension.
        browseMask = name;
        browseMask.Append(kAllExtensions);
        ExtensionFilters filters;
        filters[0] = ext.Empty() ? CountedText<4>(kAllExtensions) : CountedText<4>(UpperText(ext));
        filters[1] = CountedText<4>(kNoExtension);
        filters[2] = CountedText<4>(kNoExtension);

        bool f1Exit = false;
        Browse(BrowseDir, tooDeep, browseMask, filters, window::kBrowser, f1Exit);
        // The cut directory is no path of the user's: the prompt keeps the text as typed.
        if (!tooDeep) {
            workPath = BrowseDir;
            if (workPath.Empty() || workPath.Last() != '\\') workPath.Append("\\");
            workPath.Append(browseMask);
        }

        if (f1Exit) {
            // No ReturnHome: the browsed directory stays current for the shell.
            RestoreDosScreen();
            if (HandOverFlag) TypeIntoKeyboard(browseMask);
            dos::Halt(0);
        }
        if (!CancelFlag) return true;
    }
}

void ShowPathLine(const platform::DosFilePath& workPath) {
    WindowSlot& line = WindowTable[window::kPrompt];
    PlaceSlot(line, kPathLineLeft, kPathLineRow, kPathLineRight, kPathLineRow);
    line.background = kPathLineBackground;
    line.noShadow = 1;
    OpenWindow(window::kPrompt);
    WritePathLine(workPath.View(), static_cast<std::uint8_t>(line.right - line.left + 1));
}

void ActionMenu(const platform::DosFilePath& workPath) {
    CenterBox(1, kMainBoxWidth, 3, window::kPrompt);
    ShowPathLine(workPath);

    ResetSlot(window::kPrompt);
    WindowSlot& menu = WindowTable[window::kPrompt];
    PlaceSlot(menu, kActionMenu);
    menu.horizontal = 1;
    menu.drawFrame = 1;
    menu.items[1] = "Datei ausführen"_cp;
    menu.hotPos[1] = 1;
    menu.items[2] = CountedText<55>("Abbrechen");
    menu.hotPos[2] = 1;
    menu.itemCount = 2;
    if (dos::IsProgram(workPath.View())) {
        menu.items[3] = CountedText<55>("Parameter...");
        menu.hotPos[3] = 1;
        menu.itemCount = 3;
        ShowHelpLines("Parameter: Eingabe von Befehlszeilenoptionen", "<ESC> : Zurück"_cp.View());
    } else {
        ShowHelpLines("Datei ausführen: Datei in den MS-DOS-Editor laden"_cp.View(),
                      "<ESC> : Zurück"_cp.View());
    }

    LineText parameters;
    do {
        RunMenu(window::kPrompt);
        if (menu.choice == action::kParameters) {
            menu.top = kParameterLineTop;
            OpenWindow(window::kPrompt);
            parameters = EditLine(parameters,
                                  {.restoreOnCancel = true, .upCancels = true, .downAccepts = true},
                                  FieldLength(), window::kPrompt);
            menu.top = kActionMenu.top;
        }
    } while (menu.choice == action::kParameters);

    if (menu.choice == action::kRun) RunProgram(workPath, parameters, menu.itemCount == 2);
}

}  // namespace

void PromptLoop() {
    platform::DosFilePath workPath("*");
    do {
        PromptCycle(workPath);
    } while (!CancelFlag);
}

void PromptCycle(platform::DosFilePath& workPath) {
    dos::GetDir(0, HomeDir);
    platform::DosName browseMask;
    if (!PromptPass(workPath, browseMask)) return;
    ActionMenu(workPath);
    ReturnHome();
    CancelFlag = false;
}
