// The shipped TORLANE.EXE in DOSBox against the test machine: each tour is played on both with
// the same tree and input, and every screen at a wait, the end and what the run left must agree.
// A few facts of each tour are checked on their own, so that a tour that went astray on both
// sides alike does not pass.
#include <gtest/gtest.h>

#include <fstream>
#include <optional>
#include <string>
#include <string_view>

#include "platform/keys.h"
#include "platform/virtual/screen_text.h"
#include "tour.h"

namespace {

using platform::virtual_pc::RowText;
using tour::Child;
using tour::Outcome;
using tour::Tour;

// List line k of the browser stands on row 10 + k, its text from column 29.
constexpr int kListTop = 10;
constexpr int kItemColumn = 29;

std::string Row(const tour::Screen& s, int row) {
    std::string text = RowText(s.video, row);
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The part of the stack no tour may reach: what the interrupt handlers and a deeper path than
// the tours take need beyond the deepest run.
constexpr int kStackMarginBytes = 4096;

// The stack's size, from the words at 1Ch (its bottom) and 1Eh (its top) of the EXE's header.
int StackBytes() {
    std::ifstream in(TORLANE_EXE, std::ios::binary);
    unsigned char header[0x20] = {};
    in.read(reinterpret_cast<char*>(header), sizeof header);
    return (header[0x1E] | header[0x1F] << 8) - (header[0x1C] | header[0x1D] << 8);
}

// Screen text anywhere on the screen.
bool Shows(const tour::Screen& s, std::string_view text) {
    for (int row = 1; row <= platform::kRows; ++row)
        if (RowText(s.video, row).find(text) != std::string::npos) return true;
    return false;
}

template <class Base>
class Tours : public Base {
  protected:
    void SetUp() override {
        if (std::string_view(TORLANE_EXE).empty()) GTEST_SKIP() << "this build has no TORLANE.EXE";
    }

    Tour t{::testing::UnitTest::GetInstance()->current_test_info()->name()};

    // Plays the tour on both machines; the test machine's outcome for the tour's own checks.
    // Every tour in DOSBox also reads the stack's high-water mark, which must leave the margin.
    Outcome Play() {
        t.program = TORLANE_EXE;
        t.probeStack = true;
        Outcome onTestMachine = t.OnTestMachine();
        std::string error;
        Outcome inDosbox = t.InDosbox(error);
        EXPECT_EQ(error, "");
        if (!inDosbox.stackHighWater)
            ADD_FAILURE() << "STACKHW.EXE read no high-water mark";
        else
            EXPECT_GE(StackBytes() - *inDosbox.stackHighWater, kStackMarginBytes)
                << "the stack went " << *inDosbox.stackHighWater << " bytes deep of "
                << StackBytes();
        ::testing::Test::RecordProperty("stack_high_water", inDosbox.stackHighWater.value_or(-1));
        if (std::string differences = tour::Differences(onTestMachine, inDosbox);
            !differences.empty())
            ADD_FAILURE() << "the test machine and DOSBox differ:\n" << differences;
        return onTestMachine;
    }
    void Press(std::uint16_t key, int times = 1) {
        for (int i = 0; i < times; ++i) t.Key(key);
    }
};
using DosTour = Tours<::testing::Test>;

TEST_F(DosTour, StartAndEscAtThePrompt) {
    t.File("C:\\README.TXT");
    t.Key(keys::kEnter);  // the listing of C:\ with the drive lines
    t.Key(keys::kEsc);
    t.Key(keys::kEsc);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    ASSERT_EQ(out.waits.size(), 3U);
}

// Any other argument: the usage text on standard output, into a file or onto the screen where
// DOS's console writes it, and the end with 0.
class UsageTour : public Tours<::testing::TestWithParam<bool>> {};

TEST_P(UsageTour, OnStandardOutput) {
    t.arguments = "/X";
    t.redirectOutput = GetParam();
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_TRUE(out.waits.empty());
    EXPECT_EQ(out.standardOutput.empty(), !t.redirectOutput);
    EXPECT_EQ(Shows(out.last, "TORLANE [/DN]"), !t.redirectOutput);
}
INSTANTIATE_TEST_SUITE_P(Usage, UsageTour, ::testing::Bool(), [](const auto& param) {
    return std::string(param.param ? "IntoAFile" : "OnTheScreen");
});

// 600 files: the table keeps 512 and has no room for drive lines; pages, the end, the letter
// search, and a small directory with the drive lines after its files.
TEST_F(DosTour, DirectoryOf600EntriesPagesAndLetters) {
    t.Directory("C:\\BIG\\ADIR");
    for (int i = 0; i < 600; ++i) {
        char name[16];
        std::snprintf(name, sizeof name, "C:\\BIG\\%c%03d.TXT", i % 2 == 0 ? 'F' : 'G', i);
        t.File(name);
    }
    t.File("C:\\SMALL\\ONE.TXT");
    t.startDirectory = "C:\\BIG";
    t.Key(keys::kEnter);
    Press(keys::kPgDn, 2);
    t.Keys({keys::kPgUp, keys::kEnd, keys::kUp, keys::CharacterKey('g'), keys::CharacterKey('G'),
            keys::kHome, keys::CharacterKey('a')});
    t.Key(keys::kEnter);  // into ADIR
    t.Key(keys::kEnter);  // .. back up
    t.Key(keys::kEsc);
    for (int i = 0; i < 5; ++i) t.Key(keys::kBackspace);
    t.Type("C:\\SMALL\\*");
    t.Key(keys::kEnter);
    t.Key(keys::kEnd);
    t.Key(keys::CharacterKey('d'));  // the drive line D:
    t.Key(keys::kEsc);
    t.Key(keys::kEsc);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
}

// A diskette drive and a CD-ROM drive of the CD-ROM extensions beside the hard disks: their
// lines, and each listed when chosen.
TEST_F(DosTour, DriveLinesOfEachKind) {
    t.Mount('A', platform::DriveKind::kDiskette);
    t.File("A:\\FLOPPY.TXT");
    t.Mount('E', platform::DriveKind::kCdRom);
    t.File("E:\\SETUP.EXE");
    t.File("C:\\HARD.TXT");
    t.Keys({keys::kEnter, keys::kEnd, keys::CharacterKey('a'), keys::kEnter,
            keys::CharacterKey('e'), keys::kEnter, keys::kF1});
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.currentDir, "E:\\");
}

// A program run with parameters as its command tail: with exit code 0 the title screen comes
// back at once, with 7 its output stays above the "Weiter" line until a key.
struct ProgramCase {
    const char* name;
    Child child;
    const char* file;
    bool weiter;
};
constexpr ProgramCase kProgramCases[] = {
    {"ExitCode0", Child::kEchoTail, "C:\\PROG\\ECHO0.COM", false},
    {"ExitCode7", Child::kEchoTailFail, "C:\\PROG\\ECHO7.COM", true},
};
class ProgramTour : public Tours<::testing::TestWithParam<ProgramCase>> {};

TEST_P(ProgramTour, RunsWithParameters) {
    const ProgramCase& c = GetParam();
    t.Program(c.file, c.child);
    t.startDirectory = "C:\\PROG";
    t.Key(keys::kEnter);
    t.Key(keys::CharacterKey('e'));
    t.Key(keys::kEnter);             // the action menu
    t.Key(keys::CharacterKey('p'));  // Parameter...
    t.Type("eins /zwei");
    t.Key(keys::kEnter);  // back in the menu on "Datei ausführen"
    t.Key(keys::kEnter);  // runs
    if (c.weiter) t.Key(keys::CharacterKey(' '));
    t.Key(keys::kEsc);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    ASSERT_EQ(out.executions.size(), 1U);
    EXPECT_EQ(out.executions[0].commandTail, "eins /zwei");
    ASSERT_GE(out.waits.size(), 3U);
    const tour::Screen& after = out.waits[out.waits.size() - (c.weiter ? 2 : 1)];
    EXPECT_EQ(Row(after, 1) == "eins /zwei", c.weiter);
    EXPECT_EQ(Shows(after, "Weiter"), c.weiter);
}
INSTANTIATE_TEST_SUITE_P(Program, ProgramTour, ::testing::ValuesIn(kProgramCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The editor along PATH, as it ends: the file's full path its command tail, and the box that
// follows when it cannot start or fails.
struct EditorCase {
    const char* name;
    std::optional<Child> editor;  // C:\TOOLS\EDIT.COM
    const char* box;              // the message after it, "" for none
};
constexpr EditorCase kEditorCases[] = {
    {"Ends", Child::kEchoTail, ""},
    {"Fails", Child::kEchoTailFail, "Editor vorzeitig beendet"},
    {"Missing", std::nullopt, "Kann EDIT nicht ausführen!"},
};
class EditorTour : public Tours<::testing::TestWithParam<EditorCase>> {};

TEST_P(EditorTour, OpensTheFileAlongPath) {
    const EditorCase& c = GetParam();
    t.File("C:\\DOCS\\README.TXT");
    t.Directory("C:\\TOOLS");
    if (c.editor) t.Program("C:\\TOOLS\\EDIT.COM", *c.editor);
    t.path = "Z:\\;C:\\TOOLS";
    t.startDirectory = "C:\\DOCS";
    t.Keys({keys::kEnter, keys::CharacterKey('r'), keys::kEnter});
    t.Key(keys::kEnter);  // Datei ausführen: the editor
    if (*c.box != '\0') t.Key(keys::kEnter);
    t.Key(keys::kEsc);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    if (c.editor) {
        ASSERT_EQ(out.executions.size(), 1U);
        EXPECT_EQ(out.executions[0].path, "C:\\TOOLS\\EDIT.COM");
        EXPECT_EQ(out.executions[0].commandTail, "C:\\DOCS\\README.TXT");
    }
    if (*c.box != '\0') {
        ASSERT_GE(out.waits.size(), 2U);
        EXPECT_TRUE(Shows(out.waits[out.waits.size() - 2], c.box));
    }
}
INSTANTIATE_TEST_SUITE_P(Editor, EditorTour, ::testing::ValuesIn(kEditorCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The longest tails the program gives a child reach it whole: the parameter line full (50
// characters; what is typed past them is dropped), shown by the child on the screen above
// "Weiter", and the editor's tail of a file in a directory of 67 characters (80 characters).
TEST_F(DosTour, LongestParameterLineReachesTheChild) {
    const std::string full = "/a:" + std::string(46, 'x') + "z";
    ASSERT_EQ(full.size(), 50U);
    t.Program("C:\\PROG\\ECHO7.COM", Child::kEchoTailFail);
    t.startDirectory = "C:\\PROG";
    t.Keys({keys::kEnter, keys::CharacterKey('e'), keys::kEnter, keys::CharacterKey('p')});
    t.Type(full + "!!");
    t.Keys({keys::kEnter, keys::kEnter, keys::CharacterKey(' '), keys::kEsc});
    Outcome out = Play();
    ASSERT_EQ(out.executions.size(), 1U);
    EXPECT_EQ(out.executions[0].commandTail, full);
    ASSERT_GE(out.waits.size(), 2U);
    EXPECT_EQ(Row(out.waits[out.waits.size() - 2], 1), full);
}

TEST_F(DosTour, EditorTailOfTheDeepestFile) {
    std::string deepest = "C:";
    for (char c = 'A'; c <= 'G'; ++c) deepest += "\\" + std::string(8, c);
    deepest += "\\X";
    ASSERT_EQ(deepest.size(), 67U);
    const std::string file = deepest + "\\LONGNAME.TXT";
    t.File(file);
    t.Directory("C:\\TOOLS");
    t.Program("C:\\TOOLS\\EDIT.COM", Child::kEchoTail);
    t.path = "Z:\\;C:\\TOOLS";
    t.startDirectory = deepest;
    t.Keys({keys::kEnter, keys::CharacterKey('l'), keys::kEnter, keys::kEnter, keys::kEsc});
    Outcome out = Play();
    ASSERT_EQ(out.executions.size(), 1U);
    EXPECT_EQ(out.executions[0].commandTail, file);
    EXPECT_EQ(file.size(), 80U);
}

// Paths typed at the prompt that cannot be shown: a directory that is not there and a drive
// that DOS rejects; each gives its box and the prompt again.
TEST_F(DosTour, TypedPathsThatCannotBeShown) {
    t.File("C:\\README.TXT");
    t.Key(keys::kIns);  // overwriting, with the block cursor
    t.Key(keys::kIns);
    t.Key(keys::kBackspace);
    t.Type("C:\\NOPE\\*");
    t.Key(keys::kEnter);
    t.Key(keys::kEnter);
    for (int i = 0; i < 11; ++i) t.Key(keys::kBackspace);  // C:\\NOPE\\*.*
    t.Type("Q:\\*");
    t.Keys({keys::kEnter, keys::kEnter, keys::kEsc});
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
}

TEST_F(DosTour, ProgramThatCannotStart) {
    t.Program("C:\\PROG\\TOOBIG.EXE", Child::kTooBig);
    t.startDirectory = "C:\\PROG";
    t.Keys({keys::kEnter, keys::CharacterKey('t'), keys::kEnter});
    t.Key(keys::kEnter);  // the box "Kann ... nicht ausführen"
    t.Key(keys::kEnter);
    t.Key(keys::kEsc);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.executions.size(), 1U);
}

TEST_F(DosTour, F1LeavesDosInTheBrowsedDirectory) {
    t.File("C:\\DEEP\\SUB\\NOTE.TXT");
    t.Keys({keys::kEnter, keys::CharacterKey('d'), keys::kEnter, keys::CharacterKey('s'),
            keys::kEnter, keys::kF1});
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.currentDir, "C:\\DEEP\\SUB");
    EXPECT_EQ(out.keysLeft, "");
}

// With /DN, F1 leaves the highlighted entry's name in the keyboard ring, whatever it is.
struct HandOverCase {
    const char* name;
    char letter;  // the letter search that highlights the entry; 0 for the first line
    const char* typed;
};
constexpr HandOverCase kHandOverCases[] = {
    {"File", 'r', "REPORT.DOC"},
    {"Directory", 's', "SUBDIR"},
    {"Parent", 0, ".."},
    {"Drive", 'z', "Z:"},
};
class HandOverTour : public Tours<::testing::TestWithParam<HandOverCase>> {};

TEST_P(HandOverTour, TypesTheNameIntoTheKeyboardBuffer) {
    const HandOverCase& c = GetParam();
    t.File("C:\\WORK\\REPORT.DOC");
    t.File("C:\\WORK\\ABC.TXT");
    t.Directory("C:\\WORK\\SUBDIR");
    t.arguments = "/dn";
    t.startDirectory = "C:\\WORK";
    t.Key(keys::kEnter);
    if (c.letter != 0) t.Key(keys::CharacterKey(static_cast<std::uint8_t>(c.letter)));
    t.Key(keys::kF1);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.currentDir, "C:\\WORK");
    EXPECT_EQ(out.keysLeft, c.typed);
}
INSTANTIATE_TEST_SUITE_P(HandOver, HandOverTour, ::testing::ValuesIn(kHandOverCases),
                         [](const auto& param) { return std::string(param.param.name); });

// The longest directory DOS keeps: 67 characters with the drive, browsed down into and shown;
// one below it cannot be shown.
TEST_F(DosTour, PathOf67Characters) {
    std::string deepest = "C:";
    for (char c = 'A'; c <= 'G'; ++c) deepest += "\\" + std::string(8, c);
    deepest += "\\X";
    ASSERT_EQ(deepest.size(), 67U);
    t.File(deepest + "\\LAST.TXT");
    t.Directory(deepest + "\\Y");  // 69 characters: longer than DOS keeps
    t.Key(keys::kEnter);
    for (char c = 'A'; c <= 'G'; ++c) {
        t.Key(keys::CharacterKey(static_cast<std::uint8_t>(c)));
        t.Key(keys::kEnter);
    }
    t.Keys({keys::CharacterKey('x'), keys::kEnter, keys::CharacterKey('y')});
    t.Key(keys::kEnter);  // the box: not found
    t.Key(keys::kEnter);
    t.Key(keys::kEnter);  // the prompt with X's path: X again
    t.Key(keys::CharacterKey('l'));
    t.Key(keys::kF1);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.currentDir, deepest);
}

// The directory to go back to is removed by a child: the program ends with 21.
TEST_F(DosTour, ExitCode21WhenHomeIsGone) {
    t.Directory("C:\\HOME");
    t.Program("C:\\TOOLS\\RMDIR.COM", Child::kRemoveDir);
    t.startDirectory = "C:\\HOME";
    t.Key(keys::kBackspace);
    t.Type("C:\\TOOLS\\*");
    t.Keys({keys::kEnter, keys::CharacterKey('r'), keys::kEnter, keys::CharacterKey('p')});
    t.Type("C:\\HOME");
    t.Key(keys::kEnter);
    t.Key(keys::kEnter);  // runs it; then the box that ends the program
    t.Key(keys::kEnter);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 21);
}

TEST_F(DosTour, ExitCode255OnACgaMachine) {
    t.machine = tour::Machine::kCga;
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 255);
    EXPECT_TRUE(out.waits.empty());
}

