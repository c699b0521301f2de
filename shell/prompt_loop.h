// The main loop: the path prompt, the browser, and the action menu for a chosen file.
#pragma once

#include "platform/counted_text.h"

void PromptLoop();
void PromptCycle(CountedText<67>& workPath);
