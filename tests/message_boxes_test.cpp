// Message and abort boxes, and the any-key prompt bar.
#include "toolkit/message_boxes.h"

#include <algorithm>
#include <string>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

using platform::virtual_pc::AttrAt;
using platform::virtual_pc::RowBytes;

// The high digit of an attribute is the background and the low digit the text colour, so tests
// that need only the box's brown shift right by 4 and compare with 6, which holds for cleared and
// written cells alike.
constexpr std::uint8_t kBoxBlank = 0x68;  // brown, cleared over the shadow's text colour
constexpr std::uint8_t kBoxText = 0x6F;   // white on brown
constexpr std::uint8_t kBar = 0x57;       // light grey on magenta

class MessageBoxTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
        // Neighbouring cells get different letters, so a box that restores its background one
        // column or row off fails the full-screen comparison. Cell (1,1) gets 'c', cell (2,1) 'd'.
        for (int row = 1; row <= 25; ++row)
            for (int column = 1; column <= 80; ++column)
                vm.pc().PutCell(column, row, static_cast<std::uint8_t>('a' + (column + row) % 26),
                                0x10);
    }
    // The browser's list window, current in its colours, as message boxes find it.
    void OpenListWindow() {
        ResetSlot(window::kBrowser);
        WindowSlot& w = WindowTable[window::kBrowser];
        PlaceSlot(w, 16, 7, 62, 17);
        w.background = 3;
        // With no shadow of its own, the list window leaves every shadow cell a test finds to the
        // box on top of it.
        w.noShadow = 1;
        OpenWindow(window::kBrowser);
    }
};

TEST_F(MessageBoxTest, MessageBoxShowsItsLineAndPromptAndGivesTheScreenBack) {
    OpenListWindow();
    const auto before = Video();
    // The snapshot is queued ahead of the key, so it catches the box while it waits. After Run the
    // box is gone and Video() shows only what was put back.
    vm.Snapshot();
    vm.Type("q");
    vm.Run([] { MessageBox("Laufwerk A: nicht bereit"_cp, window::kMessage); });

    ASSERT_EQ(vm.snapshots.size(), 1u);
    const auto& box = vm.snapshots[0].video;
    // One blank plus 24 characters fill columns 25 to 49. From column 50 on the row was only
    // cleared, which is why the attribute changes there.
    const std::string line = " Laufwerk A: nicht bereit";
    EXPECT_EQ(RowBytes(box, 12, 25, 55), line + std::string(31 - line.size(), ' '));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, 25, 12, 49, 12, kBoxText));
    EXPECT_EQ(AttrAt(box, 50, 12), kBoxBlank);
    // The 27-character prompt with a blank at each end makes 29 cells, columns 26 to 54, leaving
    // one box column free on both sides.
    EXPECT_EQ(RowBytes(box, 14, 26, 54), " Weiter mit beliebiger Taste ");
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, 26, 14, 54, 14, kBar));
    EXPECT_EQ(AttrAt(box, 25, 14), kBoxBlank);
    EXPECT_EQ(AttrAt(box, 55, 14), kBoxBlank);
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, 25, 11, 55, 11, kBoxBlank));
    // The shadow is two columns wide to the right of the box and one row deep beneath it, starting
    // a row below the top edge.
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, 56, 12, 57, 16, 0x08));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, 26, 16, 57, 16, 0x08));
    EXPECT_EQ(AttrAt(box, 58, 12) >> 4, 3);  // the list window

    EXPECT_EQ(Video(), before) << Screen();
    // Restoring the picture is not enough: the caller goes on writing, so the list window's bounds
    // and its colour, background 3 with black text, must be current again.
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 16);
    EXPECT_EQ(window.bottom, 17);
    EXPECT_EQ(crt::TextAttr(), 0x30);
    EXPECT_EQ(LastKey, 'q');
}

// left and right are the outer columns expected for the box, both included.
struct AbortCase {
    const char* name;
    std::string line1, line2;
    bool fatal;
    int left, right;
};
// Lets GoogleTest name the case in a failure message instead of dumping the struct's bytes.
void PrintTo(const AbortCase& c, std::ostream* out) {
    *out << c.name;
}

class AbortBoxTest : public MessageBoxTest, public ::testing::WithParamInterface<AbortCase> {};