TEST_F(DosTour, ExitCode255OnAMonochromeMachine) {
    t.machine = tour::Machine::kHercules;
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 255);
    EXPECT_TRUE(out.waits.empty());
}

// Clicks choose and the wheel scrolls: a press on a list line lights it, a second press on it
// chooses it; the wheel and a push of the pointer move the highlight; at the prompt a press
// accepts like Enter. The clock
// moves on between presses, so that none is the second half of a double click.
TEST_F(DosTour, ClicksAndTheWheel) {
    for (int i = 0; i < 14; ++i) t.File("C:\\LIST\\FILE" + std::to_string(10 + i) + ".TXT");
    t.Directory("C:\\LIST\\SUB");
    t.startDirectory = "C:\\LIST";
    t.PressOnCell(30, 13);  // accepts the prompt
    t.TickHundredths(100);
    t.PressOnCell(kItemColumn + 2, kListTop + 4);
    t.TickHundredths(100);
    t.Wheel(3);
    t.Wheel(-1);
    t.PressOnCell(kItemColumn + 2, kListTop + 2);
    t.TickHundredths(100);
    t.PointerTo(316, 96 + 24);  // three rows down, past the dead zone: the highlight follows
    t.PointerTo(316, 96 - 24);
    t.PressOnCell(kItemColumn + 2, kListTop + 2);  // SUB, lit: chosen
    t.TickHundredths(100);
    t.Wheel(8);
    t.Key(keys::kF1);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.currentDir, "C:\\LIST\\SUB");
}

