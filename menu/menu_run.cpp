#include "menu/menu_run.h"

#include <algorithm>

#include "menu/menu_mouse.h"
#include "platform/bios.h"
#include "platform/keys.h"
#include "platform/text_screen.h"
#include "toolkit/clock.h"
#include "toolkit/double_click.h"
#include "toolkit/numbered.h"
#include "toolkit/shared_state.h"
#include "toolkit/text_helpers.h"
#include "toolkit/video.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

constexpr std::uint8_t kSpace = 32;
constexpr std::uint8_t kFirstLetterCode = 33;
constexpr std::uint8_t kLastLetterCode = 254;

constexpr std::uint8_t kCheckMark = 'X';
constexpr std::uint8_t kRadioMark = 0x04;  // diamond
constexpr std::uint8_t kArrowUp = 0x1E;
constexpr std::uint8_t kArrowDown = 0x1F;
constexpr std::size_t kMarkIndex = 1;  // character 2 of the item

struct Run {
    WindowSlot& w;
    MenuMouse mouse;
    bool done = false;
};

int ItemCount(const WindowSlot& w) {
    return std::min<int>(w.itemCount, kMenuItemCapacity);
}
int MarkedCount(const WindowSlot& w) {
    return std::min<int>(w.checkCount + w.radioCount, kMenuItemCapacity);
}

bool HasHotLetter(const WindowSlot& w, int i) {
    return w.hotPos[i] >= 1 && w.hotPos[i] <= w.items[i].Length();
}

void DrawScrollArrows(const WindowSlot& w) {
    SetForeground(w.arrowColour);
    const int column = w.right - w.left;
    crt::GotoXY(column, 1);
    crt::WriteChar(w.moreAbove != 0 ? kArrowUp : ' ');
    crt::GotoXY(column, w.bottom - w.top + 1);
    crt::WriteChar(w.moreBelow != 0 ? kArrowDown : ' ');
    SetForeground(w.foreground);
}

void SetMarks(WindowSlot& w) {
    for (int i = 1; i <= MarkedCount(w); ++i) {
        if (w.items[i].Length() <= kMarkIndex) continue;
        std::uint8_t mark = ' ';
        if (w.marked[i] != 0) mark = i <= w.checkCount ? kCheckMark : kRadioMark;
        w.items[i][kMarkIndex] = mark;
    }
}

void ToggleCheck(WindowSlot& w) {
    if (w.choice >= 1 && w.choice <= w.checkCount)
        w.marked[w.choice] = w.marked[w.choice] == 0 ? 1 : 0;
}

// A radio button that is on stays on when chosen again; the group cannot be switched off.
void SelectRadio(WindowSlot& w) {
    if (w.choice <= w.checkCount || w.choice > MarkedCount(w)) return;
    for (int j = w.checkCount + 1; j <= MarkedCount(w); ++j) w.marked[j] = j == w.choice ? 1 : 0;
}

void CheckHotKeys(Run& run) {
    WindowSlot& w = run.w;
    if (w.hotKeyCount == 0 || w.choice > w.hotKeyLimit) return;
    for (int k = 1; k <= std::min<int>(w.hotKeyCount, kHotKeyCapacity); ++k) {
        if (w.hotKeys[k] == LastKey) {
            run.done = true;
            w.hotKeyHit = static_cast<std::uint8_t>(k);
            return;
        }
    }
}

void EndWithCode(WindowSlot& w, std::uint8_t code) {
    w.lastChoice = w.choice;
    w.choice = code;
}

// Where an item stands, in window coordinates: the column of its leading blank, its row, and
// the columns its bar covers.
struct ItemPlace {
    int column = 0;
    int row = 0;
    int width = 0;
};
using ItemPlaces = Numbered<ItemPlace, kMenuItemCapacity>;

// After item i, the layout moves down one line for each gapAfter entry equal to i.
void SkipGapLines(const WindowSlot& w, int i, int& column, int& row) {
    for (std::size_t k = 1; k <= kGapCapacity; ++k) {
        if (w.gapAfter[k] == i) {
            column = 2;
            ++row;
        }
    }
}