TEST_P(AbortBoxTest, IsSizedToItsTextAndSetsCancelFlag) {
    const AbortCase& c = GetParam();
    // The DOS screen as found at start, for the fatal end.
    vm.pc().PutCell(1, 1, 'D', 0x07);
    PlaceSlot(WindowTable[window::kDosScreen], 1, 1, 78, 24);
    // The 'D' must be on screen before the save and overwritten after it. Then a 'D' at the end
    // can only have come from the saved area.
    SaveArea(window::kDosScreen);
    vm.pc().PutCell(1, 1, 'p', 0x10);
    OpenListWindow();
    const auto before = Video();
    vm.Snapshot();
    vm.Key(keys::kEnter);

    // Run gives an exit code only if the program ended inside the call; an ordinary return from
    // AbortBox gives nullopt.
    std::optional<int> exitCode =
        vm.Run([&] { AbortBox(CountedText<79>(c.line1), CountedText<79>(c.line2), c.fatal); });

    ASSERT_EQ(vm.snapshots.size(), 1u);
    const auto& box = vm.snapshots[0].video;
    for (int row = 12; row <= 17; ++row) {
        EXPECT_EQ(AttrAt(box, c.left, row) >> 4, 6) << row;
        EXPECT_EQ(AttrAt(box, c.right, row) >> 4, 6) << row;
        EXPECT_EQ(AttrAt(box, c.left - 1, row), AttrAt(before, c.left - 1, row)) << row;
    }
    EXPECT_EQ(AttrAt(box, c.left, 11), AttrAt(before, c.left, 11));
    EXPECT_EQ(AttrAt(box, c.left, 18), AttrAt(before, c.left, 18));
    // The range is one cell longer than the text to take in the leading blank, so an empty second
    // line still checks that one blank.
    EXPECT_EQ(RowBytes(box, 13, c.left, c.left + static_cast<int>(c.line1.size())), " " + c.line1);
    EXPECT_EQ(RowBytes(box, 14, c.left, c.left + static_cast<int>(c.line2.size())), " " + c.line2);
    std::string bar = std::string(" ") + (c.fatal ? "Abbruch" : "Weiter") + " mit beliebiger Taste";
    // The bar spans the box less one column per side. For columns 24 to 56 that is 31 cells, so
    // the 29 characters of the fatal prompt are padded by two.
    bar.resize(static_cast<std::size_t>(c.right - c.left - 1), ' ');
    EXPECT_EQ(RowBytes(box, 16, c.left + 1, c.right - 1), bar);
    EXPECT_TRUE(platform::virtual_pc::AllAttr(box, c.left + 1, 16, c.right - 1, 16, kBar));
    EXPECT_EQ(AttrAt(box, c.right, 16), kBoxBlank);
    EXPECT_TRUE(CancelFlag);

    if (c.fatal) {
        // A fatal box ends the program with code 21 after bringing the DOS screen back, so the
        // list window is not expected to return.
        EXPECT_EQ(exitCode, 21);
        EXPECT_NE(std::find(vm.terminalLog.begin(), vm.terminalLog.end(), "dos-screen"),
                  vm.terminalLog.end());
        EXPECT_EQ(Char(1, 1), 'D');
    } else {
        EXPECT_EQ(exitCode, std::nullopt);
        EXPECT_EQ(Video(), before);
        EXPECT_TRUE(vm.terminalLog.empty());
    }
}

// Short texts leave the width to the prompt, and "Abbruch" is a letter longer than "Weiter", hence
// 33 columns instead of 31. A 24-character line still fits in that; 72 characters widen the box to
// 75. Each box is centred on column 40.
INSTANTIATE_TEST_SUITE_P(
    Boxes, AbortBoxTest,
    ::testing::Values(AbortCase{"ShortLines", "Fehler", "beim Start", false, 25, 55},
                      AbortCase{"ShortLinesFatal", "Fehler", "beim Start", true, 24, 56},
                      AbortCase{"FirstLineOf24Fatal", "Laufwerk C: nicht bereit", "", true, 24, 56},
                      AbortCase{"FirstLineOf72", std::string(72, 'L'), "zweite Zeile", false, 3,
                                77}),
    [](const auto& param) { return std::string(param.param.name); });

