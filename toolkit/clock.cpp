#include "toolkit/clock.h"

#include "platform/bios.h"
#include "platform/dos.h"
#include "platform/mouse.h"
#include "platform/text_screen.h"
#include "toolkit/double_click.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/video.h"
#include "toolkit/window_slots.h"

namespace {

constexpr int kDateLeft = 4;
constexpr int kDateRight = 14;
constexpr int kTimeLeft = 70;
constexpr int kTimeRight = 78;
constexpr std::uint8_t kMousePress = 1;

// Three numbers of at least two digits joined by the separator: a date or a time.
void WriteTriple(const std::uint16_t (&numbers)[3], char separator) {
    for (int i = 0; i < 3; ++i) {
        if (i > 0) crt::WriteChar(static_cast<std::uint8_t>(separator));
        crt::Write(TwoDigits(numbers[i]).View());
    }
}

}  // namespace

void UpdateClock(std::uint8_t& second, std::uint8_t& day) {
    std::uint8_t hour, minute, now, hundredths;
    dos::GetTime(hour, minute, now, hundredths);
    // The common path of every wait: one time query and a comparison.
    if (now == second || ClockEnabled == 0) return;
    second = now;

    crt::WindowCorners corners = crt::GetWindow();
    int cursorColumn = corners.left + crt::WhereX() - 1;
    int cursorRow = corners.top + crt::WhereY() - 1;
    std::uint8_t attr = crt::TextAttr();

    SetBackground(ClockBackground);
    SetForeground(ClockForeground);
    std::uint16_t year;
    std::uint8_t month, today, dayOfWeek;
    dos::GetDate(year, month, today, dayOfWeek);
    if (today != day) {
        day = today;
        crt::Window(kDateLeft, ClockRow, kDateRight, ClockRow);
        WriteTriple({today, month, year}, '.');
    }
    crt::Window(kTimeLeft, ClockRow, kTimeRight, ClockRow);
    WriteTriple({hour, minute, now}, ':');

    // The window comes back as it was, without its corner move; the cursor to its old cell.
    crt::Window(1, 1, 80, 25);
    crt::GotoXY(cursorColumn, cursorRow);
    crt::SetWindow(corners);
    crt::SetTextAttr(attr);
}

void SwitchClock(std::uint8_t mode) {
    ClockEnabled = 1;
    LastDay = kNoDay;
    LastSecond = kNoSecond;
    if (mode == clock_mode::kStop) {
        // Drawn in the background colour on the background colour: the clock is blanked.
        std::uint8_t foreground = ClockForeground;
        ClockForeground = ClockBackground;
        UpdateClock(LastSecond, LastDay);
        ClockEnabled = 0;
        ClockForeground = foreground;
    } else {
        UpdateClock(LastSecond, LastDay);
    }
}

void WaitInput() {
    bios::ClearKeyboardBuffer();
    std::uint16_t presses = 0;
    mouse::GetPressCount(mouse::kLeftButton, presses);  // earlier presses do not count
    // The key test waits (until input or the next second), so the round is not busy; the press
    // count is read after it, so that a press that came with the input is seen at once.
    // A press ends the wait as a choice would, so the second half of its double click is
    // dropped where the program waits next; a key forgets it.
    bool keyReady;
    std::int32_t pressTime = 0;
    do {
        UpdateClock(LastSecond, LastDay);
        keyReady = crt::KeyPressed();
        presses = 0;  // stays 0 without a driver
        mouse::GetPressCount(mouse::kLeftButton, presses);
        if (presses > 0) {
            pressTime = PressTime();
            if (presses == 1 && SecondHalfOfDoubleClick(pressTime)) presses = 0;
        }
    } while (presses == 0 && !keyReady);
    if (keyReady) {
        LastKey = crt::ReadKey();
        ForgetChoosingPress();
    } else {
        LastKey = kMousePress;
        RememberChoosingPress(pressTime);
    }
}
