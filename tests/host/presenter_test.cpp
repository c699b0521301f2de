// The presenter's output replayed into a small terminal must show what video memory holds:
// every glyph, every attribute, the cursor, and only the cells that changed.
#include "platform/host/presenter.h"

#include <gtest/gtest.h>

#include <random>

#include "platform/host/locale_text.h"
#include "platform/text_codec.h"
#include "support/vt_grid.h"

namespace platform::host {
namespace {

using test_support::VtGrid;

// PC colour number to the ANSI colour a terminal shows for it: black, blue, green, cyan, red,
// magenta, brown (ANSI yellow), light grey, then the bright ones in the same order.
constexpr int kAnsiOfPc[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};

// Every character and every attribute at least once: cell i holds character i mod 256 and
// attribute 37 * i mod 256 (37 is odd, so each run of 256 cells has every attribute).
void FillWithEverything(Pc& pc) {
    for (int i = 0; i < platform::kColumns * platform::kRows; ++i)
        pc.PutCell(i % 80 + 1, i / 80 + 1, static_cast<std::uint8_t>(i),
                   static_cast<std::uint8_t>(i * 37));
}

std::string Describe(const test_support::VtCell& cell) {
    return "U+" + std::to_string(static_cast<unsigned>(cell.glyph)) + " fg " +
           std::to_string(cell.fg) + " bg " + std::to_string(cell.bg) +
           (cell.blink ? " blink" : "");
}

// Whether a grid cell shows a video memory cell's colours as a terminal must.
bool ColoursMatch(const test_support::VtCell& cell, std::uint8_t attr, bool blinking) {
    int bg = blinking ? (attr >> 4) & 7 : attr >> 4;
    return cell.fg == kAnsiOfPc[attr & 15] && cell.bg == kAnsiOfPc[bg] &&
           cell.blink == (blinking && (attr & 0x80) != 0);
}

// Many frames of random edits, each replayed onto the same grid; the grid must always show
// video memory. The terminal is exactly 80 x 25, so the last column and row are its edges.
// blanksOften: a third of the runs are blanks, for a presenter that erases them.
void ReplayRandomEdits(Pc& pc, Presenter& presenter, bool blanksOften) {
    VtGrid exact(80, 25);
    std::mt19937 random(1997);
    FillWithEverything(pc);
    exact.Feed(presenter.Render(pc));
    for (int frame = 0; frame < 300; ++frame) {
        int edits = static_cast<int>(random() % 40);
        for (int e = 0; e < edits; ++e) {
            int column = static_cast<int>(random() % 80) + 1;
            int row = static_cast<int>(random() % 25) + 1;
            int run = static_cast<int>(random() % 12) + 1;
            auto ch = static_cast<std::uint8_t>(blanksOften && random() % 3 == 0 ? ' ' : random());
            auto attr = static_cast<std::uint8_t>(random() % 4 == 0 ? random() : 0x1E);
            for (int k = 0; k < run && column + k <= 80; ++k) pc.PutCell(column + k, row, ch, attr);
        }
        if (frame % 7 == 0) pc.SetBlinking(!pc.Blinking());
        if (frame % 5 == 0) {
            pc.SetCursorPosition(static_cast<int>(random() % 25), static_cast<int>(random() % 80));
            pc.SetCursorShape(frame % 2 ? 6 : 0x20, 7);
        }
        exact.Feed(presenter.Render(pc));
        ASSERT_TRUE(exact.errors.empty()) << "frame " << frame << ": " << exact.errors.front();
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column) {
                const auto& cell = exact.At(column, row);
                ASSERT_TRUE(cell.glyph == platform::kCp437ToUnicode[pc.CharAt(column, row)] &&
                            ColoursMatch(cell, pc.AttrAt(column, row), pc.Blinking()))
                    << "frame " << frame << " cell " << column << "," << row;
            }
        bool shown = (pc.CursorStartLine() & platform::kCursorHiddenStart) == 0;
        ASSERT_EQ(exact.cursorVisible, shown) << "frame " << frame;
        if (shown) {
            ASSERT_EQ(exact.cursorColumn, pc.CursorColumn() + 1) << "frame " << frame;
            ASSERT_EQ(exact.cursorRow, pc.CursorRow() + 1) << "frame " << frame;
            ASSERT_FALSE(exact.At(exact.cursorColumn, exact.cursorRow).erased) << "frame " << frame;
        }
    }
}

// The grid shows video memory where the placement puts it, the border around it black, and
// nothing beyond the terminal the presenter was told of.
void ExpectShown(const VtGrid& grid, const Pc& pc, const ScreenPlacement& placement,
                 bool glyphsAsUnicode = true) {
    ASSERT_TRUE(grid.errors.empty()) << grid.errors.front();
    TerminalSize size = placement.Size();
    int mismatches = 0;
    for (int row = 1; row <= grid.rows(); ++row)
        for (int column = 1; column <= grid.columns(); ++column) {
            const auto& cell = grid.At(column, row);
            if (!placement.ShowsPc(column, row)) {
                bool border = column <= size.columns && row <= size.rows;
                if ((cell.glyph != U' ' || cell.bg != (border ? 0 : -1)) && ++mismatches <= 5)
                    ADD_FAILURE() << "cell " << column << "," << row << " shows " << Describe(cell)
                                  << (border ? " on the border" : "");
                continue;
            }
            int pcColumn = placement.PcColumn(column);
            int pcRow = placement.PcRow(row);
            std::uint8_t ch = pc.CharAt(pcColumn, pcRow);
            std::uint8_t attr = pc.AttrAt(pcColumn, pcRow);
            bool ok = ColoursMatch(cell, attr, pc.Blinking());
            if (glyphsAsUnicode) ok = ok && cell.glyph == platform::kCp437ToUnicode[ch];
            if (!ok && ++mismatches <= 5)
                ADD_FAILURE() << "cell " << column << "," << row << " (PC " << pcColumn << ","
                              << pcRow << ") char " << int(ch) << " attr " << int(attr) << " shows "
                              << Describe(cell);
        }
}

class PresenterTest : public ::testing::Test {
  protected:
    void SetUp() override {
        pc.SetBlinking(false);
        pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    }

