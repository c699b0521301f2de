/*
 * Takes the program from entry to exit: it checks the display, reads the one switch, runs the
 * prompt loop and halts. The display checks come first, so an unsuitable display ends the program
 * before ParseCommandLine looks at a parameter. Both early exits happen before SetUpScreen, so
 * neither calls RestoreDosScreen.
 */
#include "shell/startup.h"

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/pc.h"
#include "platform/text_screen.h"
#include "shell/prompt_loop.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/title_screen.h"
#include "toolkit/video.h"

namespace {
constexpr std::uint8_t kEgaQuery = 0x10;
// Longer than the three characters of /DN, so that a longer word such as /DNX stays different from
// the switch instead of being cut to it.
constexpr std::size_t kSwitchLength = 8;
// Put together at compile time: the switch's line is a code page 437 literal, the line breaks
// are controls, which such a literal does not hold.
constexpr CountedText<255> JoinedUsageText() {
    CountedText<255> text("\r\nTORLANE [/DN]\r\n\r\n");
    text.Append("/DN       Übergabe des gewählten Dateinamens nach Beenden mit <F1>"_cp);
    text.Append("\r\n");
    return text;
}
// Built at compile time, so UsageText works before a machine is installed, as the host's main
// needs.
constinit const CountedText<255> kUsageText = JoinedUsageText();
}  // namespace

std::string_view UsageText() {
    return kUsageText.View();
}

void InitToolkit() {
    ClockEnabled = 0;
    SavedVideoMode = crt::LastMode();
    CancelFlag = false;
    CheckColourDisplay();
    CheckEgaVga();
}

void CheckColourDisplay() {
    if (bios::ReadDataWord(platform::bda::kCrtPort) == platform::kMonochromeCrtPort)
        FatalError("Kein Color");
}

void CheckEgaVga() {
    // The query value goes in as BL and comes back unchanged when there is no EGA or VGA.
    if (bios::EgaInformation(kEgaQuery) == kEgaQuery) FatalError("Kein EGA/VGA");
}

void FatalError(std::string_view message) {
    CountedText<255> text(message);
    crt::TextMode(crt::LastMode());
    if (!text.Empty()) text.Append("!");
    text.Append("\r\n");
    dos::WriteStandardOutput(text.View());
    dos::Halt(platform::exit_code::kUnsuitableDisplay);
}

void StoreProgramInfo() {
    ProgramInfo.title = "R o v u d a v"_cp;
    ProgramInfo.subtitle = "Für Verzeichniswechsel und Programmstart bzw. Dateibetrachtung"_cp;
    ProgramInfo.version = TORLANE_VERSION_TEXT;
    ProgramInfo.years = "2025-26"_cp;
    ProgramInfo.statusLabel = "FreeWare"_cp;
}

void ParseCommandLine() {
    if (dos::ParamCount() == 0) return;
    CountedText<kSwitchLength> first(dos::ParamStr(1));
    // Only a to z change: /dn becomes /DN, the d by 64h - 20h = 44h.
    for (std::size_t i = 0; i < first.Length(); ++i)
        if (first[i] >= 'a' && first[i] <= 'z')
            first[i] = static_cast<std::uint8_t>(first[i] - 0x20);
    if (first == std::string_view("/DN")) {
        HandOverFlag = true;
        return;
    }
    dos::WriteStandardOutput(UsageText());
    dos::Halt(0);
}

void TorlaneMain() {
    StartGlobals();
    crt::StartUp();
    InitToolkit();
    StoreProgramInfo();
    ParseCommandLine();
    SetUpScreen();
    PromptLoop();
    RestoreDosScreen();
    dos::Halt(0);
}
