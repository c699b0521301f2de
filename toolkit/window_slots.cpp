/*
 * Gives a window record its default colours and an empty menu state, ready for the caller to place
 * and adjust; settings made before the call are lost.
 */
#include "toolkit/window_slots.h"

#include "platform/text_screen.h"
#include "toolkit/shared_state.h"

namespace {
// Where ResetSlot puts a slot's top row.
constexpr std::uint8_t kResetTop = 7;
}  // namespace

void ResetSlot(std::uint8_t n) {
    WindowSlot& w = WindowTable[n];
    w.background = crt::kLightGrey;
    w.foreground = crt::kBlack;
    w.top = kResetTop;
    w.noShadow = 0;
    w.selBackground = crt::kWhite;
    w.selForeground = crt::kBlue;
    w.arrowColour = crt::kRed;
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
    // These three belong to all windows, so resetting one slot also changes the shadow colour of
    // whichever window opens next.
    ShadowBackground = kDefaultShadowBackground;
    ClockBackground = kDefaultClockBackground;
    ClockForeground = kDefaultClockForeground;
}