    std::string_view Show() {
        std::string_view out = presenter.Render(pc);
        grid.Feed(out);
        return out;
    }

    // The grid shows video memory at the top left, and nothing beyond it.
    void ExpectGridShowsVideo(bool glyphsAsUnicode = true) {
        ExpectShown(grid, pc, ScreenPlacement(), glyphsAsUnicode);
    }

    GlyphTable glyphs{"UTF-8", true};
    Presenter presenter{glyphs, platform::host::kDecCursorShapes};
    Pc pc;
    VtGrid grid{100, 30};
};

TEST_F(PresenterTest, EveryGlyphAndAttributeShowsAsVideoMemoryHoldsIt) {
    FillWithEverything(pc);
    Show();
    ExpectGridShowsVideo();
    // The glyphs of control bytes are glyphs, never controls.
    EXPECT_EQ(grid.At(2, 1).glyph, U'☺');
    EXPECT_EQ(grid.At(28, 1).glyph, U'←');  // 1Bh, the Esc byte
    EXPECT_EQ(grid.At(48, 2).glyph, U'⌂');  // 7Fh
    EXPECT_EQ(grid.At(1, 1).glyph, U' ');   // 00h
    EXPECT_EQ(grid.At(66, 3).glyph, U'ß');  // E1h, cell 225
    // Blue text on a light red background with blinking off: PC blue is ANSI blue.
    pc.PutCell(1, 1, 'x', 0xC1);
    Show();
    EXPECT_EQ(grid.At(1, 1).fg, 4);
    EXPECT_EQ(grid.At(1, 1).bg, 9);
    EXPECT_FALSE(grid.At(1, 1).blink);
}

TEST_F(PresenterTest, WithBlinkingOnBitSevenBlinksOverEightBackgrounds) {
    pc.SetBlinking(true);
    FillWithEverything(pc);
    Show();
    ExpectGridShowsVideo();
    pc.PutCell(1, 1, 'x', 0xC1);
    Show();
    EXPECT_EQ(grid.At(1, 1).bg, 1);  // red
    EXPECT_TRUE(grid.At(1, 1).blink);
    // Switching blinking off shows bit 7 as a bright background again, cells unchanged.
    pc.SetBlinking(false);
    Show();
    ExpectGridShowsVideo();
}

TEST_F(PresenterTest, OneChangedCellCostsAFewBytesAndNothingChangedCostsNone) {
    FillWithEverything(pc);
    std::size_t full = Show().size();
    EXPECT_TRUE(Show().empty());
    pc.PutCell(40, 12, 'Q', 0x4E);
    std::size_t one = Show().size();
    EXPECT_LE(one, 20u);
    EXPECT_GT(full, 2000u);
    ExpectGridShowsVideo();
    // Neighbours in one row: the colour is not sent again, the gap is bridged cheaply.
    pc.PutCell(10, 5, 'a', 0x1F);
    pc.PutCell(11, 5, 'b', 0x1F);
    pc.PutCell(14, 5, 'c', 0x1F);
    std::size_t three = Show().size();
    EXPECT_LE(three, 30u);
    ExpectGridShowsVideo();
}

TEST_F(PresenterTest, RandomEditsAlwaysLeaveTheTerminalShowingVideoMemory) {
    ReplayRandomEdits(pc, presenter, false);
}

TEST_F(PresenterTest, RandomEditsWithErasedBlanksLeaveTheTerminalShowingVideoMemory) {
    Presenter erasing{glyphs, platform::host::kDecCursorShapes, true};
    ReplayRandomEdits(pc, erasing, true);
}

// Runs of blanks go out as ECH where that is shorter, in the run's own colours and exactly
// its length; what erasing cannot show (blink, a glyph that is no space) is written.
TEST_F(PresenterTest, RunsOfBlanksAreErasedInTheirColoursAndLength) {
    struct Case {
        int column, row, length;
        std::uint8_t ch, attr;
        bool blinking;
        const char* erase;  // the ECH expected, or null
    };
    const Case cases[] = {
        {10, 5, 20, ' ', 0x1E, false, "\x1b[20X"},
        {61, 7, 20, ' ', 0x4F, false, "\x1b[20X"},  // to the last column of 80, not beyond
        {3, 9, 6, 0x00, 0xE0, false, "\x1b[6X"},    // NUL shows as a space; bright background
        {1, 25, 80, ' ', 0x70, false, "\x1b[80X"},  // a whole row
        {30, 12, 3, ' ', 0x1E, false, nullptr},     // shorter written than erased
        {30, 14, 12, ' ', 0x9E, true, nullptr},     // blinking
        {30, 16, 12, 0xFF, 0x1E, false, nullptr},   // no-break space
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.column * 100 + c.row);
        Presenter erasing{glyphs, platform::host::kDecCursorShapes, true};
        Presenter writing{glyphs, platform::host::kDecCursorShapes};
        VtGrid other(100, 30);
        grid = VtGrid(100, 30);
        pc.SetBlinking(c.blinking);
        FillWithEverything(pc);
        grid.Feed(erasing.Render(pc));
        other.Feed(writing.Render(pc));
        for (int k = 0; k < c.length; ++k) pc.PutCell(c.column + k, c.row, c.ch, c.attr);
        std::string erased(erasing.Render(pc));
        std::string written(writing.Render(pc));
        grid.Feed(erased);
        ExpectGridShowsVideo();
        if (c.erase) {
            EXPECT_NE(erased.find(c.erase), std::string::npos) << erased;
            EXPECT_LT(erased.size(), written.size());
        } else {
            EXPECT_EQ(erased, written);
        }
    }
}

