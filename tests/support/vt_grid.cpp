/*
 * Plays a terminal for the tests: it takes the bytes written to it and keeps the resulting cells,
 * cursor, modes and a list of errors. Feed cuts the stream into glyphs, control bytes and escape
 * sequences and passes them to Print, Control and Csi, which hands colours on to Sgr. Sgr changes
 * only the pen, and Print copies the pen into the cell it writes. Anything the grid does not
 * handle is added to errors and parsing goes on, so a test has to look at that list.
 */
#include "support/vt_grid.h"

#include <algorithm>
#include <cstdio>

#include "platform/text_codec.h"

namespace test_support {

namespace {

// The DEC special graphics set over 5Fh-7Eh, as xterm draws it.
constexpr char32_t kDecGraphics[] = {
    U' ', U'◆', U'▒', U'␉', U'␌', U'␍', U'␊', U'°', U'±', U'␤', U'␋', U'┘', U'┐', U'┌', U'└', U'┼',
    U'⎺', U'⎻', U'─', U'⎼', U'⎽', U'├', U'┤', U'┴', U'┬', U'│', U'≤', U'≥', U'π', U'≠', U'£', U'·',
};

// An omitted number becomes -1, which keeps it apart from a written 0: "5;;7" gives {5, -1, 7} and
// an empty string gives {-1}, so the result is never empty.
std::vector<int> Numbers(std::string_view params) {
    std::vector<int> numbers;
    int value = -1;
    for (char c : params) {
        if (c >= '0' && c <= '9') {
            value = (value < 0 ? 0 : value * 10) + (c - '0');
        } else {
            numbers.push_back(value);
            value = -1;
        }
    }
    numbers.push_back(value);
    return numbers;
}

// A missing, omitted or zero number gives the fallback, so a cursor move by 0 counts as a move by
// 1.
int Param(const std::vector<int>& numbers, std::size_t i, int fallback) {
    return i < numbers.size() && numbers[i] > 0 ? numbers[i] : fallback;
}

// Makes bytes readable in error messages: 1Bh becomes "ESC", and 07h becomes "<07>".
std::string Printable(std::string_view bytes) {
    std::string out;
    for (unsigned char c : bytes) {
        if (c == 0x1B) {
            out += "ESC";
        } else if (c < 0x20 || c >= 0x7F) {
            char hex[8];
            std::snprintf(hex, sizeof hex, "<%02X>", c);
            out += hex;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

}  // namespace

VtGrid::VtGrid(int columns, int rows, bool backgroundErase)
    : columns_(columns),
      rows_(rows),
      backgroundErase_(backgroundErase),
      cells_(static_cast<std::size_t>(columns * rows)) {}

// Columns and rows count from 1 and are not checked. On 80 columns, column 1 of row 2 is cell (2 -
// 1) * 80 + 1 - 1 = 80.
const VtCell& VtGrid::At(int column, int row) const {
    return cells_[static_cast<std::size_t>((row - 1) * columns_ + column - 1)];
}

// Gives each cell the default attributes too, but leaves cursor and pen alone. A test can then see
// which cells were written afterwards.
void VtGrid::Fill(char32_t glyph) {
    for (VtCell& cell : cells_) cell = VtCell{glyph};
}

void VtGrid::Error(std::string what) {
    errors.push_back(std::move(what));
}

void VtGrid::Print(char32_t glyph) {
    // The table begins at 5Fh: 'q' is 71h, so index 18, the horizontal line.
    if (decGraphics_ && glyph >= 0x5F && glyph <= 0x7E) glyph = kDecGraphics[glyph - 0x5F];
    if (atRightEdge_) {
        // With autowrap off this overwrites the last column: the presenter never means it.
        Error("glyph written past the right edge");
        if (autowrap) Error("autowrap is on");
    }
    VtCell& cell = cells_[static_cast<std::size_t>((cursorRow - 1) * columns_ + cursorColumn - 1)];
    cell = pen_;
    cell.glyph = glyph;
    // After the last column the cursor stays there and only the flag is set. Filling column 80 is
    // therefore fine, and only another glyph without a cursor move or control byte between them is
    // an error.
    if (cursorColumn < columns_)
        ++cursorColumn;
    else
        atRightEdge_ = true;
}

void VtGrid::Control(unsigned char c) {
    atRightEdge_ = false;
    switch (c) {
        case '\r':
            cursorColumn = 1;
            break;
        case '\n':
            // A line feed keeps the column. On the last row it would scroll a real terminal, so it
            // is reported and the cursor stays.
            if (cursorRow == rows_)
                Error("line feed scrolled the screen");
            else
                ++cursorRow;
            break;
        case '\b':
            if (cursorColumn > 1) --cursorColumn;
            break;
        default:
            Error("control byte " + Printable(std::string(1, static_cast<char>(c))));
    }
}

void VtGrid::Sgr(std::string_view params) {
    for (int n : Numbers(params)) {
        // An omitted number arrives as -1 and resets like 0, so a bare "ESC[m" clears the pen.
        if (n <= 0) {
            pen_ = VtCell{};
        } else if (n == 5) {
            pen_.blink = true;
        } else if (n == 25) {
            pen_.blink = false;
        } else if (n >= 30 && n <= 37) {
            pen_.fg = n - 30;
        } else if (n >= 90 && n <= 97) {
            // Bright colours follow the eight normal ones: 97 gives 97 - 90 + 8 = 15.
            pen_.fg = n - 90 + 8;
        } else if (n >= 40 && n <= 47) {
            pen_.bg = n - 40;
        } else if (n >= 100 && n <= 107) {
            pen_.bg = n - 100 + 8;
        } else {
            Error("SGR " + std::to_string(n));
        }
    }
}

void VtGrid::Csi(std::string_view params, char intermediate, char final) {
    // The question mark is cut off before the numbers are read; Numbers would take it for a
    // separator and put a -1 in front.
    bool privateMode = !params.empty() && params[0] == '?';
    std::vector<int> n = Numbers(privateMode ? params.substr(1) : params);
    atRightEdge_ = false;
    if (intermediate == ' ' && final == 'q') {
        cursorShape = Param(n, 0, 0);
        return;
    }
    if (intermediate != 0) {
        Error("CSI with intermediate " + std::string(1, intermediate));
        return;
    }
    if (privateMode) {
        if (final == 'c') {
            // The 100 keeps shapes set by this sequence apart from those set with 'q': a 2 is kept
            // as 102 here and as 2 there.
            cursorShape = 100 + Param(n, 0, 0);
            return;
        }
        if (final != 'h' && final != 'l') {
            Error("private CSI " + std::string(1, final));
            return;
        }
        bool on = final == 'h';
        // One sequence may switch several modes: "?7;25l" turns off both autowrap and the cursor.
        for (int mode : n) {
            switch (mode) {
                case 25:
                    cursorVisible = on;
                    break;
                case 7:
                    autowrap = on;
                    break;
                case 1049:
                    alternateScreen = on;
                    break;
                case 1003:
                    mouseAnyMotion = on;
                    break;
                case 1006:
                    mouseSgr = on;
                    break;
                // Accepted without being recorded; only modes 1003 and 1006 leave a trace.
                case 1000:
                case 1002:
                    break;
                default:
                    Error("private mode " + std::to_string(mode));
            }
        }
        return;
    }
    switch (final) {
        case 'H':
        case 'f':
            // Positions outside the grid are pulled to its edge: row 30 on 25 rows becomes 25.
            // Without numbers the cursor goes to the top left corner.
            cursorRow = std::clamp(Param(n, 0, 1), 1, rows_);
            cursorColumn = std::clamp(Param(n, 1, 1), 1, columns_);
            break;
        case 'A':
            cursorRow = std::max(1, cursorRow - Param(n, 0, 1));
            break;
        case 'B':
            cursorRow = std::min(rows_, cursorRow + Param(n, 0, 1));
            break;
        case 'C':
            cursorColumn = std::min(columns_, cursorColumn + Param(n, 0, 1));
            break;
        case 'D':
            cursorColumn = std::max(1, cursorColumn - Param(n, 0, 1));
            break;
        case 'G':
            cursorColumn = std::clamp(Param(n, 0, 1), 1, columns_);
            break;
        case 'd':
            cursorRow = std::clamp(Param(n, 0, 1), 1, rows_);
            break;
        case 'J':
            // Only the erase of the whole screen is supported; the cells stay as they are for any
            // other kind.
            if (Param(n, 0, 0) != 2) {
                Error("partial erase");
                break;
            }
            for (VtCell& cell : cells_)
                cell = VtCell{U' ', -1, backgroundErase_ ? pen_.bg : -1, false};
            // Counted so that tests can tell how often the screen was cleared. The cursor does not
            // move.
            ++clears;
            break;
        // With 80 columns, a count of 5 at column 78 erases 78 to 80 only.
        case 'X':
            // Erases from the cursor to the right edge at most, in the pen's colours without
            // blink; the cursor stays.
            for (int column = cursorColumn;
                 column < cursorColumn + Param(n, 0, 1) && column <= columns_; ++column)
                cells_[static_cast<std::size_t>((cursorRow - 1) * columns_ + column - 1)] =
                    VtCell{U' ', pen_.fg, backgroundErase_ ? pen_.bg : -1, false, true};
            break;
        case 'm':
            Sgr(params);
            break;
        case 'n':
            break;  // a status request; the answer is the terminal's business
        default:
            Error("CSI " + std::string(params) + std::string(1, final));
    }
}

// The bytes may be cut anywhere. An unfinished sequence stays in pending_ until the next call:
// after "ESC[3" nothing happens, and a following "1m" completes red.
void VtGrid::Feed(std::string_view bytes) {
    pending_.append(bytes);
    std::size_t i = 0;
    while (i < pending_.size()) {
        auto c = static_cast<unsigned char>(pending_[i]);
        if (c == 0x1B) {
            if (i + 1 >= pending_.size()) break;
            char next = pending_[i + 1];
            if (next == '(') {
                if (i + 2 >= pending_.size()) break;
                char set = pending_[i + 2];
                if (set == '0')
                    decGraphics_ = true;
                else if (set == 'B')
                    decGraphics_ = false;
                else
                    Error("character set " + std::string(1, set));
                i += 3;
                continue;
            }
            if (next != '[') {
                Error("escape " + Printable(std::string(1, next)));
                i += 2;
                continue;
            }
            // Parameter bytes run from 30h to 3Fh, which takes in digits, semicolon and question
            // mark. At most one intermediate byte is taken after them.
            std::size_t j = i + 2;
            while (j < pending_.size() && pending_[j] >= 0x30 && pending_[j] <= 0x3F) ++j;
            char intermediate = 0;
            if (j < pending_.size() && pending_[j] >= 0x20 && pending_[j] <= 0x2F)
                intermediate = pending_[j++];
            if (j >= pending_.size()) break;
            // The length leaves out the intermediate byte: for "ESC[2 q", j is 4 and 4 - 0 - 2 - 1
            // = 1 leaves "2". The view into pending_ holds because nothing is erased before the
            // loop ends.
            Csi(std::string_view(pending_).substr(i + 2, j - i - 2 - (intermediate ? 1 : 0)),
                intermediate, pending_[j]);
            i = j + 1;
        } else if (c < 0x20 || c == 0x7F) {
            Control(c);
            ++i;
        } else if (c < 0x80) {
            Print(c);
            ++i;
        } else {
            platform::Utf8Sequence sequence =
                platform::DecodeUtf8(std::string_view(pending_).substr(i));
            // A character cut off at the end waits for its remaining bytes; a broken one is
            // reported and skipped, or the loop would never get past it.
            if (sequence.kind == platform::Utf8Sequence::Kind::kCutOff) break;
            if (sequence.kind == platform::Utf8Sequence::Kind::kBroken) {
                Error("bytes that are not UTF-8");
                i += sequence.length;
                continue;
            }
            Print(sequence.codePoint);
            i += sequence.length;
        }
    }
    // Removes just what was handled; i still points at the start of an unfinished sequence.
    pending_.erase(0, i);
}

}  // namespace test_support
