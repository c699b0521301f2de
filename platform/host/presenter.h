// Video memory onto the terminal. The presenter keeps the frame it last sent and turns each
// change of video memory into the fewest bytes it can: only the cells that differ, reached by
// the shortest cursor moves, with only the colour fields that changed, rows in the order that
// switches colours least, and runs of blanks erased where the terminal erases in the current
// background. It makes bytes and writes nothing; the terminal sends them in one write.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/host/glyph_table.h"
#include "platform/host/screen_placement.h"
#include "platform/pc.h"

namespace platform::host {

// How the terminal sets the cursor's shape.
struct CursorShapes {
    std::string_view underline;
    std::string_view block;
};

// DECSCUSR, blinking as a PC's cursor blinks.
inline constexpr CursorShapes kDecCursorShapes{"\x1b[3 q", "\x1b[1 q"};
// The Linux console's own sequence.
inline constexpr CursorShapes kLinuxCursorShapes{"\x1b[?2c", "\x1b[?6c"};
// A terminal whose cursor style cannot be given back keeps the user's shape.
inline constexpr CursorShapes kUsersCursorShape{"", ""};

class Presenter {
  public:
    // eraseCharacters: ECH erases cells in the current background colour.
    Presenter(const GlyphTable& glyphs, CursorShapes shapes, bool eraseCharacters = false);

    // The bytes that bring the terminal from what it shows to what video memory holds, with
    // the cursor where the BIOS has it; empty when nothing changed.
    std::string_view Render(const Pc& pc);

    // The terminal shows nothing known (just entered, resized, continued): the next render
    // clears it and sends every cell.
    void Invalidate();
    // The terminal's size, which places the 80 x 25 screen (ScreenPlacement); the next render
    // repaints in full, the border with it.
    void Resize(TerminalSize size);
    // How the shape is set from now on.
    void SetCursorShapes(CursorShapes shapes) {
        shapes_ = shapes;
        shown_.cursorShape = CursorShape::kUnknown;
    }
    // Whether the next render clears the terminal and sends every cell.
    bool RepaintsInFull(const Pc& pc) const;
    // The terminal shows what a child program left. Video memory as it stands counts as
    // shown, so only cells that change from now on are sent over it, until the next mode set
    // repaints in full. Colours, cursor and character set are no longer known.
    void Adopt(const Pc& pc);

  private:
    struct Style {
        std::uint8_t fg = 0;
        std::uint8_t bg = 0;
        bool blink = false;
        bool operator==(const Style&) const = default;
    };
    struct Cell {
        std::uint8_t ch = ' ';
        Style style;
        bool operator==(const Cell&) const = default;
    };
    enum class CursorShape : std::uint8_t { kUnknown, kUnderline, kBlock };
    // What the terminal shows and is in, as far as it is known; unknown parts are sent in full.
    // Kept as one record so that rows can be tried in another order and the shorter kept.
    struct Shown {
        std::array<Cell, kCells> frame{};
        // Blanks erased with ECH: their foreground is the terminal's choice (tmux takes its
        // default), which shows only where a cursor stands, so that cell is written out first.
        std::array<bool, kCells> erased{};
        bool styleKnown = false;
        Style style;
        bool charsetKnown = false;
        bool lineDrawing = false;
        int cursorColumn = -1;  // -1: unknown
        int cursorRow = -1;
        int cursorVisible = -1;  // -1 unknown, 0 hidden, 1 shown
        CursorShape cursorShape = CursorShape::kUnknown;
    };

    // The cell at a 0-based row and column.
    static Cell CellOf(const Pc& pc, int pcRow, int column, bool blinking);
    void Forget();
    void MoveTo(int column, int row);
    // The shortest move between two cells, appended to out where it is not null; a from row
    // of -1 is a cursor nobody knows.
    static int MoveCost(int fromColumn, int fromRow, int column, int row, std::string* out);
    int MoveCost(int column, int row) const {
        return MoveCost(shown_.cursorColumn, shown_.cursorRow, column, row, nullptr);
    }
    void SetStyle(const Style& style);
    void SetLineDrawing(bool on);
    void PutCell(const Cell& cell);
    void WriteCell(int index, const Cell& cell);
    int EraseRun(const Pc& pc, bool blinking, int pcRow, int column, int columns);
    bool CanRewriteGap(const Pc& pc, bool blinking, int pcRow, int from, int to, int& cost) const;
    bool CursorShown(const Pc& pc) const;
    void RenderRow(const Pc& pc, bool blinking, int pcRow, int columns);
    void RenderRows(const Pc& pc, bool blinking, const std::array<int, kRows>& order, int count,
                    int columns);
    void PlaceCursor(const Pc& pc);
    void PaintBorder();
    void PaintBlanks(int column, int row, int count);

    const GlyphTable& glyphs_;
    CursorShapes shapes_;
    bool eraseCharacters_;
    ScreenPlacement placement_;
    Shown shown_;
    bool frameValid_ = false;
    // Adopted a child's screen at this count of mode sets.
    bool adopted_ = false;
    std::uint32_t adoptedModeSets_ = 0;

    std::string out_;
    std::string trial_;
};

}  // namespace platform::host
