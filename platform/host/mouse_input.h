// Mouse reports from the terminal onto the driver's pointer model: the driver keeps its own
// pointer, and each report moves it by the PC cells the mouse moved since the last one (on a
// terminal of 24 rows, crossing from row 22 to 23 crosses the PC row it leaves out). A left
// press is counted on the cell the terminal reported, which is where the user pointed, whatever
// the driver's own pointer says.
#pragma once

#include "platform/host/key_decoder.h"
#include "platform/mouse.h"
#include "platform/pc.h"

namespace platform::host {

class MouseInput {
  public:
    // True when the report was a press of the left button.
    bool Apply(const MouseReport& report, MouseDriver& driver);
    // The mouse's cell is unknown again (after a child had the terminal): the next report
    // moves nothing.
    void Forget() { known_ = false; }
    // The terminal's height, which decides the PC row of a reported row.
    void SetTerminalRows(int rows) {
        terminalRows_ = rows;
        known_ = false;
    }

  private:
    int terminalRows_ = platform::kRows;
    bool known_ = false;
    int column_ = 0;
    int row_ = 0;
    std::uint16_t buttons_ = 0;
};

}  // namespace platform::host
