// What a TERM offers, and the display checks that follow from it and the terminal's size.
#include "platform/host/terminal_caps.h"

#include <gtest/gtest.h>

namespace platform::host {
namespace {

TEST(TerminalCapsTest, FamiliesColoursAndMouseFromTerm) {
    struct Case {
        const char* term;
        TerminalFamily family;
        bool colour;
        bool mouse;
    };
    const Case cases[] = {
        {"xterm-256color", TerminalFamily::kXterm, true, true},
        {"xterm", TerminalFamily::kXterm, true, true},
        {"tmux-256color", TerminalFamily::kTmux, true, true},
        {"screen", TerminalFamily::kTmux, true, true},
        {"rxvt-unicode", TerminalFamily::kRxvt, true, true},
        // The console reports no motion.
        {"linux", TerminalFamily::kLinux, true, false},
        // Terminals without colours.
        {"vt100", TerminalFamily::kOther, false, false},
        {"dumb", TerminalFamily::kOther, false, false},
        {"", TerminalFamily::kOther, false, false},
        // Not in this system's terminfo at all: a stranger, or one of a known family.
        {"no-such-terminal", TerminalFamily::kOther, false, false},
        {"xterm-nosuchvariant-256color", TerminalFamily::kXterm, true, true},
        {"xterm-kitty", TerminalFamily::kXterm, true, true},
    };
    for (const Case& c : cases) {
        auto caps = LookUpTerminal(c.term);
        EXPECT_EQ(caps.family, c.family) << c.term;
        EXPECT_EQ(caps.colours >= 8, c.colour) << c.term;
        EXPECT_EQ(caps.mouse, c.mouse) << c.term;
    }
    EXPECT_EQ(LookUpTerminal("xterm-256color").colours, 256);
    // From kitty's own entry (kitty-terminfo), not from its name alone.
    EXPECT_EQ(LookUpTerminal("xterm-kitty").colours, 256);
    EXPECT_EQ(LookUpTerminal(nullptr).colours, 0);
    EXPECT_TRUE(LookUpTerminal("linux").lineDrawing);
    EXPECT_EQ(LookUpTerminal("screen-256color", true).colours, 256);
}

// GNU screen holds a lone Esc back while the mouse is reported: no mouse in a window of its,
// whatever TERM says; but a tmux started there inherits STY and keeps the mouse.
TEST(TerminalCapsTest, TheMouseIsOffInAWindowOfGnuScreenAlone) {
    struct Case {
        const char* term;
        const char* sty;
        const char* tmux;
        bool mouse;
    };
    const Case cases[] = {
        {"screen-256color", nullptr, nullptr, true},
        {"screen-256color", "1234.pts-0.host", nullptr, false},
        {"xterm-256color", "1234.pts-0.host", nullptr, false},
        {"tmux-256color", "1234.pts-0.host", "/tmp/tmux-0/default,99,0", true},
        {"screen-256color", "1234.pts-0.host", "/tmp/tmux-0/default,99,0", true},
        {"tmux-256color", nullptr, "/tmp/tmux-0/default,99,0", true},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(LookUpTerminal(c.term, InGnuScreenWindow(c.sty, c.tmux)).mouse, c.mouse)
            << c.term << (c.sty ? " STY" : "") << (c.tmux ? " TMUX" : "");
    }
}

// ECH only where the terminal erases in the current background; tmux by its name, as its
// entries claim neither; GNU screen's, and kitty's, keep the default background.
TEST(TerminalCapsTest, ErasingCharactersWhereTheBackgroundIsKept) {
    struct Case {
        const char* term;
        bool erase;
    };
    const Case cases[] = {
        {"xterm-256color", true},
        {"rxvt-unicode", true},
        {"linux", true},
        {"tmux-256color", true},
        {"tmux", true},
        {"screen-256color", false},
        {"screen", false},
        {"rxvt", false},  // bce without ech
        {"vt100", false},
        {"no-such-terminal", false},
        {"xterm-nosuchvariant", false},
        {"xterm-kitty", false},  // ech without bce
    };
    for (const Case& c : cases)
        EXPECT_EQ(LookUpTerminal(c.term).eraseCharacters, c.erase) << c.term;
    // A window of GNU screen that claims to be an xterm.
    EXPECT_FALSE(LookUpTerminal("xterm-256color", true).eraseCharacters);
}

TEST(TerminalCapsTest, DisplayChecks) {
    auto colour = LookUpTerminal("xterm");
    auto mono = LookUpTerminal("vt100");
    struct Case {
        bool tty;
        bool colourTerm;
        int width, height;
        bool colourDisplay, egaOrVga;
    };
    const Case cases[] = {
        {true, true, 80, 25, true, true},   {true, true, 200, 60, true, true},
        {false, true, 80, 25, false, true}, {true, false, 80, 25, false, true},
        {true, true, 79, 25, true, false},  {true, true, 80, 24, true, true},
        {true, true, 80, 23, true, true},   {true, true, 79, 24, true, false},
        {true, true, 80, 22, true, false},  {true, true, 200, 22, true, false},
        {true, true, 0, 0, true, true},  // a size the terminal does not report
    };
    for (const Case& c : cases) {
        auto config = CheckDisplay(c.tty, c.colourTerm ? colour : mono, c.width, c.height);
        EXPECT_EQ(config.colourDisplay, c.colourDisplay) << c.width << "x" << c.height;
        EXPECT_EQ(config.egaOrVga, c.egaOrVga) << c.width << "x" << c.height;
    }
}

// The VGA's colours by ANSI number (PC blue is ANSI 4, PC brown ANSI 3), one OSC 4 a colour,
// and each given back by an OSC 104 of its own; inside GNU screen the same, each through its
// passthrough.
TEST(TerminalCapsTest, ThePaletteIsTheVgasOneSequenceAColourUnlessTheUsersIsKept) {
    using platform::host::PaletteFor;
    auto count = [](std::string_view text, std::string_view part) {
        int n = 0;
        for (auto at = text.find(part); at != std::string_view::npos; at = text.find(part, at + 1))
            ++n;
        return n;
    };
    auto xterm = PaletteFor(LookUpTerminal("xterm-256color"), nullptr);
    EXPECT_TRUE(
        xterm.set.starts_with("\x1b]4;0;rgb:00/00/00\a\x1b]4;1;rgb:aa/00/00\a"
                              "\x1b]4;2;rgb:00/aa/00\a\x1b]4;3;rgb:aa/55/00\a"
                              "\x1b]4;4;rgb:00/00/aa\a"))
        << xterm.set;
    EXPECT_NE(xterm.set.find("\x1b]4;12;rgb:55/55/ff\a"), std::string::npos);
    EXPECT_TRUE(xterm.set.ends_with("\a\x1b]4;15;rgb:ff/ff/ff\a"));
    EXPECT_EQ(count(xterm.set, "\x1b]4;"), 16);
    EXPECT_EQ(count(xterm.set, ";rgb:"), 16);
    EXPECT_EQ(count(xterm.set, "\a"), 16);
    EXPECT_TRUE(xterm.reset.starts_with("\x1b]104;0\a\x1b]104;1\a\x1b]104;2\a")) << xterm.reset;
    EXPECT_TRUE(xterm.reset.ends_with("\a\x1b]104;15\a"));
    EXPECT_EQ(count(xterm.reset, "\x1b]104;"), 16);
    EXPECT_EQ(count(xterm.reset, "\a"), 16);
    auto tmux = PaletteFor(LookUpTerminal("tmux-256color"), "vga");
    EXPECT_EQ(tmux.set, xterm.set);
    EXPECT_EQ(tmux.reset, xterm.reset);

    auto screen = PaletteFor(LookUpTerminal("screen-256color", true), nullptr);
    EXPECT_TRUE(screen.set.starts_with("\x1bP\x1b]4;0;rgb:00/00/00\a\x1b\\\x1bP\x1b]4;1;"))
        << screen.set;
    EXPECT_TRUE(screen.reset.ends_with("\x1b\\\x1bP\x1b]104;15\a\x1b\\")) << screen.reset;
    auto unwrapped = [](std::string text) {
        for (std::string_view wrapper : {"\x1bP", "\x1b\\"})
            for (auto at = text.find(wrapper); at != std::string::npos; at = text.find(wrapper))
                text.erase(at, wrapper.size());
        return text;
    };
    EXPECT_EQ(count(screen.set, "\x1bP\x1b]4;"), 16);
    EXPECT_EQ(count(screen.reset, "\x1bP\x1b]104;"), 16);
    EXPECT_EQ(unwrapped(screen.set), xterm.set);
    EXPECT_EQ(unwrapped(screen.reset), xterm.reset);

    auto console = PaletteFor(LookUpTerminal("linux"), "");
    EXPECT_TRUE(console.set.starts_with("\x1b]P0000000\x1b]P1aa0000\x1b]P200aa00"));
    EXPECT_EQ(console.set.size(), 16u * 10);
    EXPECT_EQ(console.reset, "\x1b]R");

    for (const char* term : {"xterm", "linux", "rxvt-unicode"}) {
        auto kept = PaletteFor(LookUpTerminal(term), "terminal");
        EXPECT_EQ(kept.set, "") << term;
        EXPECT_EQ(kept.reset, "") << term;
    }
}

// The colours a terminal reported go back as they were, in OSC 4 (rxvt ignores OSC 104);
// the others are reset.
TEST(TerminalCapsTest, ReportedColoursAreGivenBackAsReported) {
    using platform::host::PaletteFor;
    platform::host::ReportedColours reported;
    reported[1] = "rgb:cdcd/0000/0000";
    reported[15] = "rgb:ffff/ffff/ffff";
    auto rxvt = PaletteFor(LookUpTerminal("rxvt-unicode"), nullptr, reported);
    EXPECT_TRUE(rxvt.reset.starts_with("\x1b]104;0\a\x1b]4;1;rgb:cdcd/0000/0000\a\x1b]104;2\a"))
        << rxvt.reset;
    EXPECT_TRUE(rxvt.reset.ends_with("\x1b]104;14\a\x1b]4;15;rgb:ffff/ffff/ffff\a"));
    auto screen = PaletteFor(LookUpTerminal("screen", true), nullptr, reported);
    EXPECT_NE(screen.reset.find("\x1bP\x1b]4;1;rgb:cdcd/0000/0000\a\x1b\\\x1bP\x1b]104;2\a\x1b\\"),
              std::string::npos)
        << screen.reset;
}

// After "Kein Color!" one line says which of the four things is missing.
TEST(TerminalCapsTest, NoColourAdviceNamesWhatIsMissing) {
    struct Case {
        bool terminal;
        const char* term;
        std::string said;
    };
    const Case cases[] = {
        {false, "xterm-256color", "there is no terminal (/dev/tty cannot be opened)"},
        {true, nullptr, "TERM is not set: set TERM"},
        {true, "", "TERM is not set: set TERM"},
        {true, "no-such-terminal", "the terminal type no-such-terminal is unknown to terminfo"},
        {true, "vt100", "the terminal type vt100 has no colours, and Torlane needs at least 8"},
        {true, "dumb", "the terminal type dumb has no colours"},
    };
    for (const Case& c : cases) {
        const std::string advice = NoColourAdvice(c.terminal, c.term, LookUpTerminal(c.term));
        EXPECT_TRUE(advice.starts_with(c.said)) << (c.term ? c.term : "(unset)") << ": " << advice;
    }
}

}  // namespace
}  // namespace platform::host
