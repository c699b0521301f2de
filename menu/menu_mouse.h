// The mouse in a menu run: the pointer is put at a fixed centre before every wait, and a push
// that carries it out of the dead zone around the centre counts as one arrow key; a press of
// the left button counts as Enter. The pointer itself is never shown. A terminal's user points
// with the terminal's own pointer, so a press also brings the cell it was made on, and the
// wheel turns through a horizontal menu.
#pragma once

#include <cstdint>

struct MenuMouse {
    // The dead zone, worked out from the position the centring left; bounds belong to it.
    std::uint16_t centreX = 0, centreY = 0;
    int leftBound = 0, rightBound = 0, upperBound = 0, lowerBound = 0;
    // Results of the last poll.
    bool mouseLeft = false;
    bool mouseRight = false;
    bool mouseUp = false;
    bool mouseDown = false;
    bool mouseMoved = false;
    int wheel = 0;                 // notches turned, positive towards the user
    std::uint16_t pressCount = 0;  // left-button presses since the previous count
    int pressColumn = 0;           // the screen cell (1-based) of the last of them
    int pressRow = 0;
    std::int32_t pressTime = 0;  // when a single press was polled, hundredths of the day
};

// At the start of a run: the pointer hidden, the wheel on, earlier presses and turns dropped,
// no results.
void StartMenuMouse(MenuMouse& mouse);
// Before every wait: the pointer to the centre and the dead zone around it.
void CentreMouse(MenuMouse& mouse);
// True when the pointer left the dead zone, the wheel turned or the left button was pressed. A
// single press soon after one that chose something is dropped: it is the second half of a
// double click.
bool PollMouse(MenuMouse& mouse);
// The push and the wheel of the last poll do not move the highlight.
void IgnoreMovement(MenuMouse& mouse);