// The one layout both the drawing and the mouse go by.
ItemPlaces LayOutItems(const WindowSlot& w) {
    const bool horizontal = w.horizontal != 0;
    ItemPlaces places{};
    int column = 2;
    int row = horizontal ? 1 : 2;
    for (int i = 1; i <= ItemCount(w); ++i) {
        const int length = static_cast<int>(w.items[i].Length());
        // A vertical bar reaches the window's second-to-last column.
        const int width = horizontal ? length + 2 : std::max(length + 1, w.right - w.left - 1);
        places[i] = {column, row, width};
        if (horizontal) {
            column += length + 5;  // three free columns between two bars
        } else {
            column = 2;
            ++row;
        }
        SkipGapLines(w, i, column, row);
    }
    return places;
}

void DrawItems(const WindowSlot& w) {
    const bool horizontal = w.horizontal != 0;
    const ItemPlaces places = LayOutItems(w);
    for (int i = 1; i <= ItemCount(w); ++i) {
        const CountedText<55>& item = w.items[i];
        const int length = static_cast<int>(item.Length());
        const ItemPlace& place = places[i];
        crt::GotoXY(place.column, place.row);
        if (i == w.choice) SetBackground(w.selBackground);
        crt::WriteChar(' ');
        crt::Write(item.View());
        if (horizontal) {
            crt::WriteChar(' ');
        } else {
            const int fill = w.right - w.left - 2 - length;
            if (fill > 0) RepeatChar(' ', crt::TextAttr(), static_cast<std::uint16_t>(fill));
        }
        SetForeground(w.selForeground);
        if (HasHotLetter(w, i)) {
            crt::GotoXY(place.column + w.hotPos[i], place.row);
            crt::WriteChar(item.At(w.hotPos[i]));
        }
        SetForeground(w.foreground);
        SetBackground(w.background);
    }
}

// The item whose bar the press of the last poll was made on; 0 for a press anywhere else.
int PressedItem(const WindowSlot& w, const MenuMouse& mouse) {
    const int column = mouse.pressColumn - w.left + 1;
    const int row = mouse.pressRow - w.top + 1;
    const ItemPlaces places = LayOutItems(w);
    for (int i = 1; i <= ItemCount(w); ++i) {
        const ItemPlace& place = places[i];
        if (row == place.row && column >= place.column && column < place.column + place.width)
            return i;
    }
    return 0;
}

// Keys typed while the menu was drawn are dropped. The key test waits until input or the next
// clock second, and the mouse is polled after it, so that a key and a push delivered together
// both count.
void WaitForInput(Run& run) {
    CentreMouse(run.mouse);
    bios::ClearKeyboardBuffer();
    bool keyReady;
    bool mouseEvent;
    do {
        UpdateClock(LastSecond, LastDay);
        keyReady = crt::KeyPressed();
        mouseEvent = PollMouse(run.mouse);
    } while (!mouseEvent && !keyReady);
    LastKey = keyReady ? UpperGerman(crt::ReadKey()) : kMouseEventKey;
    if (keyReady) ForgetChoosingPress();
}

// The scan code of an extended key read in this pass, 0 for none. Arrows and page keys are
// compared with it only, so a typed letter that shares a scan code's value never moves.
std::uint8_t ReadExtendedKey(Run& run) {
    if (LastKey != keys::kCharExtended) return 0;
    LastKey = crt::ReadKey();
    CheckHotKeys(run);
    return LastKey;
}

// The wheel turns through a horizontal menu, towards the user to the right; in a vertical menu
// it acts through the two rows it pushes the pointer.
void MoveHorizontally(Run& run, std::uint8_t scanCode) {
    WindowSlot& w = run.w;
    const MenuMouse& mouse = run.mouse;
    if ((scanCode == keys::kScanRight || mouse.mouseRight || mouse.wheel > 0) &&
        w.choice < ItemCount(w))
        ++w.choice;
    if ((scanCode == keys::kScanLeft || mouse.mouseLeft || mouse.wheel < 0) && w.choice > 1)
        --w.choice;
}

