#include "shell/prompt_loop.h"

// Placeholder until the browser and the prompt loop land.
void PromptLoop() {}
void PromptCycle(CountedText<67>&) {}
