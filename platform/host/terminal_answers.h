// What Torlane asks the terminal before it changes anything, so that it can give back what it
// found: the sixteen colours (OSC 4 queries) and the cursor's style (DECRQSS), followed by a
// question every terminal answers, after the others (primary device attributes). Inside GNU
// screen the questions go to the outer terminal through screen's passthrough; screen hands
// the colours and the attributes back, not the cursor's style. tmux answers none of them and
// keeps each pane's colours itself: nothing is asked there.
#pragma once

#include <array>
#include <string>
#include <string_view>

#include "platform/host/terminal_caps.h"

namespace platform::host {

struct Questions {
    std::string text;  // empty: nothing to ask
    bool colours = false;
    bool cursorStyle = false;
};

// keepPalette: TORLANE_PALETTE=terminal, the colours are not touched and not asked for.
Questions QuestionsFor(const TerminalCaps& caps, bool keepPalette);

struct Answers {
    // Each colour as the terminal named it (rgb:rrrr/gggg/bbbb and the like); empty where it
    // gave none.
    ReportedColours colours;
    int cursorStyle = -1;  // DECSCUSR's number, -1 where none came
    bool last = false;     // the last question's answer: nothing more is coming
    // Every question answered, or the last one: no need to wait for more.
    bool Complete(const Questions& asked) const;
};

// Takes the answers out of what the terminal sent into answers; the other bytes (keys typed
// meanwhile) go to others, in order, and so does an answer cut short.
void TakeAnswers(std::string_view input, Answers& answers, std::string& others);

}  // namespace platform::host
