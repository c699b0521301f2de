// The mouse driver: interrupt 33h functions 2-5 as the program calls them, and the side the
// host feeds. The pointer lives in the driver's own units, 8 per character cell (640 x 200).
#pragma once

#include <cstdint>

namespace platform {

class MouseDriver {
  public:
    explicit MouseDriver(bool installed) : installed_(installed) {}

    bool Installed() const { return installed_; }

    // Function 2.
    void HidePointer();
    // Function 3: without a driver the values are left as the caller set them.
    void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons) const;
    // Function 4.
    void SetPosition(std::uint16_t x, std::uint16_t y);
    // Function 5: presses of the button since the last call for it; reading clears.
    void GetPressCount(std::uint16_t button, std::uint16_t& count);

    // Host side: a motion of the pointer by whole cells, a press of the left button, a turn
    // of the wheel (positive downwards) that moves the pointer two rows per notch.
    void MoveByCells(int columns, int rows);
    void PressLeft();
    void TurnWheel(int notches);
    void SetButtons(std::uint16_t buttons) { buttons_ = buttons; }

    // How often function 2 was called; the pointer starts hidden and is never shown.
    int HideRequests() const { return hideRequests_; }
    std::uint16_t X() const { return x_; }
    std::uint16_t Y() const { return y_; }

  private:
    bool installed_;
    std::uint16_t x_ = 320;
    std::uint16_t y_ = 96;
    std::uint16_t buttons_ = 0;
    std::uint16_t leftPresses_ = 0;
    int hideRequests_ = 0;
};

}  // namespace platform

// Interrupt 33h as the program calls it, on the installed machine. Without a driver the calls
// change nothing, so values the caller preset come back as they were.
namespace mouse {
void HidePointer();                                                            // 2
void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons);  // 3
void SetPosition(std::uint16_t x, std::uint16_t y);                            // 4
void GetPressCount(std::uint16_t button, std::uint16_t& count);                // 5
}  // namespace mouse
