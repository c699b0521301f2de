#include "support/program_state.h"

#include "launch/drive_guard.h"
#include "menu/mouse_input.h"
#include "shell/prompt_loop.h"
#include "shell/startup.h"
#include "toolkit/clock.h"
#include "toolkit/program_info.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

// Every global of the program appears here; a new global is added here as well.
void ResetProgramState() {
    CancelFlag = false;
    LastKey = 0;
    SavedVideoMode = 3;
    BlinkFlag = 0;
    EditFieldBackground = 3;
    FieldForeground = 0;
    ValueFieldBackground = 2;
    WindowTable = {};
    ShadowBackground = 0;
    ClockBackground = 9;
    ClockForeground = 15;
    ClockEnabled = 0;
    LastSecond = 66;
    LastDay = 33;
    ProgramInfo = {};
    HandOverFlag = false;
    HomeDir = {};
    BrowseDir = {};
    ChoosingPressTime = kNoChoosingPress;
}
