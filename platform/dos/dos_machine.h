// The program on DOS itself: what is set up before the program's own start-up runs.
#pragma once

namespace platform::dos {

// The command tail taken from the PSP, and the run time's Ctrl-C and critical-error handlers
// installed in place of DOS's (they step aside for every child, see dos::SwapVectors).
void StartUp();

}  // namespace platform::dos