// A line longer than the 75 columns a box holds wraps inside the widest box, columns 2 to 78,
// instead of pushing the box and the area it saves off the screen.
TEST_F(MessageBoxTest, AnAbortLineTooLongWrapsInsideTheWidestBox) {
    OpenListWindow();
    const auto before = Video();
    vm.Snapshot();
    vm.Key(keys::kEnter);
    const std::string line(79, 'L');
    vm.Run([&] { AbortBox(CountedText<79>(line), CountedText<79>("zwei"), false); });
    ASSERT_EQ(vm.snapshots.size(), 1u);
    const auto& box = vm.snapshots[0].video;
    for (int row = 12; row <= 17; ++row) {
        EXPECT_EQ(AttrAt(box, 2, row) >> 4, 6) << row;
        EXPECT_EQ(AttrAt(box, 78, row) >> 4, 6) << row;
        EXPECT_EQ(AttrAt(box, 1, row), AttrAt(before, 1, row)) << row;
    }
    // Columns 2 to 78 hold 77 cells: the blank and 76 of the 79 letters. The other three wrap and
    // are not checked here.
    EXPECT_EQ(RowBytes(box, 13, 2, 78), " " + line.substr(0, 76));
    EXPECT_EQ(vm.pc().OutsideTouches(), 0u);
    EXPECT_EQ(Video(), before);
}

TEST_F(MessageBoxTest, PromptInAOneRowWindowAtTheBottomUsesRowOne) {
    ResetSlot(window::kPrompt);
    WindowSlot& w = WindowTable[window::kPrompt];
    PlaceSlot(w, 1, 25, 80, 25);
    w.noShadow = 1;
    OpenWindow(window::kPrompt);
    vm.Snapshot();
    // A mouse press ends the wait as a key does, and LastKey then reads 1.
    vm.MousePress();
    vm.Run([] { AnyKeyPrompt("Weiter"_cp, window::kPrompt); });

    const auto& shown = vm.snapshots.at(0).video;
    std::string bar = " Weiter mit beliebiger Taste";
    bar.resize(78, ' ');
    EXPECT_EQ(RowBytes(shown, 25, 2, 79), bar);
    // The bar's colours differ with the window: 0xF1 here on background 7, but 0x57 in the brown
    // boxes.
    EXPECT_TRUE(platform::virtual_pc::AllAttr(shown, 2, 25, 79, 25, 0xF1));
    EXPECT_EQ(AttrAt(shown, 1, 25) >> 4, 7);
    EXPECT_EQ(AttrAt(shown, 80, 25) >> 4, 7);
    EXPECT_EQ(RowBytes(shown, 24, 1, 80), RowBytes(Video(), 24, 1, 80));  // nothing scrolled
    EXPECT_EQ(LastKey, 1);
    EXPECT_EQ(crt::TextAttr(), 0x70);
}

TEST_F(MessageBoxTest, PromptInATwoRowWindowWithTheCursorOnRowOneUsesRowTwo) {
    ResetSlot(window::kPrompt);
    WindowSlot& w = WindowTable[window::kPrompt];
    PlaceSlot(w, 20, 10, 60, 11);
    OpenWindow(window::kPrompt);
    // GotoXY counts from the window's corner, so this is screen row 10 and the prompt belongs on
    // row 11.
    crt::GotoXY(1, 1);
    vm.Type("x");
    vm.Run([] { AnyKeyPrompt("Weiter"_cp, window::kPrompt); });
    // Read after the prompt has returned: AnyKeyPrompt leaves its bar standing, and clearing it is
    // up to the caller.
    EXPECT_EQ(Row(11, 21, 48), " Weiter mit beliebiger Taste");
    EXPECT_EQ(Row(10, 21, 48), std::string(28, ' '));
}

TEST_F(MessageBoxTest, PromptConsumesAnExtendedKeyWhole) {
    OpenListWindow();
    vm.Key(keys::kF1);
    vm.Type("a");
    std::uint8_t next = 0;
    vm.Run([&] {
        AnyKeyPrompt("Weiter"_cp, window::kBrowser);
        // F1 arrives as a zero followed by its scan code. Were only the zero taken, this read
        // would return the scan code instead of 'a'.
        next = crt::ReadKey();
    });
    EXPECT_EQ(LastKey, keys::kScanF1);
    EXPECT_EQ(next, 'a');
}

}  // namespace
