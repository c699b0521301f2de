// The main loop: the path prompt, the browser, and the action menu for a chosen file.
#pragma once

#include "platform/dos_types.h"

// Cycles from "*" on until Esc at the prompt.
void PromptLoop();
// One cycle: prompt, browse, and the action menu for a chosen file. Ends with CancelFlag set
// only after Esc at the prompt; F1 in the browser ends the program from here.
// workPath: the path at the prompt, and the full path of a chosen file, so that nothing of its
// name is ever cut.
void PromptCycle(platform::DosFilePath& workPath);
