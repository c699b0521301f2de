// The chosen file run as a program or opened in the editor, and the screen taken back.
#pragma once

#include "platform/counted_text.h"

void RunProgram(const CountedText<79>& path, const CountedText<127>& parameters, bool useEditor);
void RunEditor(const CountedText<67>& file);