// Where the cursor stands on an erased blank, the blank is written: the terminal may have
// given it a foreground of its own, and a cursor shows it.
TEST_F(PresenterTest, TheCursorNeverStandsOnAnErasedBlank) {
    Presenter erasing{glyphs, platform::host::kDecCursorShapes, true};
    FillWithEverything(pc);
    grid.Feed(erasing.Render(pc));
    for (int column = 11; column <= 40; ++column) pc.PutCell(column, 8, ' ', 0x4E);
    grid.Feed(erasing.Render(pc));
    ASSERT_TRUE(grid.At(20, 8).erased);
    pc.SetCursorShape(6, 7);
    pc.SetCursorPosition(7, 19);
    grid.Feed(erasing.Render(pc));
    ExpectGridShowsVideo();
    EXPECT_FALSE(grid.At(20, 8).erased);
    EXPECT_TRUE(grid.At(21, 8).erased);
    EXPECT_EQ(grid.cursorColumn, 20);
    EXPECT_EQ(grid.cursorRow, 8);
}

// A bar moving down a list: its new row goes first while the terminal still has the bar's
// colours, so each step switches colours once instead of twice.
TEST_F(PresenterTest, ABarMovingDownSwitchesColoursOncePerStep) {
    auto drawList = [this](int bar) {
        for (int row = 11; row <= 19; ++row)
            for (int column = 28; column <= 51; ++column)
                pc.PutCell(column, row, static_cast<std::uint8_t>(column == 32 ? 'A' + row : ' '),
                           row == bar ? 0xF0 : 0xA0);
    };
    FillWithEverything(pc);
    drawList(11);
    Show();
    drawList(12);  // from the colours the full screen ended in
    Show();
    for (int bar = 13; bar <= 19; ++bar) {
        drawList(bar);
        std::string_view out = Show();
        ExpectGridShowsVideo();
        std::size_t colourChanges = 0;
        for (std::size_t at = out.find("\x1b["); at != std::string_view::npos;
             at = out.find("\x1b[", at + 1)) {
            std::size_t end = out.find_first_not_of("0123456789;", at + 2);
            if (end != std::string_view::npos && out[end] == 'm') ++colourChanges;
        }
        EXPECT_EQ(colourChanges, 1u) << "bar on row " << bar;
    }
}

