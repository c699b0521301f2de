// The mouse in a menu run: the pointer is put at a fixed centre before every wait, and a push
// that carries it out of the dead zone around the centre counts as one arrow key; a press of
// the left button counts as Enter. The pointer itself is never shown.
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
    std::uint16_t pressCount = 0;  // left-button presses since the previous count
};

// At the start of a run: the pointer hidden, earlier presses dropped, no results.
void StartMenuMouse(MenuMouse& mouse);
// Before every wait: the pointer to the centre and the dead zone around it.
void CentreMouse(MenuMouse& mouse);
// True when the pointer left the dead zone or the left button was pressed.
bool PollMouse(MenuMouse& mouse);
