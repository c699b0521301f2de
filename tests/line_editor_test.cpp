// The line editor: keys, scrolling with its markers, insert and overwrite, and its flags.
#include "toolkit/line_editor.h"

#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

using platform::virtual_pc::RowBytes;

// One script event: a typed text, a key word, or a click of the left button.
struct Step {
    // Script looks at click first, then at a non-empty text, then at the key, so a step carries
    // one event only.
    std::string text;
    std::uint16_t key = 0;
    bool click = false;
};
Step T(std::string text) {
    return {std::move(text)};
}
Step K(std::uint16_t key) {
    return {{}, key};
}
Step Click() {
    return {{}, 0, true};
}

// The cases fill these fields by position. The four flags come in the order of the editor's
// options, and a swapped pair would still compile.
struct EditCase {
    const char* name;
    std::string initial;
    bool restoreOnCancel, requireText, upCancels, downAccepts;
    std::uint8_t maxLength;
    std::vector<Step> steps;
    std::string result;
    bool cancelled;
};
// The test framework finds this by argument lookup and names a failing case with it instead of
// dumping its bytes.
void PrintTo(const EditCase& c, std::ostream* out) {
    *out << c.name;
}

constexpr int kFieldRow = 13;   // row 2 of the prompt window at rows 12-14
constexpr int kFieldLeft = 15;  // the prompt window at columns 14-67
constexpr int kFieldRight = 66;

// The tests queue all input and snapshots first and only then call Edit, which runs the editor
// against that queue on the virtual machine.
class LineEditorTest : public MachineTest {
  protected:
    // The slot is reset, then placed, then opened, because the editor draws inside the prompt
    // window and takes its field's position from it. The expected columns and rows in the tests
    // all rest on these coordinates.
    void SetUp() override {
        MachineTest::SetUp();
        Start();
        ResetSlot(window::kPrompt);
        WindowSlot& w = WindowTable[window::kPrompt];
        PlaceSlot(w, 14, 12, 67, 14);
        OpenWindow(window::kPrompt);  // the cursor at column 1, row 2
    }
    // Nothing is handled here: the events only wait in the machine's queue until Edit runs. A text
    // goes in as a whole, so one step may stand for several key presses.
    void Script(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            if (s.click)
                vm.MousePress();
            else if (!s.text.empty())
                vm.Type(s.text);
            else
                vm.Key(s.key);
        }
    }
    // Runs the editor to its end; fails when it still waits after the script.
    std::string Edit(const std::string& initial, bool restoreOnCancel, bool requireText,
                     bool upCancels, bool downAccepts, std::uint8_t maxLength) {
        // Both variables live outside the lambda because the run can end without EditLine
        // returning. In that case ended stays false and the result stays empty, and the
        // expectation below tells this apart from an editor that returned an empty text.
        platform::DosFilePath result;
        bool ended = false;
        vm.Run([&] {
            result = EditLine(platform::DosFilePath(initial),
                              {.restoreOnCancel = restoreOnCancel,
                               .requireText = requireText,
                               .upCancels = upCancels,
                               .downAccepts = downAccepts},
                              maxLength, window::kPrompt);
            ended = true;
        });
        EXPECT_TRUE(ended) << "the editor still waits";
        return std::string(result.View());
    }
};

// The fixture comes from LineEditorTest, so each case starts with a newly opened prompt window and
// an empty script.
class EditKeysTest : public LineEditorTest, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditKeysTest, GivesTheResultAndCancelFlag) {
    const EditCase& c = GetParam();
    Script(c.steps);
    // The flag starts as the opposite of what is expected, so the case passes only if the editor
    // writes it, on accepting as well as on cancelling.
    CancelFlag = !c.cancelled;
    EXPECT_EQ(
        Edit(c.initial, c.restoreOnCancel, c.requireText, c.upCancels, c.downAccepts, c.maxLength),
        c.result);
    EXPECT_EQ(CancelFlag, c.cancelled);
    // A key that ended the editor too soon could still give the right text; the events left in the
    // queue give it away.
    EXPECT_EQ(vm.PendingEvents(), 0u) << "the editor ended before the script";
}

