#include "toolkit/window_slots.h"

#include "toolkit/shared_state.h"

void ResetSlot(std::uint8_t n) {
    WindowSlot& w = WindowTable[n];
    w.background = 7;
    w.foreground = 0;
    w.top = 7;
    w.noShadow = 0;
    w.selBackground = 15;
    w.selForeground = 1;
    w.arrowColour = 4;
    w.lastChoice = 1;
    w.hotKeyCount = 0;
    w.checkCount = 0;
    w.radioCount = 0;
    w.horizontal = 0;
    w.drawFrame = 0;
    w.moreAbove = 0;
    w.moreBelow = 0;
    w.letterExit = 0;
    w.gapAfter[2] = 0;
    w.gapAfter[3] = 0;
    w.gapAfter[4] = 0;
    ShadowBackground = kDefaultShadowBackground;
    ClockBackground = kDefaultClockBackground;
    ClockForeground = kDefaultClockForeground;
}
