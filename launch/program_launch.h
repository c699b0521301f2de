// The chosen file run as a program or opened in the editor, and the screen taken back.
#pragma once

#include "platform/counted_text.h"
#include "platform/dos_types.h"

// The path is the whole path of the chosen file: a DOS directory, a backslash and an 8.3 name.
void RunProgram(const platform::DosFilePath& path, const CountedText<127>& parameters,
                bool useEditor);
void RunEditor(const platform::DosFilePath& file);
