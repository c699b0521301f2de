// Windows opened over a saved background with their shadow, closed again, and boxes centred on
// the desktop with the desktop repaired around them.
#include "toolkit/window_drawing.h"

#include <vector>

#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

namespace {

// Edges are 1-based screen cells and all four are inclusive, so {1, 1, 80, 25} is the whole screen
// and left == right is one column.
struct Rect {
    int left, top, right, bottom;
    bool Contains(int column, int row) const {
        return column >= left && column <= right && row >= top && row <= bottom;
    }
};

// Desktop and dirt differ in both character and attribute, so a single cell shows whether it was
// repainted: 0x10 is colour 0 on 1, 0x4E is colour 14 on 4.
constexpr std::uint8_t kLightShade = 0xB0;
constexpr std::uint8_t kDesktopAttr = 0x10;
constexpr std::uint8_t kDirtChar = 'x';
constexpr std::uint8_t kDirtAttr = 0x4E;

class WindowDrawingTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
    }
    // Writes the cells through vm.pc() instead of crt, so no crt window has to be set to fit the
    // rectangle.
    void Fill(const Rect& r, std::uint8_t ch, std::uint8_t attr) {
        for (int row = r.top; row <= r.bottom; ++row)
            for (int column = r.left; column <= r.right; ++column)
                vm.pc().PutCell(column, row, ch, attr);
    }
    // Every cell a different character and attribute.
    void FillPattern() {
        // Neighbouring cells differ in both values, so an area put back one cell off is noticed.
        // Cell (1, 1) gets 'C' with attribute 4, and (2, 1) gets 'D' with 7. The attribute wraps
        // at a byte: column 80 in row 25 gives 265, stored as 9.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                vm.pc().PutCell(column, row, static_cast<std::uint8_t>('A' + (column + row) % 26),
                                static_cast<std::uint8_t>(column * 3 + row));
    }
    // Tests clear the slot before this call and set its colours afterwards, so nothing from an
    // earlier use of the slot remains.
    void SetRect(std::uint8_t n, const Rect& r) {
        WindowSlot& w = WindowTable[n];
        PlaceSlot(w, static_cast<std::uint8_t>(r.left), static_cast<std::uint8_t>(r.top),
                  static_cast<std::uint8_t>(r.right), static_cast<std::uint8_t>(r.bottom));
    }
};

// The expected box is larger than the size asked for: in these cases it spans width + 3 columns
// and height + 2 rows. Width 51 gives columns 14 to 67, and height 15 gives rows 5 to 21.
struct CenterBoxCase {
    const char* name;
    std::uint8_t sideStrips, width, height;
    Rect box;
    std::vector<Rect> repainted;  // the desktop strips drawn from the desktop window's copy
};

// GoogleTest finds this overload by the argument's namespace and prints the case's name in
// failures instead of the raw bytes of the struct.
void PrintTo(const CenterBoxCase& c, std::ostream* out) {
    *out << c.name;
}

class CenterBoxTest : public WindowDrawingTest,
                      public ::testing::WithParamInterface<CenterBoxCase> {};

// The desktop is saved, then dirtied everywhere; afterwards exactly the strips show the desktop
// again, the box is cleared, and the shadow shows what lay under it in colour 8 on black.
TEST_P(CenterBoxTest, RepaintsTheStripsAroundTheBoxAndOpensIt) {
    const CenterBoxCase& c = GetParam();
    // Only rows 4 to 22 hold desktop, and they must be saved before the dirt goes over them. The
    // dirt covers the rows above and below too, so a strip painted too far up or down shows.
    Fill({1, 4, 80, 22}, kLightShade, kDesktopAttr);
    SaveDesktop();
    Fill({1, 1, 80, 25}, kDirtChar, kDirtAttr);

    CenterBox(c.sideStrips, c.width, c.height, window::kPrompt);

    const WindowSlot& w = WindowTable[window::kPrompt];
    EXPECT_EQ(w.left, c.box.left);
    EXPECT_EQ(w.top, c.box.top);
    EXPECT_EQ(w.right, c.box.right);
    EXPECT_EQ(w.bottom, c.box.bottom);
    // The shadow is two columns wide and one row high, set off one cell from the top and left
    // edges. For the box {14, 5, 67, 21} these are {68, 6, 69, 22} and {15, 22, 69, 22}; they
    // overlap in the corner, which the check below allows.
    const Rect shadowRight{c.box.right + 1, c.box.top + 1, c.box.right + 2, c.box.bottom + 1};
    const Rect shadowBottom{c.box.left + 1, c.box.bottom + 1, c.box.right + 2, c.box.bottom + 1};
    for (int row = 1; row <= 25; ++row) {
        for (int column = 1; column <= 80; ++column) {
            // The strips may overlap one another and reach under the box, so the box is tested
            // first, then the shadow, then the strip. A shadow cell keeps the character chosen
            // here and changes only its attribute: in the Browser case (15, 22) is a light shade
            // from the strip, (68, 6) still an 'x'.
            bool repainted = false;
            for (const Rect& r : c.repainted) repainted = repainted || r.Contains(column, row);
            std::uint8_t ch = repainted ? kLightShade : kDirtChar;
            std::uint8_t attr = repainted ? kDesktopAttr : kDirtAttr;
            if (c.box.Contains(column, row)) {
                ch = ' ';
                attr = 0x78;  // background 7 with the shadow's text colour, cleared before 0
            } else if (shadowRight.Contains(column, row) || shadowBottom.Contains(column, row)) {
                attr = 0x08;
            }
            // ASSERT ends the test at the first wrong cell; a misplaced box would otherwise report
            // up to 2000 of them.
            ASSERT_EQ(Char(column, row), ch) << "column " << column << " row " << row << "\n"
                                             << Screen();
            ASSERT_EQ(Attr(column, row), attr) << "column " << column << " row " << row;
        }
    }
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, c.box.left);
    EXPECT_EQ(window.top, c.box.top);
    EXPECT_EQ(window.right, c.box.right);
    EXPECT_EQ(window.bottom, c.box.bottom);
    // The current attribute already has text colour 0, while the cleared cells still carry 8, so
    // the clearing comes before the final text colour is set.
    EXPECT_EQ(crt::TextAttr(), 0x70);
    // The cursor is relative to the box and waits in its second row; for the Browser case that is
    // screen cell (14, 6).
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 2);
}

