/*
 * Leaves the reset to StartGlobals, so no second list of initial values is needed.
 */
#include "support/program_state.h"

#include "toolkit/shared_state.h"

void ResetProgramState() {
    StartGlobals();
}
