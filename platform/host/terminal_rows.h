// Which terminal row shows which PC row. Most terminals open at 24 rows; the PC screen's row 23
// only ever shows the desktop's shade, so a terminal of exactly 24 rows shows the screen
// without it: PC rows 1-22 on terminal rows 1-22, PC rows 24 and 25 on terminal rows 23 and
// 24. Any other size shows PC row n on terminal row n, as far as it fits. Rows are 1-based.
#pragma once

#include "platform/pc.h"

namespace platform::host {

inline constexpr int kLeftOutPcRow = kRows - 2;
inline constexpr int kRowsWithoutLeftOut = kRows - 1;

constexpr bool LeavesOutRow(int terminalRows) {
    return terminalRows == kRowsWithoutLeftOut;
}

// 0 where the terminal does not show the PC row.
constexpr int TerminalRowOfPcRow(int pcRow, int terminalRows) {
    if (LeavesOutRow(terminalRows) && pcRow >= kLeftOutPcRow)
        return pcRow == kLeftOutPcRow ? 0 : pcRow - 1;
    return pcRow <= terminalRows ? pcRow : 0;
}

// The PC row under a terminal row, such as a mouse report's.
constexpr int PcRowOfTerminalRow(int terminalRow, int terminalRows) {
    return LeavesOutRow(terminalRows) && terminalRow >= kLeftOutPcRow ? terminalRow + 1
                                                                      : terminalRow;
}

}  // namespace platform::host
