// Mouse reports from the terminal onto the driver's pointer model: the driver keeps its own
// pointer, and each report moves it by the cells the mouse moved since the last one. A left
// press is counted on the cell the terminal reported, which is where the user pointed, whatever
// the driver's own pointer says.
#pragma once

#include "platform/host/key_decoder.h"
#include "platform/mouse.h"

namespace platform::host {

class MouseInput {
  public:
    // True when the report was a press of the left button.
    bool Apply(const MouseReport& report, MouseDriver& driver);
    // The mouse's cell is unknown again (after a child had the terminal): the next report
    // moves nothing.
    void Forget() { known_ = false; }

  private:
    bool known_ = false;
    int column_ = 0;
    int row_ = 0;
    std::uint16_t buttons_ = 0;
};

}  // namespace platform::host
