#include "platform/host/presenter.h"

#include <algorithm>

namespace platform::host {

namespace {

constexpr int kCells = kColumns * kRows;
// Unchanged cells rewritten to bridge a gap, at most; past that a cursor move is shorter.
constexpr int kMaxGap = 8;
// A cell no video memory holds, so every cell differs from it.
constexpr std::uint8_t kNoColour = 0xFF;

// PC colours have blue in bit 0 and red in bit 2, ANSI colours the other way round.
constexpr int AnsiColour(int pc) {
    return (pc & 2) | ((pc & 1) << 2) | ((pc & 4) >> 2);
}

void AppendNumber(std::string& out, int n) {
    char digits[12];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + n % 10);
        n /= 10;
    } while (n > 0);
    while (count > 0) out += digits[--count];
}

// CSI n final, with n left out where it is 1.
void AppendCsi(std::string& out, int n, char final) {
    out += "\x1b[";
    if (n != 1) AppendNumber(out, n);
    out += final;
}

}  // namespace

Presenter::Presenter(const GlyphTable& glyphs, CursorShapes shapes, bool eraseCharacters)
    : glyphs_(glyphs), shapes_(shapes), eraseCharacters_(eraseCharacters) {}

Presenter::Cell Presenter::CellOf(const Pc& pc, int pcRow, int column, bool blinking) {
    std::size_t offset = CellOffset(column + 1, pcRow + 1);
    auto attr = pc.video[offset + 1];
    Cell cell;
    cell.ch = pc.video[offset];
    cell.style.fg = attr & 0x0F;
    if (blinking) {
        cell.style.bg = (attr >> 4) & 0x07;
        cell.style.blink = (attr & 0x80) != 0;
    } else {
        cell.style.bg = static_cast<std::uint8_t>(attr >> 4);
    }
    return cell;
}

void Presenter::Forget() {
    shown_.styleKnown = false;
    shown_.charsetKnown = false;
    shown_.cursorColumn = -1;
    shown_.cursorRow = -1;
    shown_.cursorVisible = -1;
    shown_.cursorShape = CursorShape::kUnknown;
}

void Presenter::Invalidate() {
    frameValid_ = false;
    adopted_ = false;
    Forget();
}

void Presenter::Resize(TerminalSize size) {
    placement_ = ScreenPlacement(size);
    Invalidate();
}

void Presenter::Adopt(const Pc& pc) {
    bool blinking = pc.Blinking();
    for (int i = 0; i < kCells; ++i)
        shown_.frame[i] = CellOf(pc, i / kColumns, i % kColumns, blinking);
    shown_.erased.fill(false);
    frameValid_ = true;
    adopted_ = true;
    adoptedModeSets_ = pc.ModeSets();
    Forget();
}

int Presenter::MoveCost(int fromColumn, int fromRow, int column, int row, std::string* out) {
    std::string best = "\x1b[";
    if (row != 0 || column != 0) AppendNumber(best, row + 1);
    if (column != 0) {
        best += ';';
        AppendNumber(best, column + 1);
    }
    best += 'H';

    if (fromRow >= 0) {
        // Relative moves: a vertical part, then a horizontal one. LF only moves down here:
        // output processing is off and the target row is never the terminal's last.
        std::string vertical;
        if (row > fromRow) {
            int n = row - fromRow;
            if (n <= 3)
                vertical.assign(static_cast<std::size_t>(n), '\n');
            else
                AppendCsi(vertical, n, 'B');
        } else if (row < fromRow) {
            AppendCsi(vertical, fromRow - row, 'A');
        }
        std::string absoluteRow;
        AppendCsi(absoluteRow, row + 1, 'd');
        if (row != fromRow && absoluteRow.size() < vertical.size()) vertical = absoluteRow;

        std::string horizontal;
        AppendCsi(horizontal, column + 1, 'G');
        auto consider = [&horizontal](const std::string& candidate) {
            if (candidate.size() < horizontal.size()) horizontal = candidate;
        };
        if (column == fromColumn) horizontal.clear();
        if (column == 0) consider("\r");
        if (column > 0) {
            std::string fromStart = "\r";
            AppendCsi(fromStart, column, 'C');
            consider(fromStart);
        }
        if (fromColumn >= 0 && column > fromColumn) {
            std::string right;
            AppendCsi(right, column - fromColumn, 'C');
            consider(right);
        }
        if (fromColumn >= 0 && column < fromColumn) {
            int n = fromColumn - column;
            std::string left;
            if (n <= 3)
                left.assign(static_cast<std::size_t>(n), '\b');
            else
                AppendCsi(left, n, 'D');
            consider(left);
        }
        if (vertical.size() + horizontal.size() < best.size()) best = vertical + horizontal;
    }
    if (out) *out += best;
    return static_cast<int>(best.size());
}