// In each case the first strip runs from below the box to row 22 and the second from row 4 to just
// above it. The third lies to its right and ends at the box's top row, since the shadow starts one
// row lower. The side strips of PathLine reach columns 14 to 16 and 67, under the box. The names
// become part of the test names, so they must be unique and alphanumeric.
INSTANTIATE_TEST_SUITE_P(
    Boxes, CenterBoxTest,
    ::testing::Values(
        // The browser's box.
        CenterBoxCase{"Browser",
                      0,
                      51,
                      15,
                      {14, 5, 67, 21},
                      {{1, 22, 80, 22}, {1, 4, 80, 4}, {68, 4, 80, 5}}},
        // The path line, with the side strips.
        CenterBoxCase{
            "PathLine",
            1,
            51,
            1,
            {14, 12, 67, 14},
            {{1, 15, 80, 22}, {1, 4, 80, 11}, {68, 4, 80, 12}, {1, 12, 16, 15}, {67, 12, 80, 15}}},
        CenterBoxCase{"Height3",
                      0,
                      51,
                      3,
                      {14, 11, 67, 15},
                      {{1, 16, 80, 22}, {1, 4, 80, 10}, {68, 4, 80, 11}}}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(WindowDrawingTest, ShadowKeepsEveryCharacterUnderItInTheShadowColours) {
    FillPattern();
    // Taken before the control byte is placed, so the loop has to expect that one cell separately.
    const auto before = Video();
    ShadowBackground = 1;
    WindowTable[window::kMessage] = {};
    SetRect(4, {30, 8, 50, 12});
    WindowTable[window::kMessage].background = 6;
    WindowTable[window::kMessage].foreground = 15;
    vm.pc().PutCell(52, 10, 0x0D, 0x07);  // a byte the screen library would act on
    const std::uint8_t controlByte = 0x0D;

    OpenWindow(window::kMessage);

    // The ranges span window and shadow together; skipping the window leaves columns 51 and 52 in
    // rows 9 to 13, and columns 31 to 50 in row 13.
    for (int row = 9; row <= 13; ++row) {
        for (int column = 31; column <= 52; ++column) {
            if (row < 13 && column <= 50) continue;  // the window itself
            std::uint8_t expected = column == 52 && row == 10
                                        ? controlByte
                                        : platform::virtual_pc::CharAt(before, column, row);
            EXPECT_EQ(Char(column, row), expected) << column << "," << row;
            EXPECT_EQ(Attr(column, row), 0x18) << column << "," << row;
        }
    }
    // Beyond the shadow nothing changed: the corner column left of it and the row below.
    EXPECT_EQ(Attr(30, 13), platform::virtual_pc::AttrAt(before, 30, 13));
    EXPECT_EQ(Attr(51, 8), platform::virtual_pc::AttrAt(before, 51, 8));
    EXPECT_EQ(Attr(53, 10), platform::virtual_pc::AttrAt(before, 53, 10));
    // The cells have the slot's background 6 but the shadow's colour 8, not the slot's foreground
    // 15.
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 30, 8, 50, 12, 0x68));
}

