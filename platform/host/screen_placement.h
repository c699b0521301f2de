// Where the 80 x 25 PC screen stands on a terminal of a given size, and which PC cell lies under
// a terminal cell. Most terminals open at 24 rows, tmux's panes with a status line at 23; PC rows
// 4 and 23 only ever show the desktop's shade, so 24 rows show the screen without row 23 and 23
// rows without rows 4 and 23. A larger terminal shows it in its middle, the rest a black border
// as a monitor's; a smaller one what fits from the top left. Rows and columns are 1-based.
#pragma once

#include <algorithm>

#include "platform/pc.h"

namespace platform::host {

struct TerminalSize {
    int columns = kColumns;
    int rows = kRows;
};

// The smallest terminal the PC screen is shown on.
inline constexpr int kFewestRows = kRows - 2;

class ScreenPlacement {
  public:
    constexpr ScreenPlacement() = default;
    constexpr explicit ScreenPlacement(TerminalSize size)
        : size_(size),
          left_(size.columns > kColumns ? (size.columns - kColumns) / 2 : 0),
          top_(size.rows > kRows ? (size.rows - kRows) / 2 : 0) {}

    constexpr TerminalSize Size() const { return size_; }
    // Terminal columns before the PC screen's first.
    constexpr int Left() const { return left_; }
    // The PC columns shown, from the first.
    constexpr int Columns() const { return std::min(kColumns, size_.columns); }
    // A border around the screen on some side.
    constexpr bool HasBorder() const { return size_.columns > kColumns || size_.rows > kRows; }

    // 0 where the terminal does not show the PC row.
    constexpr int TerminalRow(int pcRow) const {
        if (LeftOut(pcRow)) return 0;
        int row = top_ + pcRow;
        if (size_.rows < kRows && size_.rows >= kFewestRows) {
            if (pcRow > kShadeRowBelow) --row;
            if (size_.rows == kFewestRows && pcRow > kShadeRowAbove) --row;
        }
        return row <= size_.rows ? row : 0;
    }
    // The PC row shown on a terminal row, the nearest one on the border.
    constexpr int PcRow(int terminalRow) const {
        for (int pcRow = 1; pcRow < kRows; ++pcRow)
            if (TerminalRow(pcRow) >= terminalRow) return pcRow;
        return kRows;
    }
    constexpr int PcColumn(int terminalColumn) const {
        return std::clamp(terminalColumn - left_, 1, kColumns);
    }
    // Whether a terminal cell shows a PC cell, not the border.
    constexpr bool ShowsPc(int terminalColumn, int terminalRow) const {
        return terminalColumn > left_ && terminalColumn <= left_ + Columns() &&
               terminalRow > top_ && terminalRow <= top_ + std::min(kRows, size_.rows);
    }

  private:
    // The desktop's rows that never show anything but its shade: the one below the boxes is
    // left out first, the one above them on the fewest rows too.
    static constexpr int kShadeRowBelow = kRows - 2;
    static constexpr int kShadeRowAbove = 4;

    constexpr bool LeftOut(int pcRow) const {
        return (pcRow == kShadeRowBelow &&
                (size_.rows == kRows - 1 || size_.rows == kFewestRows)) ||
               (pcRow == kShadeRowAbove && size_.rows == kFewestRows);
    }

    TerminalSize size_;
    int left_ = 0;
    int top_ = 0;
};

}  // namespace platform::host