void Presenter::MoveTo(int column, int row) {
    if (column == shown_.cursorColumn && row == shown_.cursorRow) return;
    MoveCost(shown_.cursorColumn, shown_.cursorRow, column, row, &out_);
    shown_.cursorColumn = column;
    shown_.cursorRow = row;
}

void Presenter::SetStyle(const Style& style) {
    if (shown_.styleKnown && style == shown_.style) return;
    out_ += "\x1b[";
    bool first = true;
    auto field = [this, &first](int code) {
        if (!first) out_ += ';';
        AppendNumber(out_, code);
        first = false;
    };
    if (!shown_.styleKnown) field(0);
    if (style.blink && (!shown_.styleKnown || !shown_.style.blink)) field(5);
    if (!style.blink && shown_.styleKnown && shown_.style.blink) field(25);
    if (!shown_.styleKnown || style.fg != shown_.style.fg)
        field((style.fg & 8 ? 90 : 30) + AnsiColour(style.fg));
    if (!shown_.styleKnown || style.bg != shown_.style.bg)
        field((style.bg & 8 ? 100 : 40) + AnsiColour(style.bg));
    out_ += 'm';
    shown_.style = style;
    shown_.styleKnown = true;
}

void Presenter::SetLineDrawing(bool on) {
    if (shown_.charsetKnown && on == shown_.lineDrawing) return;
    out_ += on ? "\x1b(0" : "\x1b(B";
    shown_.lineDrawing = on;
    shown_.charsetKnown = true;
}

void Presenter::PutCell(const Cell& cell) {
    const Glyph& glyph = glyphs_[cell.ch];
    SetLineDrawing(glyph.lineDrawing);
    SetStyle(cell.style);
    out_ += glyph.View();
    // With autowrap off the cursor stays in the terminal's last column; where exactly a
    // terminal leaves it is not worth trusting.
    ++shown_.cursorColumn;
    if (shown_.cursorColumn >= placement_.Size().columns) shown_.cursorColumn = -1;
}

void Presenter::WriteCell(int index, const Cell& cell) {
    PutCell(cell);
    shown_.frame[index] = cell;
    shown_.erased[index] = false;
}

// The cursor stands on the first cell of a change. Where a run of blanks starts there and ECH
// with the move past it is shorter than writing the run, the run is erased; returns the cells
// erased, 0 when nothing was sent.
int Presenter::EraseRun(const Pc& pc, bool blinking, int pcRow, int column, int columns) {
    Cell blank = CellOf(pc, pcRow, column, blinking);
    // Erasing cannot blink, and leaves a space.
    if (blank.style.blink || glyphs_[blank.ch].View() != " ") return 0;
    int end = column;
    int changedEnd = column;
    while (end < columns && CellOf(pc, pcRow, end, blinking) == blank) {
        if (!(blank == shown_.frame[pcRow * kColumns + end])) changedEnd = end + 1;
        ++end;
    }
    end = changedEnd;
    int run = end - column;
    int next = end;
    while (next < columns &&
           CellOf(pc, pcRow, next, blinking) == shown_.frame[pcRow * kColumns + next])
        ++next;
    std::string erase;
    AppendCsi(erase, run, 'X');
    int eraseCost = static_cast<int>(erase.size());
    int writeCost = run;
    if (next < columns) {
        int left = placement_.Left();
        eraseCost +=
            MoveCost(left + column, shown_.cursorRow, left + next, shown_.cursorRow, nullptr);
        if (next > end)
            writeCost +=
                MoveCost(left + end, shown_.cursorRow, left + next, shown_.cursorRow, nullptr);
    }
    if (eraseCost >= writeCost) return 0;
    SetStyle(blank.style);
    out_ += erase;
    for (int cell = column; cell < end; ++cell) {
        shown_.frame[pcRow * kColumns + cell] = blank;
        shown_.erased[pcRow * kColumns + cell] = true;
    }
    return run;
}

