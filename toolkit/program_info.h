// The texts the title screen shows; the defaults StartGlobals gives them stand until start-up
// stores the program's own.
#pragma once

#include <string_view>

#include "platform/counted_text.h"
#include "toolkit/text_helpers.h"

struct ProgramInfoTexts {
    LineText title;
    LineText subtitle;
    CountedText<8> version;
    LineText years;
    LineText statusLabel;
};

// The notice on the title screen's row 24 between the bar and `years`: 11 characters, so that
// `years` ends at column 79; the last blanks part it from the years.
inline constexpr std::string_view StatusNotice = "Copyright  ";
