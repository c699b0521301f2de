/*
 * Opens windows by saving the cells beneath them and closes them by writing those cells back.
 * OpenWindow relies on SaveArea running first, because the shadow is built from the saved
 * characters. CloseWindow goes back to the window numbered one lower, so nested windows take
 * rising numbers and close in reverse. CenterBox also uses CloseWindow as a paint tool, copying
 * strips of window 1's saved desktop around a new box.
 */
#include "toolkit/window_drawing.h"

#include <algorithm>
#include <array>
#include <span>

#include "platform/bios.h"
#include "platform/pc.h"
#include "platform/text_screen.h"
#include "toolkit/shared_state.h"
#include "toolkit/video.h"
#include "toolkit/window_slots.h"

namespace {

constexpr int kScreenColumns = 80;
constexpr int kScreenRows = 25;
constexpr int kBytesPerRow = kScreenColumns * 2;
constexpr std::uint8_t kShadowForeground = crt::kDarkGrey;

void WholeScreen() {
    crt::Window(1, 1, kScreenColumns, kScreenRows);
}

// The shadow keeps the characters saved under it and only takes the shadow colours. Written as
// cells, so that a byte which the screen library would act on as a control still shows as its
// glyph.
void WriteShadowCells(const WindowSlot& w, int row, int fromColumn, int toColumn) {
    toColumn = std::min(toColumn, kScreenColumns);
    if (row > kScreenRows || fromColumn > toColumn) return;
    std::array<std::uint8_t, kBytesPerRow> cells{};
    std::size_t bytes = 0;
    for (int column = fromColumn; column <= toColumn; ++column) {
        // Saved cells are packed from the window's left edge: with left 14, screen column 68 is
        // cell 55 of its row.
        cells[bytes++] = w.savedScreen[row][platform::CellOffset(column - w.left + 1, 1)];
        cells[bytes++] = crt::TextAttr();
    }
    bios::WriteCellString(row, fromColumn, std::span<const std::uint8_t>(cells.data(), bytes));
}

void DrawShadow(const WindowSlot& w) {
    WholeScreen();
    SetForeground(kShadowForeground);
    SetBackground(ShadowBackground);
    for (int row = w.top + 1; row <= w.bottom + 1; ++row)
        WriteShadowCells(w, row, w.right + 1, w.right + 2);
    // Overlaps the right strip at the corner, which does no harm since both take their characters
    // from the saved cells, not from the screen.
    WriteShadowCells(w, w.bottom + 1, w.left + 1, w.right + 2);
}

}  // namespace

void SaveArea(std::uint8_t n) {
    WindowSlot& w = WindowTable[n];
    // Read before WholeScreen changes the window, because the position counts from the window that
    // is current now.
    w.cursorX = static_cast<std::uint8_t>(crt::WhereX());
    w.cursorY = static_cast<std::uint8_t>(crt::WhereY());
    WholeScreen();
    int lastRow = std::min(w.bottom + 1, kScreenRows);
    int lastColumn = std::min(w.right + 2, kScreenColumns);
    // Columns 14 to 67 with the margin end at 69, which makes 56 cells or 112 bytes a row.
    auto bytes = static_cast<std::size_t>(lastColumn - w.left + 1) * 2;
    for (int row = w.top; row <= lastRow; ++row)
        bios::ReadScreenMemory(VideoSegment, platform::CellOffset(w.left, row),
                               std::span<std::uint8_t>(w.savedScreen[row].data(), bytes));
}

void OpenWindow(std::uint8_t n) {
    SaveArea(n);
    const WindowSlot& w = WindowTable[n];
    // The shadow comes before the window's own colours and rectangle, since DrawShadow changes
    // both.
    if (w.noShadow == 0) DrawShadow(w);
    SetBackground(w.background);
    crt::Window(w.left, w.top, w.right, w.bottom);
    crt::ClrScr();
    SetForeground(w.foreground);
    crt::GotoXY(1, 2);  // refused in a one-row window
}

void CloseWindow(std::uint8_t n) {
    const WindowSlot& w = WindowTable[n];
    WholeScreen();
    // A window reaching column 79 or 80 has no shadow and gives back only its own columns.
    int cells = w.right <= kScreenColumns - 2 ? w.right - w.left + 3 : w.right - w.left + 1;
    // Runs one row past the bottom, shadow or not; CenterBox counts on that. A rectangle without
    // columns, such as left 81 and right 80, writes nothing.
    for (int row = w.top; cells > 0 && row <= std::min(w.bottom + 1, kScreenRows); ++row)
        bios::WriteCellString(row, w.left,
                              std::span<const std::uint8_t>(w.savedScreen[row].data(),
                                                            static_cast<std::size_t>(cells * 2)));
    // Window 1 has none below it and makes its own rectangle current.
    const WindowSlot& below = WindowTable[n > window::kDesktop ? n - 1 : window::kDesktop];
    crt::Window(below.left, below.top, below.right, below.bottom);
    SetBackground(below.background);
    SetForeground(below.foreground);
    crt::GotoXY(w.cursorX, w.cursorY);
}

void CenterBox(std::uint8_t sideStrips, std::uint8_t width, std::uint8_t height, std::uint8_t n) {
    ResetSlot(n);
    WindowSlot& box = WindowTable[n];
    // Width 51 and height 10 give left 39 - 25 = 14, top 13 - 5 = 8, right 67 and bottom 19.
    const auto left = static_cast<std::uint8_t>(kBoxCentreColumn - width / 2);
    const auto top = static_cast<std::uint8_t>(kBoxCentreRow - (height + 1) / 2);
    PlaceSlot(box, left, top, static_cast<std::uint8_t>(left + width + 2),
              static_cast<std::uint8_t>(top + height + 1));

    // Each strip is window 1 given the strip's rectangle and closed; its cells come from the
    // start of the saved desktop rows, which hold one character in one attribute across.
    WindowSlot& desktop = WindowTable[window::kDesktop];
    SetDesktopArea();
    desktop.top = static_cast<std::uint8_t>(box.bottom + 1);
    CloseWindow(window::kDesktop);
    SetDesktopArea();
    // CloseWindow adds a row, so top - 2 repaints down to the row just above the box: rows 4 to 7
    // for top 8.
    desktop.bottom = static_cast<std::uint8_t>(box.top - 2);
    CloseWindow(window::kDesktop);
    // Right of the box the repaint goes one row further, to the box's top row, because the shadow
    // starts only in the row below that.
    desktop.bottom = static_cast<std::uint8_t>(box.top - 1);
    desktop.left = static_cast<std::uint8_t>(box.right + 1);
    CloseWindow(window::kDesktop);
    if (sideStrips != 0) {
        SetDesktopArea();
        desktop.top = box.top;
        desktop.bottom = box.bottom;
        // The two extra columns CloseWindow writes here fall inside the box, which OpenWindow
        // clears afterwards.
        desktop.right = box.left;
        CloseWindow(window::kDesktop);
        SetDesktopArea();
        desktop.top = box.top;
        desktop.bottom = box.bottom;
        desktop.left = box.right;
        CloseWindow(window::kDesktop);
    }
    // Opened last, so that the box saves the repaired desktop beneath it and not the remains of an
    // earlier box.
    OpenWindow(n);
}

void SetDesktopArea() {
    PlaceSlot(WindowTable[window::kDesktop], 1, 4, 80, 21);
}

void SaveDesktop() {
    SetDesktopArea();
    SaveArea(window::kDesktop);
}
