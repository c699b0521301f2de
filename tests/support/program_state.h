// Puts every global of the program back to its initialised value, as a fresh process has it,
// so that each test starts the program as if it had just been loaded.
#pragma once

void ResetProgramState();