// Once a code has ended the run, nothing later in the pass moves the choice.
void MoveVertically(Run& run, std::uint8_t scanCode) {
    WindowSlot& w = run.w;
    if (scanCode == keys::kScanDown || run.mouse.mouseDown) {
        if (w.choice < ItemCount(w))
            ++w.choice;
        else if (w.moreBelow != 0)
            EndWithCode(w, menu_choice::kPastLast);
    }
    if (w.choice > menu_choice::kLastItem) return;
    if (scanCode == keys::kScanUp || run.mouse.mouseUp) {
        if (w.choice > 1)
            --w.choice;
        else if (w.moreAbove != 0)
            EndWithCode(w, menu_choice::kBeforeFirst);
    }
    if (w.choice > menu_choice::kLastItem) return;
    if (w.moreBelow != 0 && scanCode == keys::kScanPgDn)
        EndWithCode(w, menu_choice::kPageDown);
    else if (w.moreAbove != 0 && scanCode == keys::kScanPgUp)
        EndWithCode(w, menu_choice::kPageUp);
}

// A press on an item that is not highlighted only highlights it; on the highlighted item, or
// anywhere else, it acts as Enter. Where the user pointed decides, so a push that came with the
// press moves nothing.
void PressOnce(Run& run) {
    WindowSlot& w = run.w;
    const int pressed = PressedItem(w, run.mouse);
    if (pressed != 0) IgnoreMovement(run.mouse);
    if (pressed != 0 && pressed != w.choice) {
        w.choice = static_cast<std::uint8_t>(pressed);
        return;
    }
    run.done = true;
    RememberChoosingPress(run.mouse.pressTime);
}

// One pass after its wait, or the first pass (LastKey kMouseEventKey, but no mouse event came).
// Returns whether the run ends.
bool React(Run& run) {
    WindowSlot& w = run.w;
    for (int i = 1; i <= ItemCount(w); ++i) {
        if (HasHotLetter(w, i) && UpperGerman(w.items[i].At(w.hotPos[i])) == LastKey) {
            w.choice = static_cast<std::uint8_t>(i);
            run.done = true;
        }
    }
    if (run.mouse.pressCount == 1) PressOnce(run);
    if (LastKey == keys::kCharEnter) run.done = true;
    if (w.choice <= MarkedCount(w) && (run.done || LastKey == kSpace)) {
        run.done = false;
        ToggleCheck(w);
        SelectRadio(w);
    }
    if (LastKey == keys::kCharEsc) {
        w.choice = menu_choice::kCancelled;
        run.done = true;
    }
    if (w.letterExit != 0 && LastKey >= kFirstLetterCode && LastKey <= kLastLetterCode)
        EndWithCode(w, menu_choice::kCharacterTyped);
    // A cancel or a code stands; a push of the mouse that came with it does not move.
    const bool settled = LastKey == keys::kCharEsc || w.choice > menu_choice::kLastItem;
    if (!settled && (LastKey == keys::kCharExtended || run.mouse.mouseMoved)) {
        const std::uint8_t scanCode = ReadExtendedKey(run);
        if (w.horizontal != 0)
            MoveHorizontally(run, scanCode);
        else
            MoveVertically(run, scanCode);
    }
    if (w.choice > menu_choice::kLastItem) return true;  // a code ends the run without drawing
    SetMarks(w);
    DrawItems(w);
    return run.done;
}

}  // namespace

void RunMenu(std::uint8_t window) {
    Run run{WindowTable[window], {}, false};
    WindowSlot& w = run.w;
    if (w.drawFrame != 0)
        OpenWindow(window);
    else
        crt::Window(w.left, w.top, w.right, w.bottom);
    if (w.moreAbove != 0 || w.moreBelow != 0) DrawScrollArrows(w);
    w.choice = w.lastChoice;
    w.hotKeyHit = 0;
    LastKey = kMouseEventKey;
    StartMenuMouse(run.mouse);
    for (bool firstPass = true;; firstPass = false) {
        if (!firstPass) WaitForInput(run);
        if (React(run)) return;
    }
}
