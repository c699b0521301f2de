#include "platform/host/terminal_caps.h"

#include <algorithm>
#include <string_view>

#include "platform/host/screen_placement.h"

// Last: terminfo's header defines macros with common names.
#include <term.h>

namespace platform::host {

namespace {

constexpr int kMinimumColours = 8;

// TERM prefixes and the family they belong to. xterm's kin send its sequences and speak its
// mouse protocol.
struct FamilyName {
    std::string_view prefix;
    TerminalFamily family;
};
constexpr FamilyName kFamilies[] = {
    {"xterm", TerminalFamily::kXterm},   {"alacritty", TerminalFamily::kXterm},
    {"kitty", TerminalFamily::kXterm},   {"foot", TerminalFamily::kXterm},
    {"wezterm", TerminalFamily::kXterm}, {"konsole", TerminalFamily::kXterm},
    {"gnome", TerminalFamily::kXterm},   {"vte", TerminalFamily::kXterm},
    {"st-", TerminalFamily::kXterm},     {"putty", TerminalFamily::kXterm},
    {"mintty", TerminalFamily::kXterm},  {"iterm", TerminalFamily::kXterm},
    {"ghostty", TerminalFamily::kXterm}, {"contour", TerminalFamily::kXterm},
    {"mlterm", TerminalFamily::kXterm},  {"tmux", TerminalFamily::kTmux},
    {"screen", TerminalFamily::kTmux},   {"rxvt", TerminalFamily::kRxvt},
    {"linux", TerminalFamily::kLinux},
};

// The VGA's text colours by ANSI number: PC blue (1) is ANSI 4, PC red (4) is ANSI 1, and
// so on, as the presenter maps them.
constexpr std::uint32_t kVgaByAnsi[16] = {
    0x000000, 0xAA0000, 0x00AA00, 0xAA5500, 0x0000AA, 0xAA00AA, 0x00AAAA, 0xAAAAAA,
    0x555555, 0xFF5555, 0x55FF55, 0xFFFF55, 0x5555FF, 0xFF55FF, 0x55FFFF, 0xFFFFFF,
};

void AppendHex(std::string& out, std::uint32_t value, int digits) {
    constexpr char kDigits[] = "0123456789abcdef";
    for (int shift = (digits - 1) * 4; shift >= 0; shift -= 4)
        out += kDigits[(value >> shift) & 15];
}

TerminalFamily FamilyOf(std::string_view term) {
    if (term == "st") return TerminalFamily::kXterm;
    for (const FamilyName& f : kFamilies)
        if (term.substr(0, f.prefix.size()) == f.prefix) return f.family;
    return TerminalFamily::kOther;
}

struct Terminfo {
    bool found = false;
    int colours = -1;
    bool mouseKey = false;
    bool alternateCharset = false;
    bool eraseCharacters = false;
};

// A string capability, empty where the entry lacks it.
std::string_view StringCapability(const char* name) {
    char* value = tigetstr(const_cast<char*>(name));
    if (value == nullptr || value == reinterpret_cast<char*>(-1)) return {};
    return value;
}

Terminfo ReadTerminfo(const char* term) {
    Terminfo info;
    int error = 0;
    if (setupterm(term, -1, &error) != 0) return info;  // 0: OK
    info.found = true;
    info.colours = tigetnum(const_cast<char*>("colors"));
    info.mouseKey = !StringCapability("kmous").empty();
    char* smacs = tigetstr(const_cast<char*>("smacs"));
    info.alternateCharset = smacs != nullptr && smacs != reinterpret_cast<char*>(-1);
    info.eraseCharacters =
        !StringCapability("ech").empty() && tigetflag(const_cast<char*>("bce")) > 0;
    del_curterm(cur_term);
    return info;
}

}  // namespace

bool InGnuScreenWindow(const char* sty, const char* tmux) {
    return sty != nullptr && tmux == nullptr;
}

TerminalCaps LookUpTerminal(const char* term, bool inGnuScreen) {
    TerminalCaps caps;
    if (term == nullptr || *term == 0) return caps;
    if (std::string_view(term) == "dumb") {
        caps.inTerminfo = true;  // an entry everywhere, with no colours
        return caps;
    }
    caps.family = FamilyOf(term);
    bool known = caps.family != TerminalFamily::kOther;
    Terminfo info = ReadTerminfo(term);
    caps.inTerminfo = info.found;
    if (info.found) {
        caps.colours = info.colours < 0 ? 0 : info.colours;
        caps.lineDrawing = known || info.alternateCharset;
    } else {
        // A member of a known family whose entry this system lacks (kitty's, say).
        std::string_view name(term);
        caps.colours = !known ? 0 : name.find("256col") != std::string_view::npos ? 256 : 8;
        caps.lineDrawing = known;
    }
    // tmux erases in the current background, though its entries (kin of GNU screen's, whose
    // erase keeps the default background) claim neither ech nor bce. Inside GNU screen a TERM
    // of another terminal is not to be trusted for it.
    caps.eraseCharacters =
        !inGnuScreen && (info.eraseCharacters || std::string_view(term).substr(0, 4) == "tmux");
    // The Linux console reports button presses at best, without motion.
    caps.mouse = known && caps.family != TerminalFamily::kLinux && !inGnuScreen &&
                 (!info.found || info.mouseKey);
    caps.insideGnuScreen = inGnuScreen;
    return caps;
}

bool KeepsPalette(const char* setting) {
    return setting != nullptr && std::string_view(setting) == "terminal";
}

Palette PaletteFor(const TerminalCaps& caps, const char* setting, const ReportedColours& reported) {
    Palette palette;
    if (KeepsPalette(setting)) return palette;
    if (caps.family == TerminalFamily::kLinux) {
        // ESC ] P n rrggbb for each colour; ESC ] R the console's own palette.
        for (int n = 0; n < 16; ++n) {
            palette.set += "\x1b]P";
            AppendHex(palette.set, static_cast<std::uint32_t>(n), 1);
            AppendHex(palette.set, kVgaByAnsi[n], 6);
        }
        palette.reset = "\x1b]R";
        return palette;
    }
    // GNU screen hands what stands between DCS and ST to the outer terminal as it is.
    std::string_view open = caps.insideGnuScreen ? "\x1bP\x1b]" : "\x1b]";
    std::string_view close = caps.insideGnuScreen ? "\a\x1b\\" : "\a";
    for (int n = 0; n < 16; ++n) {
        std::uint32_t rgb = kVgaByAnsi[n];
        palette.set += open;
        palette.set += "4;" + std::to_string(n) + ";rgb:";
        AppendHex(palette.set, rgb >> 16, 2);
        palette.set += '/';
        AppendHex(palette.set, (rgb >> 8) & 0xFF, 2);
        palette.set += '/';
        AppendHex(palette.set, rgb & 0xFF, 2);
        palette.set += close;
        palette.reset += open;
        const std::string& user = reported[static_cast<std::size_t>(n)];
        palette.reset += (user.empty() ? "104;" : "4;") + std::to_string(n);
        if (!user.empty()) palette.reset += ";" + user;
        palette.reset += close;
    }
    return palette;
}

PcConfig CheckDisplay(bool controllingTerminal, const TerminalCaps& caps, int width, int height) {
    PcConfig config;
    config.colourDisplay = controllingTerminal && caps.colours >= kMinimumColours;
    // 23 rows show the PC screen without the desktop's rows 4 and 23.
    bool tooSmall = (width > 0 && width < kColumns) || (height > 0 && height < kFewestRows);
    config.egaOrVga = !tooSmall;
    return config;
}

std::string NoColourAdvice(bool controllingTerminal, const char* term, const TerminalCaps& caps) {
    constexpr std::string_view kSetTerm =
        ": set TERM to the terminal's type (xterm-256color, say).";
    if (!controllingTerminal)
        return "there is no terminal (/dev/tty cannot be opened): run Torlane in one.";
    if (term == nullptr || *term == 0)
        return std::string("TERM is not set") + std::string(kSetTerm);
    const std::string type = std::string("the terminal type ") + term;
    if (!caps.inTerminfo && caps.colours < kMinimumColours)
        return type + " is unknown to terminfo" + std::string(kSetTerm);
    const std::string count =
        caps.colours > 0 ? "only " + std::to_string(caps.colours) + " colours" : "no colours";
    return type + " has " + count + ", and Torlane needs at least " +
           std::to_string(kMinimumColours) + std::string(kSetTerm);
}

}  // namespace platform::host