// Without a mouse driver (the vector empty, or at a bare IRET) presses and the wheel do nothing
// and the keys work as before.
class NoMouseTour : public Tours<::testing::TestWithParam<tour::Mouse>> {};

TEST_P(NoMouseTour, PressesAndTheWheelDoNothing) {
    t.mouse = GetParam();
    t.File("C:\\WORK\\ONE.TXT");
    t.File("C:\\WORK\\TWO.TXT");
    t.startDirectory = "C:\\WORK";
    t.PressOnCell(30, 13);
    t.Key(keys::kEnter);
    t.Wheel(3);
    t.PressOnCell(kItemColumn + 2, kListTop + 3);
    t.TickHundredths(100);
    t.PressOnCell(kItemColumn + 2, kListTop + 3);
    t.Key(keys::kDown);
    t.Key(keys::kF1);
    Outcome out = Play();
    EXPECT_EQ(out.exitCode, 0);
    EXPECT_EQ(out.waits.size(), 8U);
}
INSTANTIATE_TEST_SUITE_P(Mouse, NoMouseTour,
                         ::testing::Values(tour::Mouse::kEmptyVector, tour::Mouse::kBareIret),
                         [](const auto& param) {
                             return std::string(param.param == tour::Mouse::kEmptyVector
                                                    ? "EmptyVector"
                                                    : "BareIret");
                         });

}  // namespace
