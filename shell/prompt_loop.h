// The main loop: the path prompt, the browser, and the action menu for a chosen file.
#pragma once

#include "platform/counted_text.h"

// The path at the prompt, and the full path of a chosen file: a directory of a DOS path, a
// backslash and an 8.3 name, so that nothing of the name is ever cut.
using WorkPathText = CountedText<80>;

// Cycles from "*" on until Esc at the prompt.
void PromptLoop();
// One cycle: prompt, browse, and the action menu for a chosen file. Ends with CancelFlag set
// only after Esc at the prompt; F1 in the browser ends the program from here.
void PromptCycle(WorkPathText& workPath);
