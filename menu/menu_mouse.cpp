#include "menu/menu_mouse.h"

#include "platform/mouse.h"
#include "toolkit/double_click.h"

namespace {
constexpr std::uint16_t kCentreX = 316;
constexpr std::uint16_t kCentreY = 96;
constexpr int kDeadZoneX = 50;
constexpr int kDeadZoneY = 15;
}  // namespace

void StartMenuMouse(MenuMouse& mouse) {
    mouse::HidePointer();
    mouse::EnableWheel();
    std::uint16_t discarded = 0;
    mouse::GetPressCount(mouse::kLeftButton, discarded);
    mouse.mouseMoved = false;
    mouse.wheel = 0;
    mouse.pressCount = 0;
}

void CentreMouse(MenuMouse& mouse) {
    // The set-position call leaves its registers as they were, so the bounds come from the
    // centre itself.
    mouse.centreX = kCentreX;
    mouse.centreY = kCentreY;
    mouse::SetPosition(mouse.centreX, mouse.centreY);
    mouse.leftBound = mouse.centreX - kDeadZoneX;
    mouse.rightBound = mouse.centreX + kDeadZoneX;
    mouse.upperBound = mouse.centreY - kDeadZoneY;
    mouse.lowerBound = mouse.centreY + kDeadZoneY;
}

bool PollMouse(MenuMouse& mouse) {
    // Without a driver the calls leave these as preset: the pointer at the centre, no wheel,
    // no press.
    std::uint16_t x = mouse.centreX;
    std::uint16_t y = mouse.centreY;
    std::uint16_t buttons = 0;
    mouse::GetPosition(x, y, buttons);
    mouse.mouseLeft = x < mouse.leftBound;
    mouse.mouseRight = x > mouse.rightBound;
    mouse.mouseUp = y < mouse.upperBound;
    mouse.mouseDown = y > mouse.lowerBound;
    // The high byte is the notches' signed count.
    mouse.wheel = static_cast<std::int8_t>(buttons >> 8);  // NOLINT(bugprone-signed-char-misuse)
    mouse.pressCount = 0;
    std::uint16_t pressX = 0;
    std::uint16_t pressY = 0;
    mouse::GetPressCount(mouse::kLeftButton, mouse.pressCount, pressX, pressY);
    mouse.pressColumn = pressX / mouse::kUnitsPerCell + 1;
    mouse.pressRow = pressY / mouse::kUnitsPerCell + 1;
    if (mouse.pressCount == 1) {
        mouse.pressTime = PressTime();
        if (SecondHalfOfDoubleClick(mouse.pressTime)) mouse.pressCount = 0;
    }
    mouse.mouseMoved =
        mouse.mouseLeft || mouse.mouseRight || mouse.mouseUp || mouse.mouseDown || mouse.wheel != 0;
    return mouse.mouseMoved || mouse.pressCount > 0;
}

void IgnoreMovement(MenuMouse& mouse) {
    mouse.mouseLeft = mouse.mouseRight = mouse.mouseUp = mouse.mouseDown = false;
    mouse.mouseMoved = false;
    mouse.wheel = 0;
}