TEST_F(PresenterTest, CursorFollowsTheBiosShapeAndPosition) {
    Show();
    EXPECT_FALSE(grid.cursorVisible);
    pc.SetCursorShape(6, 7);  // the normal underline
    pc.SetCursorPosition(9, 19);
    Show();
    EXPECT_TRUE(grid.cursorVisible);
    EXPECT_EQ(grid.cursorShape, 3);
    EXPECT_EQ(grid.cursorColumn, 20);
    EXPECT_EQ(grid.cursorRow, 10);
    pc.SetCursorShape(0, 7);  // a full block
    Show();
    EXPECT_EQ(grid.cursorShape, 1);
    pc.SetCursorPosition(9, 21);
    EXPECT_LE(Show().size(), 6u);  // a move, nothing else
    EXPECT_EQ(grid.cursorColumn, 22);
    pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    Show();
    EXPECT_FALSE(grid.cursorVisible);
    EXPECT_TRUE(grid.errors.empty());
}

TEST_F(PresenterTest, LinuxConsoleGetsItsOwnCursorShapes) {
    Presenter console{glyphs, platform::host::kLinuxCursorShapes};
    pc.SetCursorShape(0, 7);
    grid.Feed(console.Render(pc));
    EXPECT_EQ(grid.cursorShape, 106);
    pc.SetCursorShape(6, 7);
    grid.Feed(console.Render(pc));
    EXPECT_EQ(grid.cursorShape, 102);
}

