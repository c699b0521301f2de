// A small program for the whole-terminal tests and the idle benchmark: the host terminal with a
// known screen, showing the keys and mouse events it decodes.
//
//   terminal_probe [LOG]
//
// LOG receives "PID n" at the start, then one line per key ("KEY 3B00") and per change of the
// mouse ("MOUSE x y buttons presses"). F10 ends the probe; F9 runs a child on the alternate
// screen and shows a notice over its output; F8 runs a child on the normal screen, as the
// editor runs. Each child prints the terminal modes it got and stays a second, so a test can
// look at the terminal meanwhile.
#include <sys/wait.h>
#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "platform/host/terminal.h"
#include "platform/keys.h"
#include "platform/mouse.h"
#include "platform/pc.h"

namespace {

using platform::Pc;

constexpr std::uint8_t kTitleAttr = 0x1E;
constexpr std::uint8_t kTextAttr = 0x07;
constexpr std::uint8_t kNoticeAttr = 0xF0;
constexpr int kGlyphRow = 3;
constexpr int kColourRow = 12;
constexpr int kKeysRow = 21;
constexpr int kMouseRow = 22;
constexpr int kHelpRow = 25;
constexpr std::size_t kKeysShown = 14;

FILE* logFile = nullptr;

void Log(const std::string& line) {
    if (!logFile) return;
    std::fprintf(logFile, "%s\n", line.c_str());
    std::fflush(logFile);
}

void Text(Pc& pc, int column, int row, std::string_view text, std::uint8_t attr) {
    for (char c : text) {
        if (column > platform::kColumns) break;
        pc.PutCell(column++, row, static_cast<std::uint8_t>(c), attr);
    }
}

void ClearRow(Pc& pc, int row, std::uint8_t attr) {
    for (int column = 1; column <= platform::kColumns; ++column) pc.PutCell(column, row, ' ', attr);
}

std::string Hex(std::uint16_t word) {
    char text[8];
    std::snprintf(text, sizeof text, "%04X", word);
    return text;
}

void Paint(Pc& pc, const std::string& keys, const std::string& mouseLine) {
    ClearRow(pc, 1, kTitleAttr);
    Text(pc, 2, 1, "TERMINAL PROBE", kTitleAttr);
    // Every glyph: 32 a row, from byte 00h.
    for (int b = 0; b < 256; ++b)
        pc.PutCell(b % 32 + 1, kGlyphRow + b / 32, static_cast<std::uint8_t>(b), kTextAttr);
    // Every colour as a background, then as a text colour on black.
    for (int c = 0; c < 16; ++c) {
        pc.PutCell(c * 2 + 1, kColourRow, ' ', static_cast<std::uint8_t>(c << 4));
        pc.PutCell(c * 2 + 2, kColourRow, ' ', static_cast<std::uint8_t>(c << 4));
        pc.PutCell(c * 2 + 1, kColourRow + 1, static_cast<std::uint8_t>('A' + c),
                   static_cast<std::uint8_t>(c));
    }
    ClearRow(pc, kKeysRow, kTextAttr);
    Text(pc, 1, kKeysRow, "Keys:" + keys, kTextAttr);
    ClearRow(pc, kMouseRow, kTextAttr);
    Text(pc, 1, kMouseRow, mouseLine, kTextAttr);
    ClearRow(pc, kHelpRow, kTitleAttr);
    Text(pc, 2, kHelpRow, "F10 end  F9 child  F8 child on the normal screen", kTitleAttr);
}

void ModeSet(Pc& pc) {
    pc.SetVideoMode(platform::kModeColour80);
    pc.SetBlinking(false);
    pc.SetCursorShape(platform::kCursorHiddenStart, 0);
}

// The modes as the child finds them: "isig icanon echo" in cooked mode.
constexpr const char* kPrintModes =
    "stty -a | tr ' ;' '\\n\\n' | grep -E '^-?(isig|icanon|echo)$' | tr '\\n' ' '";

int RunChild(const std::string& script) {
    pid_t pid = fork();
    if (pid == 0) {
        execl("/bin/sh", "sh", "-c", script.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    if (argc > 1) logFile = std::fopen(argv[1], "w");
    Log("PID " + std::to_string(getpid()));

    platform::host::Terminal terminal;
    platform::PcConfig config = terminal.Probe();
    if (!config.colourDisplay || !config.egaOrVga) {
        std::puts("probe: unusable display");
        return 2;
    }
    Pc pc(config);
    platform::MouseDriver mouse(terminal.HasMouse());
    ModeSet(pc);

    std::string keys;
    std::string mouseLine = mouse.Installed() ? "Mouse: none yet" : "Mouse: no driver";
    std::uint16_t lastX = mouse.X(), lastY = mouse.Y(), lastButtons = 0;
    unsigned presses = 0;
    Paint(pc, keys, mouseLine);
    for (;;) {
        terminal.AwaitInput(pc, mouse);
        if (mouse.Installed()) {
            std::uint16_t x = 0, y = 0, buttons = 0, count = 0;
            mouse.GetPosition(x, y, buttons);
            mouse.GetPressCount(mouse::kLeftButton, count);
            presses += count;
            if (x != lastX || y != lastY || buttons != lastButtons || count > 0) {
                lastX = x;
                lastY = y;
                lastButtons = buttons;
                mouseLine = "MOUSE " + std::to_string(x) + " " + std::to_string(y) + " " +
                            std::to_string(buttons) + " " + std::to_string(presses);
                Log(mouseLine);
            }
        }
        while (pc.KeyAvailable()) {
            std::uint16_t key = pc.TakeKey();
            Log("KEY " + Hex(key));
            keys += " " + Hex(key);
            if (keys.size() > kKeysShown * 5) keys.erase(0, keys.size() - kKeysShown * 5);
            if (key == keys::FunctionKey(10)) {
                terminal.Restore();
                return 0;
            }
            if (key == keys::FunctionKey(9)) {
                ModeSet(pc);
                terminal.HandOver();
                RunChild(std::string("echo CHILD-OUTPUT; ") + kPrintModes +
                         "; echo; sleep 1; exit 1");
                terminal.TakeBack();
                ClearRow(pc, kHelpRow, kNoticeAttr);
                Text(pc, 1, kHelpRow, "Weiter mit beliebiger Taste", kNoticeAttr);
                while (!pc.KeyAvailable()) terminal.AwaitInput(pc, mouse);
                Log("KEY " + Hex(pc.TakeKey()));
                ModeSet(pc);
            }
            if (key == keys::FunctionKey(8)) {
                terminal.ShowDosScreen();
                terminal.HandOver();
                RunChild(std::string("echo EDITOR-OUTPUT; ") + kPrintModes + "; echo; sleep 1");
                terminal.TakeBack();
            }
        }
        Paint(pc, keys, mouseLine);
    }
}
