// The main loop: the path prompt, the browser, and the action menu for a chosen file.
#pragma once

#include "platform/counted_text.h"

// The directory part of the path at the prompt; the browser replaces it by the directory it
// showed last.
inline CountedText<67> BrowseDir;

// Cycles from "*" on until Esc at the prompt.
void PromptLoop();
// One cycle: prompt, browse, and the action menu for a chosen file. Ends with CancelFlag set
// only after Esc at the prompt; F1 in the browser ends the program from here.
void PromptCycle(CountedText<67>& workPath);