// Each size shows the screen where it belongs: 24 rows without PC row 23, 23 rows without PC
// rows 4 and 23, a larger terminal in its middle with a black border, a smaller one what fits
// from the top left. Terminals that erase in the current background are cleared in black, the
// others get the border written; after the first frame only changed cells go out.
TEST_F(PresenterTest, EachSizeShowsTheScreenWhereItBelongs) {
    struct Case {
        int columns, rows;
        // Where PC cells 1,5 and 80,24 and the cursor on PC cell 6,25 show; 0,0 for nowhere.
        int column1, row5, column80, row24, cursorColumn, cursorRow;
        int leftOutRow;  // a PC row not shown, or 0
    };
    const Case cases[] = {
        {80, 25, 1, 5, 80, 24, 6, 25, 0},      {80, 24, 1, 5, 80, 23, 6, 24, 23},
        {80, 23, 1, 4, 80, 22, 6, 23, 4},      {120, 24, 21, 5, 100, 23, 26, 24, 23},
        {120, 35, 21, 10, 100, 29, 26, 30, 0}, {200, 60, 61, 22, 140, 41, 66, 42, 0},
        {81, 26, 1, 5, 80, 24, 6, 25, 0},      {60, 20, 1, 5, 0, 0, 0, 0, 21},
        {100, 22, 11, 5, 0, 0, 0, 0, 23},
    };
    for (const Case& c : cases)
        for (bool erasing : {true, false}) {
            SCOPED_TRACE(std::to_string(c.columns) + " x " + std::to_string(c.rows) +
                         (erasing ? ", erasing" : ", writing"));
            Presenter sized{glyphs, platform::host::kDecCursorShapes, erasing};
            VtGrid terminal(c.columns, c.rows, erasing);
            terminal.Fill(U'Z');  // what the terminal showed before
            ScreenPlacement placement({c.columns, c.rows});
            sized.Resize({c.columns, c.rows});
            pc = Pc();
            pc.SetBlinking(false);
            FillWithEverything(pc);
            pc.SetCursorShape(6, 7);
            pc.SetCursorPosition(24, 5);
            terminal.Feed(sized.Render(pc));
            ExpectShown(terminal, pc, placement);
            if (c.column80 != 0) {
                EXPECT_EQ(terminal.At(c.column1, c.row5).glyph,
                          platform::kCp437ToUnicode[pc.CharAt(1, 5)]);
                EXPECT_EQ(terminal.At(c.column80, c.row24).glyph,
                          platform::kCp437ToUnicode[pc.CharAt(80, 24)]);
            }
            EXPECT_EQ(terminal.cursorVisible, c.cursorRow != 0);
            if (c.cursorRow != 0) {
                EXPECT_EQ(terminal.cursorColumn, c.cursorColumn);
                EXPECT_EQ(terminal.cursorRow, c.cursorRow);
            }

            // One changed cell costs a few bytes, whatever the border's size; one on a row not
            // shown nothing, and the cursor there is hidden.
            pc.PutCell(1, 5, 'Q', 0x4E);
            std::string_view one = sized.Render(pc);
            EXPECT_LE(one.size(), 32u);
            terminal.Feed(one);
            EXPECT_EQ(terminal.At(c.column1, c.row5).glyph, U'Q');
            if (c.leftOutRow != 0) {
                pc.PutCell(10, c.leftOutRow, 'x', 0x4E);
                EXPECT_EQ(sized.Render(pc), "");
                pc.SetCursorPosition(c.leftOutRow - 1, 5);
                terminal.Feed(sized.Render(pc));
                EXPECT_FALSE(terminal.cursorVisible);
            }

            // Edits near the edges and the rows left out, with relative moves across them.
            std::mt19937 random(23);
            for (int step = 0; step < 200; ++step) {
                int row = 1 + static_cast<int>(random() % 25);
                int column = step % 2 ? 1 + static_cast<int>(random() % 6)
                                      : 75 + static_cast<int>(random() % 6);
                pc.PutCell(column, row, static_cast<std::uint8_t>(random()),
                           static_cast<std::uint8_t>(random()));
                if (step % 7 == 0) terminal.Feed(sized.Render(pc));
            }
            terminal.Feed(sized.Render(pc));
            ExpectShown(terminal, pc, placement);
        }
}

// A resize between the sizes repaints everything in full at the new place, whatever the
// terminal kept.
TEST_F(PresenterTest, AResizeRepaintsInFullWhereTheNewSizePutsTheScreen) {
    FillWithEverything(pc);
    const TerminalSize sizes[] = {{80, 23}, {200, 60}, {80, 24}, {120, 35},
                                  {80, 25}, {60, 20},  {80, 23}, {132, 43}};
    for (TerminalSize size : sizes) {
        SCOPED_TRACE(std::to_string(size.columns) + " x " + std::to_string(size.rows));
        VtGrid terminal(size.columns, size.rows);
        terminal.Fill(U'Z');
        presenter.Resize(size);
        terminal.Feed(presenter.Render(pc));
        ExpectShown(terminal, pc, ScreenPlacement(size));
        pc.PutCell(40, 12, static_cast<std::uint8_t>('a' + size.rows % 26), 0x1F);
        terminal.Feed(presenter.Render(pc));
        ExpectShown(terminal, pc, ScreenPlacement(size));
    }
}

