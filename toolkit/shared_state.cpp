/*
 * Zeroes the shared record, then stores the defaults that callers rely on; the zeroing has to come
 * first, since it overwrites every field.
 */
#include "toolkit/shared_state.h"

void StartGlobals() {
    Globals = ProgramGlobals{};
    SavedVideoMode = crt::kModeColour80;
    ShadowBackground = kDefaultShadowBackground;
    ClockBackground = kDefaultClockBackground;
    ClockForeground = kDefaultClockForeground;
    LastSecond = kNoSecond;
    LastDay = kNoDay;
    ProgramInfo = {.title = "Test",
                   .subtitle = "-Testen-",
                   .version = "0.0",
                   .years = "0000-00",
                   .statusLabel = "*********"};
    ChoosingPressTime = kNoChoosingPress;
}
