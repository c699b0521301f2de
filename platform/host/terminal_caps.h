// What a terminal of a given TERM can do, from its terminfo entry where the system has one and
// from the family its name belongs to otherwise; and the display checks that follow.
#pragma once

#include <string>

#include "platform/pc.h"

namespace platform::host {

enum class TerminalFamily : std::uint8_t { kXterm, kTmux, kRxvt, kLinux, kOther };

struct TerminalCaps {
    TerminalFamily family = TerminalFamily::kOther;
    // The system's terminfo has an entry for the TERM.
    bool inTerminfo = false;
    int colours = 0;
    // Reports the mouse with any-motion tracking and SGR coordinates.
    bool mouse = false;
    // Has the DEC special graphics set.
    bool lineDrawing = false;
    // Erases a run of cells with ECH, in the current background (terminfo's ech and bce).
    bool eraseCharacters = false;
    // A window of GNU screen: sequences for the outer terminal go through screen's passthrough.
    bool insideGnuScreen = false;
    // Gives the cursor the terminal's own default shape back: terminfo's Se, the Linux
    // console's own sequence, or empty where there is none to ask for (DECSCUSR 0 is a blinking
    // block in xterm and rxvt, not the user's default), and the shape is left alone.
    std::string defaultCursor;
};

// A window of GNU screen, from STY and TMUX (either may be null): STY set and not inside tmux,
// for a tmux started in a window of screen inherits its STY.
bool InGnuScreenWindow(const char* sty, const char* tmux);

// term may be null (TERM unset). inGnuScreen: a window of GNU screen (InGnuScreenWindow), whose
// input parser holds a lone Esc back, until the next key, while a program has mouse
// reporting on; there the mouse stays off so that Esc works. Nor are blanks erased there,
// whatever TERM says: screen erases in the default background unless told otherwise.
TerminalCaps LookUpTerminal(const char* term, bool inGnuScreen = false);

// The terminal's colours 0-15 as the VGA shows the sixteen PC colours, and the user's back.
// Each colour has a sequence of its own: st takes only the first colour of an OSC 4 and ignores
// an OSC 104 without one.
struct Palette {
    std::string set;
    std::string reset;
    // rxvt sets colours with OSC 4 but has no OSC 104 to reset them: its colours are asked
    // for first (query), and the answers become the reset.
    std::string query;
};
// The reset from a terminal's answers to Palette::query (OSC 4 ; n ; colour, ended by BEL or
// ST); the bytes that are no answer go to others, in order. Empty when nothing answered.
std::string ResetFromAnswers(std::string_view answers, std::string& others);
// setting is TORLANE_PALETTE (may be null): "terminal" keeps the user's colours, sending
// nothing. Otherwise OSC 4 and OSC 104, which a terminal that does not know them ignores,
// inside GNU screen (which swallows them) through its passthrough to the outer terminal; the
// Linux console has its own pair.
Palette PaletteFor(const TerminalCaps& caps, const char* setting);

// The display checks: no colour without a controlling terminal or with fewer than eight
// colours; no EGA/VGA on a terminal smaller than 80 x 23 (a size of 0 is one the terminal
// does not report, and passes).
PcConfig CheckDisplay(bool controllingTerminal, const TerminalCaps& caps, int columns, int rows);

// After "no colour", for standard error: what is missing (a terminal, a TERM, a type terminfo
// knows, colours) and what to do. term is TERM (may be null).
std::string NoColourAdvice(bool controllingTerminal, const char* term, const TerminalCaps& caps);

}  // namespace platform::host