TEST_F(PresenterTest, OverAChildsOutputOnlyChangedCellsGoUntilTheNextModeSet) {
    FillWithEverything(pc);
    Show();
    // The child runs on the cleared screen after a mode set and writes its output.
    pc.SetVideoMode(platform::kModeColour80);
    pc.SetBlinking(false);
    pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    presenter.Adopt(pc);
    grid.Feed("\x1b[0m\x1b[H\x1b[2Jchild output\r\n");
    int clears = grid.clears;
    // A notice on row 25 goes over it; the child's text stays.
    for (int column = 1; column <= 6; ++column)
        pc.PutCell(column, 25, static_cast<std::uint8_t>("Weiter"[column - 1]), 0xF0);
    std::string_view notice = Show();
    EXPECT_LT(notice.size(), 40u);
    EXPECT_EQ(grid.clears, clears);
    EXPECT_EQ(grid.At(1, 1).glyph, U'c');
    EXPECT_EQ(grid.At(1, 25).glyph, U'W');
    EXPECT_EQ(grid.At(1, 25).bg, 15);
    // The next mode set repaints everything.
    pc.SetVideoMode(platform::kModeColour80);
    pc.SetBlinking(false);
    pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    pc.PutCell(5, 5, 'T', 0x1F);
    Show();
    EXPECT_EQ(grid.clears, clears + 1);
    ExpectGridShowsVideo();
}

// A locale without UTF-8: nothing but ASCII goes out; line drawing comes from the DEC set,
// double lines as single ones, and whatever neither has as a plain stand-in.
TEST_F(PresenterTest, WithoutUtf8OnlyAsciiAndLineDrawingGoOut) {
    GlyphTable ascii("ANSI_X3.4-1968", true);
    Presenter plain{ascii, platform::host::kDecCursorShapes};
    FillWithEverything(pc);
    std::string_view out = plain.Render(pc);
    for (unsigned char c : out)
        ASSERT_TRUE(c < 0x80 && (c >= 0x20 || c == 0x1B || c == '\r' || c == '\n' || c == '\b'))
            << int(c);
    grid.Feed(out);
    ExpectGridShowsVideo(false);
    auto glyphOf = [this](int cell) { return grid.At(cell % 80 + 1, cell / 80 + 1).glyph; };
    EXPECT_EQ(glyphOf(0xC4), U'─');
    EXPECT_EQ(glyphOf(0xCD), U'─');
    EXPECT_EQ(glyphOf(0xBA), U'│');
    EXPECT_EQ(glyphOf(0xC9), U'┌');
    EXPECT_EQ(glyphOf(0xBC), U'┘');
    EXPECT_EQ(glyphOf(0xB0), U'▒');
    EXPECT_EQ(glyphOf(0xF8), U'°');
    EXPECT_EQ(glyphOf(0x84), U'a');
    EXPECT_EQ(glyphOf(0xE1), U'B');
    EXPECT_EQ(glyphOf(0xDB), U'#');
    EXPECT_EQ(glyphOf(0x41), U'A');
    // Without the DEC set, box lines are ASCII too.
    GlyphTable bare("ANSI_X3.4-1968", false);
    EXPECT_EQ(bare[0xC4].View(), "-");
    EXPECT_EQ(bare[0xC9].View(), "+");
    EXPECT_FALSE(bare.UsesLineDrawing());
}

TEST(GlyphTableTest, ASingleByteLocaleUsesItsOwnCharacters) {
    GlyphTable latin1("ISO-8859-1", true);
    EXPECT_EQ(latin1[0x84].View(), "\xE4");  // ä
    EXPECT_EQ(latin1[0xE1].View(), "\xDF");  // ß
    EXPECT_EQ(latin1[0xC4].View(), "q");     // ─ from the line-drawing set
    EXPECT_TRUE(latin1[0xC4].lineDrawing);
    EXPECT_EQ(latin1[0x01].View(), "o");  // ☺ has no Latin-1 form
    EXPECT_TRUE(platform::host::IsUtf8Codeset("utf8"));
    EXPECT_FALSE(platform::host::IsUtf8Codeset("ISO-8859-15"));
}

}  // namespace
}  // namespace platform::host