bool Presenter::CanRewriteGap(const Pc& pc, bool blinking, int pcRow, int from, int to,
                              int& cost) const {
    if (to - from > kMaxGap || !shown_.styleKnown || !shown_.charsetKnown) return false;
    cost = 0;
    for (int column = from; column < to; ++column) {
        int index = pcRow * kColumns + column;
        Cell cell = CellOf(pc, pcRow, column, blinking);
        const Glyph& glyph = glyphs_[cell.ch];
        if (!(cell == shown_.frame[index]) || !(cell.style == shown_.style) ||
            glyph.lineDrawing != shown_.lineDrawing)
            return false;
        cost += glyph.length;
    }
    return true;
}

bool Presenter::CursorShown(const Pc& pc) const {
    // Start line 20h hides the cursor; so does a start below the end, as on a VGA.
    int start = pc.CursorStartLine();
    return (start & kCursorHiddenStart) == 0 && start <= pc.CursorEndLine() &&
           pc.CursorColumn() < placement_.Columns() &&
           placement_.TerminalRow(pc.CursorRow() + 1) != 0;
}

void Presenter::PlaceCursor(const Pc& pc) {
    if (!CursorShown(pc)) return;
    int start = pc.CursorStartLine();
    int end = pc.CursorEndLine();
    CursorShape shape = end - start + 1 >= 4 ? CursorShape::kBlock : CursorShape::kUnderline;
    if (shape != shown_.cursorShape) {
        out_ += shape == CursorShape::kBlock ? shapes_.block : shapes_.underline;
        shown_.cursorShape = shape;
    }
    int row = placement_.TerminalRow(pc.CursorRow() + 1) - 1;
    int column = placement_.Left() + pc.CursorColumn();
    int index = pc.CursorRow() * kColumns + pc.CursorColumn();
    if (shown_.erased[index]) {
        MoveTo(column, row);
        WriteCell(index, shown_.frame[index]);
    }
    MoveTo(column, row);
    if (shown_.cursorVisible != 1) {
        out_ += "\x1b[?25h";
        shown_.cursorVisible = 1;
    }
}

// Blanks in black, from a 0-based terminal cell on.
void Presenter::PaintBlanks(int column, int row, int count) {
    if (count <= 0) return;
    MoveTo(column, row);
    SetStyle(Style{0, 0, false});
    out_.append(static_cast<std::size_t>(count), ' ');
    shown_.cursorColumn += count;
    if (shown_.cursorColumn >= placement_.Size().columns) shown_.cursorColumn = -1;
}

void Presenter::PaintBorder() {
    TerminalSize size = placement_.Size();
    int left = placement_.Left();
    int right = left + placement_.Columns();
    for (int row = 0; row < size.rows; ++row) {
        if (placement_.ShowsPc(left + 1, row + 1)) {
            PaintBlanks(0, row, left);
            PaintBlanks(right, row, size.columns - right);
        } else {
            PaintBlanks(0, row, size.columns);
        }
    }
}

bool Presenter::RepaintsInFull(const Pc& pc) const {
    return !frameValid_ || (adopted_ && pc.ModeSets() != adoptedModeSets_);
}