// These are whole steps, not key codes; inside this namespace the bare names mean the steps and
// the keys:: names the codes.
const auto kEnter = K(keys::kEnter);
const auto kEsc = K(keys::kEsc);
const auto kBackspace = K(keys::kBackspace);

// The numbers after the initial text are the four flags and the maximum length. Two cases start
// with seven characters and a limit of 5. Inserting: X is refused, three backspaces leave ABCD,
// and the next X fits, giving ABCDX. Overwriting fits a deletion followed by an insertion only if
// the text is then shorter than 5: X leaves BCDEFG, Y leaves CDEFG, Z leaves DEFG and goes in,
// giving ZDEFG. The names become parts of the test names, so they must be unique and hold no
// spaces or hyphens.
INSTANTIATE_TEST_SUITE_P(
    Keys, EditKeysTest,
    ::testing::Values(
        EditCase{"TrailingBackslashGoesAtTheStart",
                 "C:\\DOS\\",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {kEnter},
                 "C:\\DOS",
                 false},
        EditCase{"RootStays", "C:\\", 1, 0, 0, 0, 50, {kEnter}, "C:\\", false},
        EditCase{"FourCharactersAreStripped", "A:\\X\\", 1, 0, 0, 0, 50, {kEnter}, "A:\\X", false},
        EditCase{"TypedBackslashGoesAtTheEnd",
                 "C:\\",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {T("TMP\\"), kEnter},
                 "C:\\TMP",
                 false},
        EditCase{"TypedBackslashAfterAColonStays",
                 "A:",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {T("\\"), kEnter},
                 "A:\\",
                 false},
        EditCase{"EscRestoresTheInitialText",
                 "C:\\DOS\\",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {T("X"), kEsc},
                 "C:\\DOS\\",
                 true},
        EditCase{"EscWithoutRestoreGivesTheEditedText",
                 "C:\\DOS\\",
                 0,
                 0,
                 0,
                 0,
                 50,
                 {T("X"), kEsc},
                 "C:\\DOSX",
                 true},
        EditCase{"EnterOnAnEmptyText", "", 1, 0, 0, 0, 50, {kEnter}, "", false},
        EditCase{"RequiredTextKeepsEditing",
                 "",
                 1,
                 1,
                 0,
                 0,
                 50,
                 {kEnter, Click(), T("A"), kEnter},
                 "A",
                 false},
        EditCase{"InsertAtMaxLengthChangesNothing",
                 "ABCDE",
                 1,
                 0,
                 0,
                 0,
                 5,
                 {K(keys::kHome), T("X"), kEnter},
                 "ABCDE",
                 false},
        EditCase{"OverwriteAtMaxLengthReplacesButDoesNotAppend",
                 "ABCDE",
                 1,
                 0,
                 0,
                 0,
                 5,
                 {K(keys::kHome), K(keys::kIns), T("X"), K(keys::kEnd), T("Y"), kEnter},
                 "XBCDE",
                 false},
        EditCase{"LongerThanMaxLengthInsertsOnlyWhenShorter",
                 "ABCDEFG",
                 1,
                 0,
                 0,
                 0,
                 5,
                 {T("X"), kBackspace, kBackspace, kBackspace, T("X"), kEnter},
                 "ABCDX",
                 false},
        EditCase{"LongerThanMaxLengthOverwriteDeletes",
                 "ABCDEFG",
                 1,
                 0,
                 0,
                 0,
                 5,
                 {K(keys::kHome), K(keys::kIns), T("XYZ"), kEnter},
                 "ZDEFG",
                 false},
        EditCase{"KeysAtTheEdgesDoNothing",
                 "AB",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {K(keys::kHome), kBackspace, K(keys::kEnd), K(keys::kDel), K(keys::kRight), T("C"),
                  K(keys::kHome), K(keys::kLeft), T("D"), kEnter},
                 "DABC",
                 false},
        EditCase{"DelAndBackspaceInside",
                 "ABCD",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {K(keys::kLeft), K(keys::kLeft), K(keys::kDel), kBackspace, kEnter},
                 "AD",
                 false},
        EditCase{"InsToggledTwiceInserts",
                 "ABC",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {K(keys::kHome), K(keys::kIns), K(keys::kIns), T("X"), kEnter},
                 "XABC",
                 false},
        EditCase{"DownAccepts", "AB", 1, 0, 0, 1, 50, {K(keys::kDown)}, "AB", false},
        EditCase{"DownIsIgnoredWithoutTheFlag",
                 "AB",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {K(keys::kDown), T("C"), kEnter},
                 "ABC",
                 false},
        EditCase{"UpCancels", "AB", 1, 0, 1, 0, 50, {T("C"), K(keys::kUp)}, "AB", true},
        EditCase{
            "UpIsIgnoredWithoutTheFlag", "AB", 1, 0, 0, 0, 50, {K(keys::kUp), kEnter}, "AB", false},
        EditCase{"ClickAcceptsLikeEnter", "AB", 1, 0, 0, 0, 50, {T("C"), Click()}, "ABC", false},
        EditCase{"ControlAndOtherExtendedKeysAreIgnored",
                 "AB",
                 1,
                 0,
                 0,
                 0,
                 50,
                 {K(keys::kTab), K(keys::kF1), T("\x84"), kEnter},
                 "AB\x84",
                 false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(LineEditorTest, ShowsTheTextInTheFieldAndLeavesTheWindowAsItWas) {
    // Queued ahead of Enter, the snapshot catches the editor while it waits for its first key,
    // with the field drawn and nothing typed.
    vm.Snapshot();
    vm.Key(keys::kEnter);
    EXPECT_EQ(Edit("C:\\DOS\\", 1, 0, 0, 0, 50), "C:\\DOS");

    ASSERT_EQ(vm.snapshots.size(), 1u);
    const auto& shown = vm.snapshots[0];
    // The field has 52 columns, 15 to 66: a blank where the left marker would be, six characters
    // and 45 blanks. The trailing backslash is already gone from the display.
    EXPECT_EQ(RowBytes(shown.video, kFieldRow, kFieldLeft, kFieldRight),
              " C:\\DOS" + std::string(45, ' '));
    EXPECT_TRUE(platform::virtual_pc::AllAttr(shown.video, kFieldLeft, kFieldRow, kFieldRight,
                                              kFieldRow, 0x30));
    // The column right of the field still has the window's grey background, so the field's colour
    // has not spilled over.
    EXPECT_EQ(platform::virtual_pc::AttrAt(shown.video, kFieldRight + 1, kFieldRow) >> 4, 7);
    // The blank is in column 15 and the text in 16 to 21, which puts the cursor in 22.
    EXPECT_EQ(shown.cursorColumn, kFieldLeft + 7);  // after the S
    EXPECT_EQ(shown.cursorRow, kFieldRow);
    EXPECT_FALSE(shown.cursorHidden);

    // The field stays as drawn last; the window is current again with its colours.
    EXPECT_EQ(Row(kFieldRow, kFieldLeft, kFieldRight), " C:\\DOS" + std::string(45, ' '));
    // The editor has to give back the window, cursor position and colour that SetUp left, since
    // its caller goes on drawing with them.
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 14);
    EXPECT_EQ(window.top, 12);
    EXPECT_EQ(window.right, 67);
    EXPECT_EQ(window.bottom, 14);
    EXPECT_EQ(crt::WhereX(), 1);
    EXPECT_EQ(crt::WhereY(), 2);
    EXPECT_EQ(crt::TextAttr(), 0x70);
    EXPECT_TRUE(vm.CurrentScreen().cursorHidden);
    EXPECT_EQ(LastKey, keys::kCharEnter);
}

// The 60 characters exceed both the 50 visible columns and the maximum length. The text still
// comes back whole: the limit holds back typing but does not cut the initial text.
TEST_F(LineEditorTest, LongTextScrollsWithMarkersOnBothSides) {
    std::string text;
    for (int i = 0; i < 60; ++i) text += static_cast<char>('A' + i % 26);
    vm.Snapshot();
    vm.Key(keys::kHome);
    vm.Snapshot();
    vm.Key(keys::kEnter);
    EXPECT_EQ(Edit(text, 1, 0, 0, 0, 50), text);

    ASSERT_EQ(vm.snapshots.size(), 2u);
    // At the start: scroll 11, the left marker, characters 11-60, no right marker.
    const auto& atEnd = vm.snapshots[0];
    // One marker, the 50 characters from the 11th on and one blank fill the 52 columns. The blank
    // is the place for the cursor behind the last character.
    EXPECT_EQ(RowBytes(atEnd.video, kFieldRow, kFieldLeft, kFieldRight),
              "\x11" + text.substr(10) + " ");
    EXPECT_EQ(atEnd.cursorColumn, kFieldRight);
    // After Home: no left marker, characters 1-50, the right marker in the last column.
    const auto& atHome = vm.snapshots[1];
    EXPECT_EQ(RowBytes(atHome.video, kFieldRow, kFieldLeft, kFieldRight),
              " " + text.substr(0, 50) + "\x10");
    EXPECT_EQ(platform::virtual_pc::AttrAt(atHome.video, kFieldRight, kFieldRow), 0x30);
    EXPECT_EQ(atHome.cursorColumn, kFieldLeft + 1);
}

TEST_F(LineEditorTest, InsSwitchesTheCursorToABlockAndBack) {
    std::vector<std::pair<int, int>> shapes;
    auto record = [&](platform::virtual_pc::VirtualMachine& m) {
        shapes.emplace_back(m.pc().CursorStartLine(), m.pc().CursorEndLine());
    };
    vm.At(record);
    vm.Key(keys::kIns);
    vm.At(record);
    vm.Key(keys::kIns);
    vm.At(record);
    vm.Key(keys::kEnter);
    Edit("A", 1, 0, 0, 0, 50);
    EXPECT_EQ(shapes, (std::vector<std::pair<int, int>>{{6, 7}, {0, 7}, {6, 7}}));
}

TEST_F(LineEditorTest, FieldIsCutAtTheWindowsNextToLastColumn) {
    // A window narrower than the field: the visible width shrinks to fit.
    vm.Snapshot();
    vm.Key(keys::kEnter);
    // The window is the one from SetUp; it is the maximum length of 60 that asks for too much. At
    // 50 the field takes 52 columns, so by the same measure 60 would need 62 and run to column 76,
    // past the window's right edge at 67.
    EXPECT_EQ(Edit("ABCDEFGHIJKLMNOPQRSTUVWXYZ", 1, 0, 0, 0, 60), "ABCDEFGHIJKLMNOPQRSTUVWXYZ");
    // right - left - x - 2 = 50 visible columns, field columns 15-66.
    const auto& shown = vm.snapshots[0];
    // With left 14, right 67 and x 1 the width is 67 - 14 - 1 - 2 = 50. The leading blank, 26
    // letters and 25 blanks make up 52 columns.
    EXPECT_EQ(RowBytes(shown.video, kFieldRow, kFieldLeft, kFieldRight),
              " ABCDEFGHIJKLMNOPQRSTUVWXYZ" + std::string(25, ' '));
    EXPECT_EQ(platform::virtual_pc::AttrAt(shown.video, kFieldRight + 1, kFieldRow) >> 4, 7);
}

// The character before the backslash decides, not the length: "A\" loses it while the longer "C:\"
// keeps it. A backslash standing alone stays too, and of two at the end only one goes.
TEST(StripTrailingBackslashTest, RemovesOneBackslashUnlessAfterAColon) {
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\DOS\\", "C:\\DOS"}, {"C:\\", "C:\\"}, {"\\", "\\"},
        {"DOS\\\\", "DOS\\"},     {"A\\", "A"},     {"", ""},
        {"C:\\DOS", "C:\\DOS"}};
    for (auto [in, out] : cases) {
        // The function changes its argument in place, so each case needs its own copy.
        platform::DosPath text(in);
        StripTrailingBackslash(text);
        EXPECT_EQ(text.View(), out) << in;
    }
}

}  // namespace
