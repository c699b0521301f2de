// The program's entry, its display checks, its command line and its normal end.
#pragma once

#include <string_view>

// Clock off, the start mode kept, CancelFlag cleared, then both display checks.
void InitToolkit();
void CheckColourDisplay();
void CheckEgaVga();
// The message and "!" alone on a cleared screen, then exit code 255.
[[noreturn]] void FatalError(std::string_view message);
void StoreProgramInfo();
// The usage text, in code page 437 with DOS line ends; the host's --help begins with it too.
std::string_view UsageText();
// Returns only when the program is to go on; any first parameter but /DN prints the usage
// text and ends with 0.
void ParseCommandLine();

// Start-up, the prompt loop until Esc at the prompt, the DOS screen back, exit code 0.
[[noreturn]] void TorlaneMain();