TEST_F(WindowDrawingTest, OneRowWindowRefusesTheCursorPlacementAndKeepsItAtTheCorner) {
    WindowTable[window::kPrompt] = {};
    SetRect(2, {15, 12, 66, 12});
    WindowTable[window::kPrompt].background = 3;
    WindowTable[window::kPrompt].noShadow = 1;
    // A position outside the coming window, to be found again in the slot's cursorX and cursorY.
    crt::GotoXY(40, 20);

    OpenWindow(window::kPrompt);

    // The usual start in the second row lies outside a window of one row, and GotoXY ignores such
    // a position, so the cursor stays at (1, 1). On the screen that is cell (15, 12); the machine
    // counts from 0, hence the + 1.
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 1);
    EXPECT_EQ(vm.pc().CursorColumn() + 1, 15);
    EXPECT_EQ(vm.pc().CursorRow() + 1, 12);
    EXPECT_EQ(WindowTable[window::kPrompt].cursorX, 40);
    EXPECT_EQ(WindowTable[window::kPrompt].cursorY, 20);
    EXPECT_TRUE(platform::virtual_pc::AllAttr(Video(), 15, 12, 66, 12, 0x37));
    EXPECT_EQ(Row(12, 15, 66), std::string(52, ' '));
}

TEST_F(WindowDrawingTest, ClosingABoxOverTheBrowserMakesTheListWindowCurrentAgain) {
    FillPattern();
    WindowTable[window::kBrowser] = {};
    SetRect(3, {16, 7, 62, 17});
    WindowTable[window::kBrowser].background = 3;
    WindowTable[window::kBrowser].foreground = 0;
    WindowTable[window::kBrowser].noShadow = 1;
    OpenWindow(window::kBrowser);
    crt::Write("list line");
    crt::GotoXY(4, 3);
    // Taken with the list window open and its cursor moved, so the comparison after closing covers
    // the box as well as its shadow.
    const auto before = Video();

    WindowTable[window::kMessage] = {};
    SetRect(4, {25, 11, 55, 15});
    WindowTable[window::kMessage].background = 6;
    WindowTable[window::kMessage].foreground = 15;
    OpenWindow(window::kMessage);
    crt::Write(" notice");
    CloseWindow(window::kMessage);

    EXPECT_EQ(Video(), before) << Screen();
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 16);
    EXPECT_EQ(window.top, 7);
    EXPECT_EQ(window.right, 62);
    EXPECT_EQ(window.bottom, 17);
    // The list window's own colours, 0 on 3, not the 15 on 6 of the closed box.
    EXPECT_EQ(crt::TextAttr(), 0x30);
    EXPECT_EQ(crt::WhereX(), 4);
    EXPECT_EQ(crt::WhereY(), 3);
}

// The restored area is the window plus room for its shadow: two columns to the right if both fit,
// and one row below unless the window ends at row 25. A right edge of 78 extends to 80, but 79
// gains no column.
struct SaveRestoreCase {
    const char* name;
    std::uint8_t n;
    Rect window;
    Rect restored;
};

void PrintTo(const SaveRestoreCase& c, std::ostream* out) {
    *out << c.name;
}

class SaveRestoreTest : public WindowDrawingTest,
                        public ::testing::WithParamInterface<SaveRestoreCase> {};

// The saved area is scribbled over; closing gives back exactly the cells of the column rule.
TEST_P(SaveRestoreTest, ClosingWritesBackTheSavedCells) {
    const SaveRestoreCase& c = GetParam();
    FillPattern();
    const auto before = Video();
    WindowTable[c.n] = {};
    SetRect(c.n, c.window);
    // The area is saved without opening the window, so the test depends on the saved cells alone
    // and not on what opening draws.
    SaveArea(c.n);
    // The pattern holds only letters, so a '#' marks a cell that closing left alone.
    Fill({1, 1, 80, 25}, '#', 0x01);

    CloseWindow(c.n);

    for (int row = 1; row <= 25; ++row)
        for (int column = 1; column <= 80; ++column) {
            bool restored = c.restored.Contains(column, row);
            ASSERT_EQ(Char(column, row),
                      restored ? platform::virtual_pc::CharAt(before, column, row) : '#')
                << column << "," << row;
            ASSERT_EQ(Attr(column, row),
                      restored ? platform::virtual_pc::AttrAt(before, column, row) : 0x01)
                << column << "," << row;
        }
}

INSTANTIATE_TEST_SUITE_P(
    Areas, SaveRestoreTest,
    ::testing::Values(SaveRestoreCase{"DosScreen", 5, {1, 1, 78, 24}, {1, 1, 80, 25}},
                      SaveRestoreCase{"RightAt80", 3, {60, 3, 80, 6}, {60, 3, 80, 7}},
                      SaveRestoreCase{"RightAt79", 3, {60, 3, 79, 6}, {60, 3, 79, 7}},
                      SaveRestoreCase{"BottomAt25", 4, {10, 20, 20, 25}, {10, 20, 22, 25}},
                      SaveRestoreCase{"Shadowed", 4, {25, 11, 55, 15}, {25, 11, 57, 16}}),
    [](const auto& param) { return std::string(param.param.name); });

}  // namespace
