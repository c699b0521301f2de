// Mouse reports from the terminal onto the driver's pointer model: the driver keeps its own
// pointer, and each report moves it by the PC cells the mouse moved since the last one (where the
// terminal leaves out a PC row, crossing it crosses that row too; on the border the pointer stays
// at the screen's edge). A left press is counted on the PC cell the terminal reported, which is
// where the user pointed, whatever the driver's own pointer says; one on the border is no press
// on the screen.
#pragma once

#include "platform/host/key_decoder.h"
#include "platform/host/screen_placement.h"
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
    // The terminal's size, which decides the PC cell of a reported cell.
    void SetTerminalSize(TerminalSize size) {
        placement_ = ScreenPlacement(size);
        known_ = false;
    }

  private:
    ScreenPlacement placement_;
    bool known_ = false;
    int column_ = 0;
    int row_ = 0;
    std::uint16_t buttons_ = 0;
};

}  // namespace platform::host