void Presenter::RenderRow(const Pc& pc, bool blinking, int pcRow, int columns) {
    // 0-based from here on, as the cursor moves count; columns are the PC's, the cursor's the
    // terminal's.
    int row = placement_.TerminalRow(pcRow + 1) - 1;
    if (row < 0) return;
    int left = placement_.Left();
    for (int column = 0; column < columns; ++column) {
        int index = pcRow * kColumns + column;
        Cell cell = CellOf(pc, pcRow, column, blinking);
        if (cell == shown_.frame[index]) continue;
        int gapCost = 0;
        int cursorColumn = shown_.cursorColumn - left;
        if (shown_.cursorRow == row && shown_.cursorColumn >= left && cursorColumn < column &&
            CanRewriteGap(pc, blinking, pcRow, cursorColumn, column, gapCost) &&
            gapCost <= MoveCost(left + column, row)) {
            for (int gap = cursorColumn; gap < column; ++gap)
                WriteCell(pcRow * kColumns + gap, CellOf(pc, pcRow, gap, blinking));
        }
        MoveTo(left + column, row);
        if (int erased = eraseCharacters_ ? EraseRun(pc, blinking, pcRow, column, columns) : 0;
            erased > 0) {
            column += erased - 1;
            continue;
        }
        WriteCell(index, cell);
    }
}

void Presenter::RenderRows(const Pc& pc, bool blinking, const std::array<int, kRows>& order,
                           int count, int columns) {
    for (int i = 0; i < count; ++i) RenderRow(pc, blinking, order[i], columns);
    PlaceCursor(pc);
}

std::string_view Presenter::Render(const Pc& pc) {
    out_.clear();
    if (adopted_ && pc.ModeSets() != adoptedModeSets_) Invalidate();
    bool blinking = pc.Blinking();
    int columns = placement_.Columns();

    if (!CursorShown(pc) && shown_.cursorVisible != 0) {
        out_ += "\x1b[?25l";
        shown_.cursorVisible = 0;
    }
    if (!frameValid_) {
        // A larger terminal shows a black border around the screen: cleared in black where the
        // terminal erases in the current background, else cleared and the border written.
        bool eraseBlack = placement_.HasBorder() && eraseCharacters_;
        out_ += eraseBlack ? "\x1b[0;40m\x1b[H\x1b[2J" : "\x1b[0m\x1b[H\x1b[2J";
        shown_.styleKnown = false;
        shown_.cursorColumn = 0;
        shown_.cursorRow = 0;
        shown_.frame.fill(Cell{0, Style{kNoColour, kNoColour, false}});
        shown_.erased.fill(false);
        frameValid_ = true;
        if (placement_.HasBorder() && !eraseBlack) PaintBorder();
    }

    // The rows with changes top to bottom; or first those whose first change is in the
    // colours the terminal has now, then the others, which spares switching colours back and
    // forth (a bar moving down a list). The shorter goes out.
    std::array<int, kRows> topDown{};
    std::array<int, kRows> penFirst{};
    std::array<bool, kRows> startsInPen{};
    int changed = 0;
    for (int pcRow = 0; pcRow < kRows; ++pcRow) {
        if (placement_.TerminalRow(pcRow + 1) == 0) continue;
        for (int column = 0; column < columns; ++column) {
            Cell cell = CellOf(pc, pcRow, column, blinking);
            if (cell == shown_.frame[pcRow * kColumns + column]) continue;
            topDown[changed++] = pcRow;
            startsInPen[pcRow] = shown_.styleKnown && cell.style == shown_.style;
            break;
        }
    }
    int ordered = 0;
    for (bool inPen : {true, false})
        for (int i = 0; i < changed; ++i)
            if (startsInPen[topDown[i]] == inPen) penFirst[ordered++] = topDown[i];
    if (std::equal(topDown.begin(), topDown.begin() + changed, penFirst.begin())) {
        RenderRows(pc, blinking, topDown, changed, columns);
        return out_;
    }
    std::size_t start = out_.size();
    Shown before = shown_;
    RenderRows(pc, blinking, topDown, changed, columns);
    trial_.assign(out_, start);
    Shown afterFirstTry = shown_;
    out_.resize(start);
    shown_ = before;
    RenderRows(pc, blinking, penFirst, changed, columns);
    if (trial_.size() <= out_.size() - start) {
        out_.resize(start);
        out_ += trial_;
        shown_ = afterFirstTry;
    }
    return out_;
}

}  // namespace platform::host
