// The mouse driver: interrupt 33h functions 2-5 as the program calls them, the wheel extension's
// function 11h, and the side the host feeds. The pointer lives in the driver's own units, 8 per
// character cell (640 x 200).
#pragma once

#include <cstdint>

namespace platform {

class MouseDriver {
  public:
    explicit MouseDriver(bool installed) : installed_(installed) {}

    bool Installed() const { return installed_; }

    // Function 2.
    void HidePointer();
    // Function 3: without a driver the values are left as the caller set them. Once the wheel
    // is on, the high byte of buttons holds the wheel's notches since the last call (signed,
    // positive towards the user).
    void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons);
    // Function 4.
    void SetPosition(std::uint16_t x, std::uint16_t y);
    // Function 5: presses of the button since the last call for it, and where the last of them
    // was made; reading clears the count.
    void GetPressCount(std::uint16_t button, std::uint16_t& count, std::uint16_t& x,
                       std::uint16_t& y);
    void GetPressCount(std::uint16_t button, std::uint16_t& count);
    // Function 11h: true when the driver has a wheel; turns the wheel report of function 3 on,
    // with the notches turned before it dropped.
    bool EnableWheel();

    // Host side: a motion of the pointer by whole cells; a press of the left button at a point
    // in the driver's coordinates, or on a screen cell (1-based) that the user pointed at, each
    // leaving the pointer where it is; a turn of the wheel (positive downwards) that moves the
    // pointer two rows per notch.
    void MoveByCells(int columns, int rows);
    void PressLeftAt(int x, int y);
    void PressLeftOnCell(int column, int row);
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
    std::uint16_t lastPressX_ = 0;
    std::uint16_t lastPressY_ = 0;
    bool wheelOn_ = false;
    int wheelNotches_ = 0;
    int hideRequests_ = 0;
};

}  // namespace platform

// Interrupt 33h as the program calls it, on the installed machine. Without a driver the calls
// change nothing, so values the caller preset come back as they were.
namespace mouse {
inline constexpr int kUnitsPerCell = 8;          // in 80 x 25 text mode
inline constexpr std::uint16_t kLeftButton = 0;  // the button number of function 5
void HidePointer();                              // 2
void GetPosition(std::uint16_t& x, std::uint16_t& y, std::uint16_t& buttons);  // 3
void SetPosition(std::uint16_t x, std::uint16_t y);                            // 4
void GetPressCount(std::uint16_t button, std::uint16_t& count);                // 5
void GetPressCount(std::uint16_t button, std::uint16_t& count, std::uint16_t& x,
                   std::uint16_t& y);  // 5, with where the last press was made
bool EnableWheel();                    // 11h
}  // namespace mouse
