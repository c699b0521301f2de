// The menu run: keys, hot letters and hot keys, check boxes and radio buttons, the codes that
// end a run, the mouse with its dead zone, and the drawing.
#include "menu/menu_run.h"

#include <functional>
#include <string>
#include <vector>

#include "platform/keys.h"
#include "platform/text_screen.h"
#include "support/machine_test.h"
#include "toolkit/shared_state.h"
#include "toolkit/window_slots.h"

namespace {

using platform::virtual_pc::AttrAt;
using platform::virtual_pc::RowBytes;
using platform::virtual_pc::VirtualMachine;

// One script event.
struct Step {
    // The kinds joined by "And" bring two inputs to one wait of the menu, so a case can show which
    // of them wins or that both apply. The others bring one input, or with Wait just let time
    // pass.
    enum class Kind {
        Key,
        Type,
        MouseAt,
        Press,
        KeyAndMouseAt,
        PressAndMouseAt,
        PressOn,
        PressOnAndMouseAt,
        Wheel,
        Wait
    } kind;
    std::uint16_t key = 0;
    std::string text;
    // Mouse coordinates, not screen cells: the pointer rests at 316, 96 and a step counts as a
    // push by its distance from there. The cell of a press goes in column and row.
    std::uint16_t x = 0, y = 0;
    // Handed to MousePress as a count for a single event: 2 means two presses that the menu finds
    // together, which is not the same as two Press steps one after the other.
    int presses = 1;
    int column = 0, row = 0;  // the screen cell of a press; notches or hundredths otherwise
};
// The helpers fill Step by position, so the order of its fields matters here: a field inserted or
// moved in the struct shifts the values in each of them.
Step K(std::uint16_t key) {
    return {Step::Kind::Key, key, {}, 0, 0, 1};
}
Step T(std::string text) {
    return {Step::Kind::Type, 0, std::move(text), 0, 0, 1};
}
// The position is absolute, but the run puts the pointer back to the centre before each wait. Two
// equal steps, such as 150 and 150 again, are therefore two pushes and move the bar by two items.
Step MouseAt(std::uint16_t x, std::uint16_t y) {
    return {Step::Kind::MouseAt, 0, {}, x, y, 1};
}
// This press names no cell, so it acts on the item under the bar wherever that is: Down and then
// Press() chooses item 2.
Step Press(int presses = 1) {
    return {Step::Kind::Press, 0, {}, 0, 0, presses};
}
Step KeyAndMouseAt(std::uint16_t key, std::uint16_t x, std::uint16_t y) {
    return {Step::Kind::KeyAndMouseAt, key, {}, x, y, 1};
}
// The press and the move count as one poll. In the vertical menu a press with a push to y 150
// moves the bar from item 1 to item 2 and chooses item 2.
Step PressAndMouseAt(std::uint16_t x, std::uint16_t y) {
    return {Step::Kind::PressAndMouseAt, 0, {}, x, y, 1};
}

// A press on a screen cell, as a terminal reports it.
Step PressOn(int column, int row) {
    return {Step::Kind::PressOn, 0, {}, 0, 0, 1, column, row};
}
Step PressOnAndMouseAt(int column, int row, std::uint16_t x, std::uint16_t y) {
    return {Step::Kind::PressOnAndMouseAt, 0, {}, x, y, 1, column, row};
}
// Positive notches turn the wheel towards the user, which moves the bar down or right; negative
// ones move it up or left. The count travels in the column field, as the hundredths of Wait do.
Step Wheel(int notches) {
    return {Step::Kind::Wheel, 0, {}, 0, 0, 1, notches, 0};
}
Step Wait(int hundredths) {
    return {Step::Kind::Wait, 0, {}, 0, 0, 1, hundredths, 0};
}

const Step kEnter = K(keys::kEnter);
const Step kEsc = K(keys::kEsc);
const Step kDown = K(keys::kDown);
const Step kUp = K(keys::kUp);
const Step kSpace = K(keys::kSpace);

// Where the run parks the pointer before each wait. The cases below mark out the dead zone around
// it: left and right begin 51 away, at x 265 and 367, up and down 16 away, at y 80 and 112.
constexpr std::uint16_t kCentreX = 316;
constexpr std::uint16_t kCentreY = 96;

// Items and hot positions count from 1, as does the character within the text: hotPos 2 in
// "Abbrechen" is its b, and hotPos 5 in "[ ] Anton" is the A behind the mark.
void SetItem(WindowSlot& w, int i, std::string_view text, std::uint8_t hotPos) {
    w.items[i] = CountedText<55>(text);
    w.hotPos[i] = hotPos;
}

// Every menu here runs in the list's window.
constexpr std::uint8_t kMenuWindow = window::kBrowser;

// Columns 20-50, rows 5-15: five items, all hot on their first letter.
void VerticalMenu(WindowSlot& w) {
    // Row 5 is the top row of the window, and item i stands on row 5 + i. Rows 11 to 14 stay free,
    // which leaves room for the gaps some tests add and for presses below the last line.
    PlaceSlot(w, 20, 5, 50, 15);
    w.noShadow = 1;
    w.drawFrame = 1;
    w.itemCount = 5;
    SetItem(w, 1, "Anton", 1);
    SetItem(w, 2, "Berta", 1);
    SetItem(w, 3, "Caesar", 1);
    SetItem(w, 4, "dora", 1);      // a small hot letter
    SetItem(w, 5, "\x8Erger", 1);  // Ärger
}

// In one row: three items.
void HorizontalMenu(WindowSlot& w) {
    // Each item takes its text and a blank on either side, and three free columns follow.
    // "Ausführen" has 9 letters, so its bar covers columns 15-25 and the next item begins at 29;
    // the third begins at 46.
    PlaceSlot(w, 14, 14, 67, 15);
    w.noShadow = 1;
    w.drawFrame = 1;
    w.horizontal = 1;
    w.itemCount = 3;
    SetItem(w, 1, "Ausf\x81hren", 1);
    SetItem(w, 2, "Parameter...", 1);
    // The hot letter is the second one because the A already belongs to the first item. When two
    // items share a hot letter the later one is chosen, so an A here would take the key away from
    // "Ausführen".
    SetItem(w, 3, "Abbrechen", 2);
}

// Items 1-2 check boxes, items 3-5 one radio group, laid out as "[m] text".
void MarkedMenu(WindowSlot& w) {
    // The vertical menu supplies the window and the item count; the five texts are then replaced.
    // The hot position moves to 5 because the mark and its blank take the first four characters.
    VerticalMenu(w);
    SetItem(w, 1, "[ ] Anton", 5);
    SetItem(w, 2, "[ ] Berta", 5);
    SetItem(w, 3, "( ) Caesar", 5);
    SetItem(w, 4, "( ) Dora", 5);
    SetItem(w, 5, "( ) Emil", 5);
    // These are counts, not item numbers. The check boxes come first and the radio group follows
    // directly: 2 and 3 make items 1-2 check boxes and items 3-5 the group.
    w.checkCount = 2;
    w.radioCount = 3;
    // The group starts with Caesar on, so the expected marks of the cases hold a 1 in third place
    // until another radio item is chosen.
    w.marked[3] = 1;
}

// One row of the tables: how to fill the slot, what to feed the menu, and the state the run must
// leave. lastChoice is mostly the item the run started on, not the one chosen: Down and Enter from
// item 1 leave choice 2 and lastChoice 1.
struct MenuCase {
    const char* name;
    std::function<void(WindowSlot&)> setUp;
    std::vector<Step> steps;
    std::uint8_t choice, lastChoice, hotKeyHit, lastKey;
    std::vector<std::uint8_t> marked = {};  // items 1.. when checked
};
// GoogleTest finds this overload through the namespace of its argument, so it must stay beside
// MenuCase. Failures then print the name of the case instead of the raw bytes of the struct.
void PrintTo(const MenuCase& c, std::ostream* out) {
    *out << c.name;
}

// A test fills the slot, queues input with Script, and then calls Run, which plays the queue
// against the real menu loop. What is to happen at a given moment of the run has to be queued
// before Run is called.
class MenuRunTest : public MachineTest {
  protected:
    void SetUp() override {
        MachineTest::SetUp();
        Start();
        // The slot lies in a table that outlives a single test, and the menu builders set just the
        // fields they need. The reset keeps marks, gaps, hot keys or scroll flags of an earlier
        // test out of this one.
        ResetSlot(kMenuWindow);
    }
    // Appends to the machine's queue and plays nothing yet. Tests may call it several times and
    // put vm.Snapshot() or vm.At() between the calls; the order of the calls is the order in which
    // the menu meets the events.
    void Script(const std::vector<Step>& steps) {
        for (const Step& s : steps) {
            switch (s.kind) {
                case Step::Kind::Key:
                    vm.Key(s.key);
                    break;
                case Step::Kind::Type:
                    vm.Type(s.text);
                    break;
                case Step::Kind::MouseAt:
                    vm.MouseAt(s.x, s.y);
                    break;
                case Step::Kind::Press:
                    vm.MousePress(s.presses);
                    break;
                case Step::Kind::KeyAndMouseAt:
                    vm.KeyAndMouseAt(s.key, s.x, s.y);
                    break;
                case Step::Kind::PressAndMouseAt:
                    // The press is made by a callback that runs just before the move that follows
                    // it in the queue, without a wait of the menu in between. That is what makes
                    // the two arrive together; a plain MousePress would be an event of its own.
                    vm.At([](VirtualMachine& m) { PressLeftAtThePointer(m.machine().mouse); });
                    vm.MouseAt(s.x, s.y);
                    break;
                case Step::Kind::PressOn:
                    vm.MousePressOnCell(s.column, s.row);
                    break;
                case Step::Kind::PressOnAndMouseAt:
                    // The cell is copied into the callback because it runs later, inside Run. By
                    // then the list of steps may be gone, as when a test passes a braced list
                    // straight to Script.
                    vm.At([c = s.column, r = s.row](VirtualMachine& m) {
                        m.machine().mouse.PressLeftOnCell(c, r);
                    });
                    vm.MouseAt(s.x, s.y);
                    break;
                case Step::Kind::Wheel:
                    vm.MouseWheel(s.column);
                    break;
                case Step::Kind::Wait:
                    vm.TickHundredths(s.column);
                    break;
            }
        }
    }
    // Runs the menu to its end; fails when it still waits after the script.
    void Run() {
        // vm.Run also comes back when the queue is empty and the menu still waits. The flag is set
        // just after RunMenu returns, so it tells a finished menu from one that ran out of input.
        bool ended = false;
        vm.Run([&] {
            RunMenu(kMenuWindow);
            ended = true;
        });
        EXPECT_TRUE(ended) << "the menu still waits\n" << Screen();
        // The opposite error: the menu returned too early and left steps unread. Without this
        // check a case could pass on the right choice although the steps after it had not been
        // played.
        EXPECT_EQ(vm.PendingEvents(), 0u) << "the menu ended before the script";
    }
};

// The tables Keys, Mouse and Pointing all feed this one class, so their rows are run and checked
// by the same test body.
class MenuCaseTest : public MenuRunTest, public ::testing::WithParamInterface<MenuCase> {};

TEST_P(MenuCaseTest, EndsWithItsChoiceAndState) {
    const MenuCase& c = GetParam();
    WindowSlot& w = WindowTable[kMenuWindow];
    c.setUp(w);
    Script(c.steps);
    // A value that no case expects. The rows expect 0, 1 or 2, so a 0 after the run proves that
    // the run cleared the field and did not merely leave it alone.
    w.hotKeyHit = 9;
    Run();
    EXPECT_EQ(w.choice, c.choice);
    EXPECT_EQ(w.lastChoice, c.lastChoice);
    EXPECT_EQ(w.hotKeyHit, c.hotKeyHit);
    EXPECT_EQ(LastKey, c.lastKey);
    // The list counts from 0 and the items from 1, hence the shift. Marks are compared as on or
    // off, not by value, and an empty list checks none.
    for (std::size_t i = 0; i < c.marked.size(); ++i)
        EXPECT_EQ(w.marked[i + 1] != 0, c.marked[i] != 0) << "item " << i + 1;
}

using Change = std::function<void(WindowSlot&)>;

// A menu: the base, then the changes in order.
Change With(void (*base)(WindowSlot&), std::vector<Change> changes = {}) {
    // The base and the changes are copied into the function, because it is called when the case
    // runs, long after the table was built. The changes come last so that they override the base:
    // Item(3, "Bruno", 1) replaces "Caesar".
    return [base, changes](WindowSlot& w) {
        base(w);
        for (const Change& change : changes) change(w);
    };
}
// Takes a pointer to a member, so one helper serves the single byte fields of the slot. Array
// fields such as items and hotKeys need functions of their own, as below.
Change Set(std::uint8_t WindowSlot::*field, std::uint8_t value) {
    return [field, value](WindowSlot& w) { w.*field = value; };
}
// lastChoice is read at the start of a run as the item to highlight first: with StartAt(3), Enter
// alone chooses item 3.
Change StartAt(std::uint8_t item) {
    return Set(&WindowSlot::lastChoice, item);
}
// Says that the list goes on above the window. Up on the first item then ends the run with
// kBeforeFirst, and PgUp ends it with kPageUp, so the caller can scroll; without the flag neither
// key ends the run.
const Change kMoreAbove = Set(&WindowSlot::moreAbove, 1);
const Change kMoreBelow = Set(&WindowSlot::moreBelow, 1);
// Typed characters now end the run with kCharacterTyped, whether or not they are hot letters.
// Space, Enter and Esc keep their usual effect.
const Change kLetterExit = Set(&WindowSlot::letterExit, 1);
// The limit is the last item on which hot keys work. With the bar on item 2, F1 ends the run at
// limit 2 but is ignored at limit 1. hotKeyHit gives the place in the list, counted from 1: F1 as
// the second code gives 2.
Change HotKeys(std::vector<std::uint8_t> scanCodes, std::uint8_t limit) {
    return [scanCodes, limit](WindowSlot& w) {
        w.hotKeyCount = static_cast<std::uint8_t>(scanCodes.size());
        for (std::size_t k = 0; k < scanCodes.size(); ++k) w.hotKeys[k + 1] = scanCodes[k];
        w.hotKeyLimit = limit;
    };
}
// Only the view is copied, not its characters, and the function runs much later. The text must
// outlive the table, so pass string literals.
Change Item(int i, std::string_view text, std::uint8_t hotPos) {
    return [=](WindowSlot& w) { SetItem(w, i, text, hotPos); };
}

const auto kPgUp = K(keys::kPgUp);
const auto kPgDn = K(keys::kPgDn);
const auto kLeft = K(keys::kLeft);
const auto kRight = K(keys::kRight);

// The codes the rows below expect, by their names: the choices a run leaves, and LastKey.
using menu_choice::kBeforeFirst;
using menu_choice::kCharacterTyped;
using menu_choice::kPageDown;
using menu_choice::kPageUp;
using menu_choice::kPastLast;
// LastKey holds the character for keys that type one, with letters as capitals, and the scan code
// for arrows, page and function keys. A push or press that ends the run leaves kMouseEventKey
// instead.
constexpr std::uint8_t kCr = keys::kCharEnter;
constexpr std::uint8_t kEscByte = keys::kCharEsc;

// clang-format off
INSTANTIATE_TEST_SUITE_P(Keys, MenuCaseTest, ::testing::Values(
    //       name                                     menu                                          steps                                      choice last hit LastKey marks
    MenuCase{"EnterChoosesTheStartItem",              With(VerticalMenu, {StartAt(3)}),             {kEnter},                                  3,   3, 0, kCr},
    MenuCase{"DownThenEnter",                         With(VerticalMenu),                           {kDown, kEnter},                           2,   1, 0, kCr},
    MenuCase{"DownStopsAtTheLastItem",                With(VerticalMenu, {StartAt(5)}),             {kDown, kEnter},                           5,   5, 0, kCr},
    MenuCase{"DownPastTheLastItemWithMoreBelow",      With(VerticalMenu, {StartAt(5), kMoreBelow}), {kDown},                                   kPastLast, 5, 0, keys::kScanDown},
    MenuCase{"UpStopsAtTheFirstItem",                 With(VerticalMenu),                           {kUp, kEnter},                             1,   1, 0, kCr},
    MenuCase{"UpBeforeTheFirstItemWithMoreAbove",     With(VerticalMenu, {kMoreAbove}),             {kUp},                                     kBeforeFirst, 1, 0, keys::kScanUp},
    MenuCase{"PageKeysWithoutMoreFlagsDoNothing",     With(VerticalMenu, {StartAt(2)}),             {kPgDn, kPgUp, kEsc},                      0,   2, 0, kEscByte},
    MenuCase{"PgDnWithMoreBelow",                     With(VerticalMenu, {StartAt(2), kMoreBelow}), {kPgDn},                                   kPageDown, 2, 0, keys::kScanPgDn},
    MenuCase{"PgUpWithMoreAbove",                     With(VerticalMenu, {StartAt(4), kMoreAbove}), {kPgUp},                                   kPageUp, 4, 0, keys::kScanPgUp},
    MenuCase{"SmallKeyMatchesACapitalHotLetter",      With(VerticalMenu),                           {T("c")},                                  3,   1, 0, 'C'},
    MenuCase{"CapitalKeyMatchesASmallHotLetter",      With(VerticalMenu),                           {T("D")},                                  4,   1, 0, 'D'},
    MenuCase{"TypedUmlautMatchesItsCapital",          With(VerticalMenu),                           {T("\x84")},                               5,   1, 0, 0x8E},
    MenuCase{"SharedHotLetterChoosesTheLaterItem",    With(VerticalMenu, {Item(3, "Bruno", 1)}),    {T("b")},                                  3,   1, 0, 'B'},
    MenuCase{"EscCancels",                            With(VerticalMenu),                           {kDown, kEsc},                             0,   1, 0, kEscByte},
    MenuCase{"OtherKeysChangeNothing",                With(VerticalMenu),                           {K(keys::kTab), K(keys::kBackspace), T("x"),
                                                                                                     K(keys::FunctionKey(5)), kSpace, kEnter}, 1,   1, 0, kCr},
    MenuCase{"LetterExitOnADigit",                    With(VerticalMenu, {kLetterExit, StartAt(2)}), {T("5")},                                 kCharacterTyped, 2, 0, '5'},
    MenuCase{"LetterExitOnAHotLetterTakesItsItem",    With(VerticalMenu, {kLetterExit}),            {T("c")},                                  kCharacterTyped, 3, 0, 'C'},
    MenuCase{"LetterExitKeepsSpaceAndEnter",          With(VerticalMenu, {kLetterExit}),            {kDown, kSpace, kEnter},                   2,   1, 0, kCr},
    MenuCase{"LetterExitKeepsEsc",                    With(VerticalMenu, {kLetterExit}),            {kEsc},                                    0,   1, 0, kEscByte},
    MenuCase{"HotKeyWithinItsLimitEnds",              With(VerticalMenu, {HotKeys({keys::kScanF10, keys::kScanF1}, 2), StartAt(2)}),
                                                                                                    {K(keys::kF1)},                            2,   2, 2, keys::kScanF1},
    MenuCase{"HotKeyBeyondItsLimitDoesNothing",       With(VerticalMenu, {HotKeys({keys::kScanF1}, 1), StartAt(2)}),
                                                                                                    {K(keys::kF1), kEsc},                      0,   2, 0, kEscByte},
    MenuCase{"HotKeyThatIsAnArrowAlsoMoves",          With(VerticalMenu, {HotKeys({keys::kScanDown}, 5)}),
                                                                                                    {kDown},                                   2,   1, 1, keys::kScanDown},
    MenuCase{"HotKeyThatIsAPageKeyAlsoGivesItsCode",  With(VerticalMenu, {HotKeys({keys::kScanPgDn}, 5), kMoreBelow}),
                                                                                                    {kPgDn},                                   kPageDown, 1, 1, keys::kScanPgDn},
    MenuCase{"EnterOnACheckBoxFlipsItAndGoesOn",      With(MarkedMenu),                             {kEnter, kEsc},                            0,   1, 0, kEscByte, {1, 0, 1, 0, 0}},
    MenuCase{"CheckBoxFlipsBack",                     With(MarkedMenu),                             {kEnter, kEnter, kEsc},                    0,   1, 0, kEscByte, {0, 0, 1, 0, 0}},
    MenuCase{"SpaceAndHotLetterFlipCheckBoxes",       With(MarkedMenu),                             {kSpace, T("b"), kEsc},                    0,   1, 0, kEscByte, {1, 1, 1, 0, 0}},
    MenuCase{"RadioItemTurnsTheOthersOff",            With(MarkedMenu, {StartAt(4)}),               {kEnter, kEsc},                            0,   4, 0, kEscByte, {0, 0, 0, 1, 0}},
    MenuCase{"RadioItemChosenAgainStaysOn",           With(MarkedMenu, {StartAt(3)}),               {kEnter, kSpace, kEsc},                    0,   3, 0, kEscByte, {0, 0, 1, 0, 0}},
    MenuCase{"HorizontalRightStopsAtTheLastLeftGoesBack", With(HorizontalMenu),                     {kRight, kRight, kRight, kLeft, kEnter},   2,   1, 0, kCr},
    MenuCase{"HorizontalLeftStopsAtTheFirst",         With(HorizontalMenu),                         {kLeft, kEnter},                           1,   1, 0, kCr},
    MenuCase{"HorizontalIgnoresUpDownAndPages",       With(HorizontalMenu, {kMoreAbove, kMoreBelow}), {kUp, kDown, kPgUp, kPgDn, kEnter},      1,   1, 0, kCr},
    MenuCase{"HorizontalHotLetter",                   With(HorizontalMenu),                         {T("b")},                                  3,   1, 0, 'B'}),
    [](const auto& param) { return std::string(param.param.name); });

// The rows in pairs pin the edges of the dead zone: y 112 moves down, 111 does nothing. Where a
// key comes with a push, both count: Enter with a push down chooses item 2, Up with a push down
// stays put, and Down with a push down moves once. The letter m becomes M, 4Dh, which is also the
// scan code of the right arrow; the row expects item 1, so the two must be kept apart.
INSTANTIATE_TEST_SUITE_P(Mouse, MenuCaseTest, ::testing::Values(
    //       name                                       menu                                          steps                                          choice last hit LastKey marks
    MenuCase{"Y112IsDown",                              With(VerticalMenu),                           {MouseAt(kCentreX, 112), kEnter},              2,   1, 0, kCr},
    MenuCase{"Y111IsNoEvent",                           With(VerticalMenu),                           {MouseAt(kCentreX, 111), kEnter},              1,   1, 0, kCr},
    MenuCase{"Y80IsUp",                                 With(VerticalMenu, {StartAt(3)}),             {MouseAt(kCentreX, 80), kEnter},               2,   3, 0, kCr},
    MenuCase{"Y81IsNoEvent",                            With(VerticalMenu, {StartAt(3)}),             {MouseAt(kCentreX, 81), kEnter},               3,   3, 0, kCr},
    MenuCase{"SidewaysDoesNothingInAVerticalMenu",      With(VerticalMenu),                           {MouseAt(400, kCentreY), MouseAt(200, kCentreY), kEnter},
                                                                                                                                                     1,   1, 0, kCr},
    MenuCase{"DiagonalActsThroughItsUpOrDownPart",      With(VerticalMenu),                           {MouseAt(400, 150), kEnter},                   2,   1, 0, kCr},
    MenuCase{"EachPushStepsOneItem",                    With(VerticalMenu),                           {MouseAt(kCentreX, 150), MouseAt(kCentreX, 150), kEnter},
                                                                                                                                                     3,   1, 0, kCr},
    MenuCase{"DownPushPastTheLastItemWithMoreBelow",    With(VerticalMenu, {StartAt(5), kMoreBelow}), {MouseAt(kCentreX, 150)},                      kPastLast, 5, 0, kMouseEventKey},
    MenuCase{"UpPushBeforeTheFirstItemWithMoreAbove",   With(VerticalMenu, {kMoreAbove}),             {MouseAt(kCentreX, 10)},                       kBeforeFirst, 1, 0, kMouseEventKey},
    MenuCase{"PressChoosesTheHighlightedItem",          With(VerticalMenu),                           {kDown, Press()},                              2,   1, 0, kMouseEventKey},
    MenuCase{"PressOnACheckBoxFlipsIt",                 With(MarkedMenu),                             {Press(), kEsc},                               0,   1, 0, kEscByte, {1, 0, 1, 0, 0}},
    MenuCase{"TwoPressesInOnePollChooseNothing",        With(VerticalMenu),                           {Press(2), kDown, kEnter},                     2,   1, 0, kCr},
    MenuCase{"PressAndPushTogetherChooseTheItemMovedTo", With(VerticalMenu),                          {PressAndMouseAt(kCentreX, 150)},              2,   1, 0, kMouseEventKey},
    MenuCase{"KeyAndPushTogetherBothApply",             With(VerticalMenu),                           {KeyAndMouseAt(keys::kEnter, kCentreX, 150)},  2,   1, 0, kCr},
    MenuCase{"ArrowAndOppositePushCancelOut",           With(VerticalMenu, {StartAt(3)}),             {KeyAndMouseAt(keys::kUp, kCentreX, 150), kEnter},
                                                                                                                                                     3,   3, 0, kCr},
    MenuCase{"ArrowAndPushTheSameWayStepOnce",          With(VerticalMenu),                           {KeyAndMouseAt(keys::kDown, kCentreX, 150), kEnter},
                                                                                                                                                     2,   1, 0, kCr},
    MenuCase{"EscWithAPushStillCancels",                With(VerticalMenu),                           {KeyAndMouseAt(keys::kEsc, kCentreX, 150)},    0,   1, 0, kEscByte},
    MenuCase{"LetterWithAPushKeepsTheCodeAndItsItem",   With(VerticalMenu, {kLetterExit}),            {KeyAndMouseAt(keys::CharacterKey('c'), kCentreX, 10)},
                                                                                                                                                     kCharacterTyped, 3, 0, 'C'},
    MenuCase{"LetterWithTheValueOfAnArrowIsNoArrow",    With(HorizontalMenu),                         {KeyAndMouseAt(keys::CharacterKey('m'), kCentreX, 10), kEnter},
                                                                                                                                                     1,   1, 0, kCr},
    MenuCase{"PushNeverReachesTheHotKeys",              With(VerticalMenu, {HotKeys({kMouseEventKey}, 5)}),      {MouseAt(kCentreX, 150), kEnter},              2,   1, 0, kCr},
    MenuCase{"X367IsRight",                             With(HorizontalMenu),                         {MouseAt(367, kCentreY), kEnter},              2,   1, 0, kCr},
    MenuCase{"X366IsNoEvent",                           With(HorizontalMenu),                         {MouseAt(366, kCentreY), kEnter},              1,   1, 0, kCr},
    MenuCase{"X265IsLeft",                              With(HorizontalMenu, {StartAt(2)}),           {MouseAt(265, kCentreY), kEnter},              1,   2, 0, kCr},
    MenuCase{"X266IsNoEvent",                           With(HorizontalMenu, {StartAt(2)}),           {MouseAt(266, kCentreY), kEnter},              2,   2, 0, kCr},
    MenuCase{"RightPushStopsAtTheLastItem",             With(HorizontalMenu, {StartAt(3)}),           {MouseAt(500, kCentreY), kEnter},              3,   3, 0, kCr},
    MenuCase{"UpAndDownPushesDoNothingWhenHorizontal",  With(HorizontalMenu, {kMoreAbove, kMoreBelow}), {MouseAt(kCentreX, 10), MouseAt(kCentreX, 190), kEnter},
                                                                                                                                                     1,   1, 0, kCr}),
    [](const auto& param) { return std::string(param.param.name); });

// Presses carry the cell the user pointed at. In the vertical menus item i stands on row 5 + i,
// its bar from column 21 to 49; the horizontal menu's bars on row 14 are 15-25, 29-42 and 46-56.
const Change kGapAfter2 = [](WindowSlot& w) { w.gapAfter[1] = 2; };

// A press on another item only moves the bar there; on the highlighted one it chooses. Off the
// items it chooses the highlighted one, as a press without a cell does. PressOn(30, 8) is item 3,
// but with kGapAfter2 row 8 is empty and item 3 stands on row 9. Two presses on a check line at
// once switch it once, while 41 hundredths between them make two switches; a first press that just
// moves the bar does not cause the second to be dropped.
INSTANTIATE_TEST_SUITE_P(Pointing, MenuCaseTest, ::testing::Values(
    //       name                                       menu                                          steps                                          choice last hit LastKey marks
    MenuCase{"PressOnAnotherLineHighlightsIt",          With(VerticalMenu),                           {PressOn(30, 8), kEnter},                      3,   1, 0, kCr},
    MenuCase{"PressOnTheHighlightedLineChoosesIt",      With(VerticalMenu, {StartAt(3)}),             {PressOn(30, 8)},                              3,   3, 0, kMouseEventKey},
    MenuCase{"SecondPressOnALineChoosesIt",             With(VerticalMenu),                           {PressOn(30, 8), PressOn(30, 8)},              3,   1, 0, kMouseEventKey},
    MenuCase{"BarBeginsInTheWindowsSecondColumn",       With(VerticalMenu),                           {PressOn(21, 9), kEnter},                      4,   1, 0, kCr},
    MenuCase{"BarEndsInTheSecondToLastColumn",          With(VerticalMenu),                           {PressOn(49, 9), kEnter},                      4,   1, 0, kCr},
    MenuCase{"FirstColumnIsOffTheLines",                With(VerticalMenu),                           {PressOn(20, 9)},                              1,   1, 0, kMouseEventKey},
    MenuCase{"LastColumnIsOffTheLines",                 With(VerticalMenu),                           {PressOn(50, 9)},                              1,   1, 0, kMouseEventKey},
    MenuCase{"PressBelowTheLinesChoosesTheHighlighted", With(VerticalMenu, {StartAt(2)}),             {PressOn(30, 12)},                             2,   2, 0, kMouseEventKey},
    MenuCase{"PressOnAGapLineChoosesTheHighlighted",    With(VerticalMenu, {kGapAfter2}),             {PressOn(30, 8)},                              1,   1, 0, kMouseEventKey},
    MenuCase{"LinesAfterAGapMoveDown",                  With(VerticalMenu, {kGapAfter2}),             {PressOn(30, 9), kEnter},                      3,   1, 0, kCr},
    MenuCase{"PressOnALineWinsOverAPush",               With(VerticalMenu),                           {PressOnAndMouseAt(30, 8, kCentreX, 150), kEnter},
                                                                                                                                                     3,   1, 0, kCr},
    MenuCase{"PressOnTheHighlightedLineWinsOverAPush",  With(VerticalMenu, {StartAt(5), kMoreBelow}), {PressOnAndMouseAt(30, 10, kCentreX, 150)},    5,   5, 0, kMouseEventKey},
    MenuCase{"CheckLineHighlightedThenSwitched",        With(MarkedMenu),                             {PressOn(30, 7), PressOn(30, 7), kEsc},        0,   1, 0, kEscByte, {0, 1, 1, 0, 0}},
    MenuCase{"DoubleClickOnACheckLineSwitchesOnce",     With(MarkedMenu),                             {PressOn(30, 6), PressOn(30, 6), kEsc},        0,   1, 0, kEscByte, {1, 0, 1, 0, 0}},
    MenuCase{"PressesApartSwitchTwice",                 With(MarkedMenu),                             {PressOn(30, 6), Wait(41), PressOn(30, 6), kEsc},
                                                                                                                                                     0,   1, 0, kEscByte, {0, 0, 1, 0, 0}},
    MenuCase{"RadioLineHighlightedThenSelected",        With(MarkedMenu),                             {PressOn(30, 9), PressOn(30, 9), kEsc},        0,   1, 0, kEscByte, {0, 0, 0, 1, 0}},
    MenuCase{"PressOnAnotherItemHighlightsIt",          With(HorizontalMenu),                         {PressOn(50, 14), kEnter},                     3,   1, 0, kCr},
    MenuCase{"SecondPressOnTheItemChoosesIt",           With(HorizontalMenu),                         {PressOn(50, 14), PressOn(50, 14)},            3,   1, 0, kMouseEventKey},
    MenuCase{"ItemBarBeginsWithItsBlank",               With(HorizontalMenu),                         {PressOn(29, 14), kEnter},                     2,   1, 0, kCr},
    MenuCase{"ItemBarEndsWithItsBlank",                 With(HorizontalMenu),                         {PressOn(42, 14), kEnter},                     2,   1, 0, kCr},
    MenuCase{"FreeColumnsAreOffTheItems",               With(HorizontalMenu, {StartAt(3)}),           {PressOn(43, 14)},                             3,   3, 0, kMouseEventKey},
    MenuCase{"LastFreeColumnIsOffTheItems",             With(HorizontalMenu),                         {PressOn(45, 14)},                             1,   1, 0, kMouseEventKey},
    MenuCase{"RowBelowTheItemsIsOffThem",               With(HorizontalMenu),                         {PressOn(50, 15)},                             1,   1, 0, kMouseEventKey},
    MenuCase{"WheelTowardsTheUserMovesRight",           With(HorizontalMenu),                         {Wheel(1), kEnter},                            2,   1, 0, kCr},
    MenuCase{"WheelStopsAtTheLastItem",                 With(HorizontalMenu),                         {Wheel(1), Wheel(1), Wheel(1), kEnter},        3,   1, 0, kCr},
    MenuCase{"WheelAwayMovesLeft",                      With(HorizontalMenu, {StartAt(3)}),           {Wheel(-1), kEnter},                           2,   3, 0, kCr},
    MenuCase{"WheelInAListPushesOneLine",               With(VerticalMenu),                           {Wheel(1), kEnter},                            2,   1, 0, kCr},
    MenuCase{"WheelUpOnTheFirstLineWithMoreAbove",      With(VerticalMenu, {kMoreAbove}),             {Wheel(-1)},                                   kBeforeFirst, 1, 0, kMouseEventKey}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

// The second press of a double click comes after the menu that the first one ended, and must
// not act on the next: a single press up to 0.4 s after one that chose is dropped.
struct DoubleClickCase {
    const char* name;
    // Must end with item 1 chosen, by a press or by a key. Only a press that chose starts the time
    // in which the next one is dropped, so the row with Enter expects the second press to count.
    std::vector<Step> firstRun;
    std::uint8_t hour, minute, second, hundredths;  // when the first run ends
    int gap;                                        // hundredths until the second press
    bool dropped;
    // Keys that come before the second press. Down and Up bring the bar back to item 1, so the
    // press still lands on the highlighted line, but the key between them means it is no longer a
    // double click.
    std::vector<Step> between = {};  // in the second run, before its press
};
void PrintTo(const DoubleClickCase& c, std::ostream* out) {
    *out << c.name;
}

// Has its own class because a case needs two runs on one slot and a set clock, which the rows of
// MenuCaseTest cannot express.
class DoubleClickTest : public MenuRunTest,
                        public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClickTest, SecondPressSoonAfterAChoosingPressIsDropped) {
    const DoubleClickCase& c = GetParam();
    WindowSlot& w = WindowTable[kMenuWindow];
    VerticalMenu(w);
    // The clock is set before the first run because the gap is measured from the press in it. The
    // midnight case starts at 23:59:59.80 and waits 30 hundredths, so the second press comes at
    // 0:00:00.10, a smaller time than the first, and must still count as soon after.
    vm.now.hour = c.hour;
    vm.now.minute = c.minute;
    vm.now.second = c.second;
    vm.now.hundredths = c.hundredths;
    Script(c.firstRun);
    Run();
    // Stops here if the first run went wrong: the second relies on the bar starting on item 1, the
    // line that is pressed next.
    ASSERT_EQ(w.choice, 1);
    // Run again on the same slot: the press is on the highlighted line, which it would choose.
    Script(c.between);
    // Row 6 is item 1, where the bar stands. If the press counts, it ends the run at once with
    // choice 1.
    Script({Wait(c.gap), PressOn(30, 6)});
    // A dropped press leaves the menu waiting, so it needs more input to end. These steps lead to
    // item 2, a choice the press itself could not give. When the press should count they are left
    // out, or they would remain in the queue and fail the check in Run.
    if (c.dropped) Script({kDown, kEnter});
    Run();
    EXPECT_EQ(w.choice, c.dropped ? 2 : 1);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(Menu, DoubleClickTest, ::testing::Values(
    //              name                          first run        time          gap  dropped
    DoubleClickCase{"AtOnce",                     {PressOn(30, 6)}, 9, 4, 7, 0,   0,  true},
    DoubleClickCase{"AfterFourTenths",            {PressOn(30, 6)}, 9, 4, 7, 0,   40, true},
    DoubleClickCase{"AfterMoreThanFourTenths",    {PressOn(30, 6)}, 9, 4, 7, 0,   41, false},
    DoubleClickCase{"OverMidnight",               {PressOn(30, 6)}, 23, 59, 59, 80, 30, true},
    DoubleClickCase{"AfterAPressOffTheLines",     {Press()},        9, 4, 7, 0,   10, true},
    DoubleClickCase{"NotAfterEnter",              {kEnter},         9, 4, 7, 0,   0,  false},
    DoubleClickCase{"NotWithAKeyBetween",         {PressOn(30, 6)}, 9, 4, 7, 0,   0,  false, {kDown, kUp}}),
    [](const auto& param) { return std::string(param.param.name); });
// clang-format on

TEST_F(MenuRunTest, WheelTurnsBeforeTheRunDoNotCount) {
    HorizontalMenu(WindowTable[kMenuWindow]);
    // Goes straight to the mouse and not through the script, so the turn has happened before
    // RunMenu starts. If the run counted it, the bar would be on item 2 and Enter would choose
    // that.
    vm.machine().mouse.TurnWheel(1);
    Script({kEnter});
    Run();
    EXPECT_EQ(WindowTable[kMenuWindow].choice, 1);
}

TEST_F(MenuRunTest, PressesAndKeysBeforeTheRunDoNotCount) {
    VerticalMenu(WindowTable[kMenuWindow]);
    // Both inputs are waiting when the run starts. The press would choose item 1 and the c item 3,
    // so choice 2 shows that neither of them was taken.
    PressLeftAtThePointer(vm.machine().mouse);
    vm.pc().StoreKey(keys::CharacterKey('c'));
    Script({kDown, kEnter});
    Run();
    EXPECT_EQ(WindowTable[kMenuWindow].choice, 2);
}

TEST_F(MenuRunTest, WithoutAMouseDriverMenusWorkByKeyboard) {
    // Must be set before the start that follows, so that the program comes up without a driver.
    // The start in SetUp came too early for that.
    vm.mouseDriver = false;
    vm.Start();
    VerticalMenu(WindowTable[kMenuWindow]);
    // With a working mouse the push and the press would choose item 2 as well, but Down and Enter
    // would then remain unread. It is the check for pending events in Run that tells the two
    // apart, not the choice alone.
    Script({MouseAt(kCentreX, 150), Press(), kDown, kEnter});
    Run();
    EXPECT_EQ(WindowTable[kMenuWindow].choice, 2);
}

TEST_F(MenuRunTest, RunHidesThePointerAndCentresItBeforeEachWait) {
    VerticalMenu(WindowTable[kMenuWindow]);
    std::vector<std::pair<int, int>> positions;
    // Runs at the first wait, before the push, and records where the run has put the pointer. The
    // vector is captured by reference and must live until Run has returned.
    vm.At([&](VirtualMachine& m) {
        positions.emplace_back(m.machine().mouse.X(), m.machine().mouse.Y());
    });
    Script({MouseAt(kCentreX, 150)});
    // Recorded after the push to y 150 has been handled. Reading 96 again shows that the pointer
    // was set back before the second wait, not just once at the start.
    vm.At([&](VirtualMachine& m) {
        positions.emplace_back(m.machine().mouse.X(), m.machine().mouse.Y());
    });
    Script({kEnter});
    Run();
    EXPECT_EQ(vm.machine().mouse.HideRequests(), 1);  // once at the start of the run
    EXPECT_EQ(positions, (std::vector<std::pair<int, int>>{{316, 96}, {316, 96}}));
}

// Screen checks: the menu window at columns 20-50, rows 5-15 in grey (7) with black text; the bar
// is white (15) and the hot letters blue (1).
constexpr std::uint8_t kText = 0x70;
// An attribute byte holds the background in its high four bits and the text colour in the low
// four: 71h is blue on grey, and F1h the same blue on the white bar.
constexpr std::uint8_t kHot = 0x71;
constexpr std::uint8_t kBarText = 0xF0;
constexpr std::uint8_t kBarHot = 0xF1;

TEST_F(MenuRunTest, VerticalMenuDrawsItemsTheBarAndTheScrollArrows) {
    WindowSlot& w = WindowTable[kMenuWindow];
    VerticalMenu(w);
    w.lastChoice = 2;
    w.moreAbove = 1;
    w.moreBelow = 1;
    // Queued ahead of Esc, so it catches the screen at the first wait, with the bar still drawn.
    // After the run the bar is gone, which the last checks read from the live screen.
    vm.Snapshot();
    Script({kEsc});
    Run();

    const auto& first = vm.snapshots.at(0).video;
    // Item i on window row i + 1: a blank in column 21, the text from 22.
    const char* texts[] = {"Anton", "Berta", "Caesar", "dora", "\x8Erger"};
    for (int i = 1; i <= 5; ++i) {
        const int row = 5 + i;
        const std::string text = texts[i - 1];
        EXPECT_EQ(RowBytes(first, row, 21, 21 + static_cast<int>(text.size())), " " + text) << i;
        const bool bar = i == 2;
        // The hot letter keeps its blue under the bar and only the background changes. That is why
        // column 22 is checked apart from the rest of the line.
        EXPECT_EQ(AttrAt(first, 22, row), bar ? kBarHot : kHot) << i;
        // The bar fills the line to column 49, whatever the length of the text, and ends one
        // column before the window's right edge.
        for (int column = 23; column <= 49; ++column)
            ASSERT_EQ(AttrAt(first, column, row), bar ? kBarText : kText) << i << "," << column;
        EXPECT_EQ(AttrAt(first, 21, row), bar ? kBarText : kText) << i;
        EXPECT_EQ(AttrAt(first, 20, row) >> 4, 7) << i;  // column 1 is never written
        EXPECT_NE(AttrAt(first, 50, row), kBarText) << i;
    }
    // The arrows stand in the second to last column of the window's first and last rows: 1Eh
    // points up on row 5 and 1Fh down on row 15, both red on grey.
    EXPECT_EQ(platform::virtual_pc::CharAt(first, 49, 5), 0x1E);
    EXPECT_EQ(AttrAt(first, 49, 5), 0x74);
    EXPECT_EQ(platform::virtual_pc::CharAt(first, 49, 15), 0x1F);
    EXPECT_EQ(AttrAt(first, 49, 15), 0x74);

    // After Esc the menu stays, with no item highlighted.
    for (int row = 6; row <= 10; ++row)
        for (int column = 21; column <= 49; ++column)
            ASSERT_NE(AttrAt(Video(), column, row), kBarText) << row << "," << column;
    EXPECT_EQ(Row(7, 22, 26), "Berta");
}

TEST_F(MenuRunTest, GapAfterAnItemListedTwiceLeavesTwoEmptyLines) {
    WindowSlot& w = WindowTable[kMenuWindow];
    VerticalMenu(w);
    // The entries of gapAfter are item numbers, and each one that names an item adds an empty line
    // after it. Item 2 is listed twice, in entries that are not neighbours, so two lines are
    // added.
    w.gapAfter[1] = 2;
    w.gapAfter[3] = 2;
    Script({kEsc});
    Run();
    // Berta keeps row 7, since gaps only move what comes after them. Caesar goes from row 8 to 10
    // and Ärger from 10 to 12.
    EXPECT_EQ(Row(7, 22, 26), "Berta");
    EXPECT_EQ(Row(8, 21, 49), std::string(29, ' '));
    EXPECT_EQ(Row(9, 21, 49), std::string(29, ' '));
    EXPECT_EQ(Row(10, 22, 27), "Caesar");
    EXPECT_EQ(Row(12, 22, 26), "Ärger");
}

TEST_F(MenuRunTest, HorizontalMenuLaysItemsOutInOneRowWithThreeFreeColumns) {
    WindowSlot& w = WindowTable[kMenuWindow];
    HorizontalMenu(w);
    vm.Snapshot();
    Script({K(keys::kRight), kEnter});
    Run();

    const auto& first = vm.snapshots.at(0).video;
    // The menu window at columns 14-67, row 14: item 1 from column 15, the next 5 after its end.
    EXPECT_EQ(RowBytes(first, 14, 15, 56), " Ausf\x81hren     Parameter...     Abbrechen ");
    EXPECT_TRUE(platform::virtual_pc::AllAttr(first, 17, 14, 25, 14, kBarText));
    EXPECT_EQ(AttrAt(first, 15, 14), kBarText);
    EXPECT_EQ(AttrAt(first, 16, 14), kBarHot);
    // The first free column after item 1. It keeps the grey of the window, so the bar ends with
    // the item's own blank.
    EXPECT_EQ(AttrAt(first, 26, 14) >> 4, 7);
    EXPECT_EQ(AttrAt(first, 30, 14), kHot);
    EXPECT_EQ(AttrAt(first, 29, 14), kText);
    EXPECT_EQ(AttrAt(first, 48, 14), kHot);  // the b of Abbrechen
    EXPECT_EQ(AttrAt(first, 47, 14), kText);
    // The last drawing, before Enter ended the run, has the bar on item 2.
    EXPECT_EQ(AttrAt(Video(), 30, 14), kBarHot);
    EXPECT_EQ(AttrAt(Video(), 16, 14), kHot);
}

TEST_F(MenuRunTest, GapInAHorizontalMenuStartsANewRow) {
    WindowSlot& w = WindowTable[kMenuWindow];
    HorizontalMenu(w);
    // In a horizontal menu a gap does not leave an empty line: the next item goes to the following
    // row and starts again at the first column, 15.
    w.gapAfter[1] = 1;
    Script({kEsc});
    Run();
    EXPECT_EQ(Row(14, 15, 25), " Ausführen ");
    EXPECT_EQ(Row(15, 15, 28), " Parameter... ");
}

TEST_F(MenuRunTest, MarksAreWrittenIntoTheItemsAndDrawn) {
    WindowSlot& w = WindowTable[kMenuWindow];
    MarkedMenu(w);
    w.drawFrame = 0;
    // Enter switches Anton on, three times Down leads to Dora, and the second Enter selects it.
    // Caesar, on at the start, must then go off, as only one item of the group can be on.
    Script({kEnter, kDown, kDown, kDown, kEnter, kEsc});
    Run();
    // The mark is written into the item's own text, between the brackets, so the texts in the slot
    // change along with the screen. 04h is the diamond that the screen check below reads as ♦.
    EXPECT_EQ(w.items[1].View(), "[X] Anton");
    EXPECT_EQ(w.items[3].View(), "( ) Caesar");
    EXPECT_EQ(w.items[4].View(), "(\x04) Dora");
    EXPECT_EQ(Row(6, 22, 30), "[X] Anton");
    EXPECT_EQ(Row(9, 22, 29), "(♦) Dora");
}

TEST_F(MenuRunTest, WithoutDrawFrameTheColoursCurrentAtTheStartStay) {
    WindowSlot& w = WindowTable[kMenuWindow];
    VerticalMenu(w);
    // The base menu has set this to 1, so it must be cleared after the call and not before.
    w.drawFrame = 0;
    // Yellow text on green, unlike the black on grey of the framed menu. The bar replaces only the
    // background with white, so 2Eh becomes FEh.
    crt::SetTextAttr(0x2E);
    // Makes the whole screen the current window first. The check at the end would mean little if
    // the menu's rectangle were already set before the run.
    crt::Window(1, 1, 80, 25);
    vm.Snapshot();
    Script({kEsc});
    Run();
    // The first item drawn with the bar keeps the text colour current at the start.
    const auto& first = vm.snapshots.at(0).video;
    EXPECT_EQ(AttrAt(first, 21, 6), 0xFE);
    EXPECT_EQ(AttrAt(first, 23, 6), 0xFE);
    // Nothing outside the rectangle was written: it is the current window.
    auto window = crt::GetWindow();
    EXPECT_EQ(window.left, 20);
    EXPECT_EQ(window.top, 5);
}

// The bar follows the press on screen, before anything is chosen.
TEST_F(MenuRunTest, PressMovesTheBarToTheLinePointedAt) {
    VerticalMenu(WindowTable[kMenuWindow]);
    // Row 9 is item 4. The press only moves the bar, so the menu still waits and the snapshot
    // queued after it shows the new place before Esc ends the run.
    Script({PressOn(40, 9)});
    vm.Snapshot();
    Script({kEsc});
    Run();
    const auto& shot = vm.snapshots.at(0).video;
    // Column 30 lies to the right of the short texts, away from the hot letters, so it shows the
    // plain line colour: grey where the bar was, white where it is now.
    EXPECT_EQ(AttrAt(shot, 30, 6), kText);
    EXPECT_EQ(AttrAt(shot, 30, 9), kBarText);
}

}  // namespace
