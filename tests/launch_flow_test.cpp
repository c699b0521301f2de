// A chosen file: the action menu, its parameter line, the program or the editor run as a child,
// what the user sees when that fails, and the way back to the prompt or out with code 21.
#include <functional>
#include <string>
#include <vector>

#include "support/program_flow.h"

// Found by the comparisons and printers of the test framework.
namespace platform::virtual_pc {
bool operator==(const Execution& a, const Execution& b) {
    return a.path == b.path && a.commandTail == b.commandTail;
}
void PrintTo(const Execution& e, std::ostream* os) {
    *os << e.path << " [" << e.commandTail << "]";
}
}  // namespace platform::virtual_pc

namespace {

using namespace flow;
using platform::virtual_pc::AttrAt;
using platform::virtual_pc::ChildProgram;
using platform::virtual_pc::Execution;
using platform::virtual_pc::RowText;
using platform::virtual_pc::VirtualMachine;

void AddTree(VirtualMachine& vm) {
    vm.AddDirectory("C:\\DOS");
    vm.AddFile("C:\\DOS\\EDIT.COM");
    vm.AddFile("C:\\DOS\\FOO.EXE");
    vm.AddFile("C:\\DOS\\FOO.COM");
    vm.AddDirectory("C:\\DOCS");
    vm.AddFile("C:\\DOCS\\README.TXT");
    vm.AddFile("C:\\X.EXE\\NOTE.TXT");
    vm.environment["PATH"] = "C:\\DOS";
    vm.SetCurrentDirectory("C:\\");
}

// The full path of a file browses a list whose first line is that file: Enter chooses it.
void ChooseFile(VirtualMachine& vm, std::size_t eraseCount, std::string_view path) {
    for (std::size_t i = 0; i < eraseCount; ++i) vm.Key(keys::kBackspace);
    vm.Type(path);
    vm.Key(keys::kEnter);
    vm.Key(keys::kEnter);
}

std::string Menu(const VideoMemory& video) {
    return Trimmed(RowText(video, 14, 16, 66));
}

// Title row 2 is the double line from end to end only on a freshly drawn title screen.
bool TitleScreenDrawn(const VideoMemory& video) {
    return platform::virtual_pc::RowBytes(video, 2, 1, 80) == std::string(80, '\xCD');
}

class LaunchFlow : public ProgramTest {
  protected:
    void SetUp() override {
        ProgramTest::SetUp();
        AddTree(vm);
    }
};

TEST_F(LaunchFlow, AFileThatIsNoProgramOpensInTheEditor) {
    ChooseFile(vm, 1, "C:\\DOCS\\README.TXT");
    vm.Snapshot();
    vm.Key(keys::kEnter);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 2u);

    EXPECT_EQ(Trimmed(ShotRow(0, 12, 16, 66)), "C:\\DOCS\\README.TXT");
    EXPECT_EQ(AttrAt(Shot(0), 16, 12), 0x20);
    EXPECT_EQ(Menu(Shot(0)), "Datei ausführen     Abbrechen");
    EXPECT_EQ(Trimmed(ShotRow(0, 24, 2, 57)), "Datei ausführen: Datei in den MS-DOS-Editor laden");
    EXPECT_EQ(Trimmed(ShotRow(0, 25, 2, 57)), "<ESC> : Zurück");

    // Found along PATH, with the file's full path as its command line.
    EXPECT_EQ(vm.executions,
              (std::vector<Execution>{{"C:\\DOS\\EDIT.COM", "C:\\DOCS\\README.TXT"}}));
    EXPECT_EQ(vm.terminalLog, (std::vector<std::string>{"dos-screen", "hand-over", "take-back"}));
    // The next cycle starts with the file's full path, on a fresh title screen, at home.
    EXPECT_TRUE(TitleScreenDrawn(Shot(1)));
    EXPECT_EQ(PromptText(Shot(1)), "C:\\DOCS\\README.TXT");
    EXPECT_EQ(vm.CurrentDirectory(), "C:\\");
}

// ".EXE" or ".COM" anywhere in the path, a directory's name included, makes the file a program
// with a third item for its parameters, which it gets exactly as typed.
TEST(LaunchPrograms, ProgramsGetParametersAsTyped) {
    const std::string_view paths[] = {"C:\\DOS\\FOO.EXE", "C:\\DOS\\FOO.COM",
                                      "C:\\X.EXE\\NOTE.TXT"};
    for (std::string_view path : paths) {
        SCOPED_TRACE(std::string(path));
        Session vm;
        AddTree(vm);
        ChooseFile(vm, 1, path);
        vm.Snapshot();
        vm.Type("p");
        vm.Snapshot();
        vm.Type("/X");
        vm.Key(keys::kEnter);
        vm.Key(keys::kEnter);
        vm.Snapshot();
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 3u);
        const VideoMemory& menu = vm.snapshots[0].video;
        EXPECT_EQ(Menu(menu), "Datei ausführen     Abbrechen     Parameter...");
        EXPECT_EQ(Trimmed(RowText(menu, 24, 2, 57)),
                  "Parameter: Eingabe von Befehlszeilenoptionen");
        // The parameter box: rows 13-15, the empty field on row 14.
        const VideoMemory& field = vm.snapshots[1].video;
        EXPECT_EQ(AttrAt(field, 14, 13) >> 4, 7);  // the grey box
        EXPECT_EQ(Trimmed(RowText(field, 14, 15, 66)), "");
        EXPECT_EQ(AttrAt(field, 16, 14), 0x30);
        EXPECT_EQ(vm.executions, (std::vector<Execution>{{std::string(path), "/X"}}));
        EXPECT_EQ(vm.terminalLog, (std::vector<std::string>{"hand-over", "take-back"}));
        EXPECT_EQ(PromptText(vm.snapshots[2].video), std::string(path));
    }
}

TEST_F(LaunchFlow, CancelRunsNothingAndTheNextMenuStartsWithoutParameters) {
    ChooseFile(vm, 1, "C:\\DOS\\FOO.EXE");
    vm.Type("p");
    vm.Type("/Y");
    vm.Key(keys::kEnter);
    vm.Type("a");  // Abbrechen
    vm.Snapshot();
    vm.Key(keys::kEnter);  // the same path again
    vm.Key(keys::kEnter);
    vm.Key(keys::kEsc);  // Esc in the menu runs nothing either
    vm.Key(keys::kEnter);
    vm.Key(keys::kEnter);
    vm.Type("p");
    vm.Snapshot();
    vm.Key(keys::kEnter);
    vm.Key(keys::kEnter);
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 2u);
    EXPECT_EQ(PromptText(Shot(0)), "C:\\DOS\\FOO.EXE");
    EXPECT_EQ(Trimmed(ShotRow(1, 14, 15, 66)), "");
    EXPECT_EQ(vm.executions, (std::vector<Execution>{{"C:\\DOS\\FOO.EXE", ""}}));
}

// A terminal's user points at what to press. C:\DOCS lists "..", README.TXT (row 12), ...; the
// action menu's bars on row 14 are 15-31 "Datei ausführen" and 35-45 "Abbrechen".
TEST_F(LaunchFlow, ClicksPointAtTheFileAndTheAction) {
    EnterPath(1, "C:\\DOCS\\*.*");
    vm.MousePressOnCell(35, 12);  // the bar moves to README.TXT
    vm.MousePressOnCell(35, 12);  // and a double click chooses it:
    vm.MousePressOnCell(35, 12);  // its second press must not run the highlighted action
    vm.Snapshot();
    vm.TickHundredths(50);
    vm.MousePressOnCell(40, 14);
    vm.Snapshot();
    vm.MousePressOnCell(40, 14);
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 3u);
    EXPECT_EQ(Menu(Shot(0)), "Datei ausführen     Abbrechen");
    const std::uint8_t bar = AttrAt(Shot(0), 17, 14);
    EXPECT_NE(AttrAt(Shot(0), 37, 14), bar);
    EXPECT_EQ(AttrAt(Shot(1), 37, 14), bar);
    EXPECT_NE(AttrAt(Shot(1), 17, 14), bar);
    EXPECT_EQ(PromptText(Shot(2)), "C:\\DOCS\\README.TXT");
    EXPECT_TRUE(vm.executions.empty());
}

// A double click on a highlighted line chooses it with its first press; the second comes to the
// screen that the choice opened, which waits through the input wait rather than a menu, and
// must not act there; nor in the menu after a press that ended such a wait. A second press
// more than 0.4 s later acts.
TEST(LaunchDoubleClicks, TheSecondPressIsDroppedWhereverTheProgramWaitsNext) {
    struct Screen {
        const char* name;
        std::function<void(VirtualMachine&)> toHighlight;  // the line of the press lit
        int column, row;                                   // where the double click is made
        std::function<bool(const VideoMemory&)> waiting;   // what the first press opened
    };
    const Screen screens[] = {
        // C:\DOCS lists "..", GONE (row 12), README.TXT; GONE is removed once it is listed.
        {"message box",
         [](VirtualMachine& vm) {
             vm.AddDirectory("C:\\DOCS\\GONE");
             vm.Key(keys::kBackspace);
             vm.Type("C:\\DOCS\\*.*");
             vm.Key(keys::kEnter);
             vm.Key(keys::kDown);
             vm.At([](VirtualMachine& m) { m.Remove("C:\\DOCS\\GONE"); });
         },
         35, 12,
         [](const VideoMemory& v) { return MessageLine(v) == "Verzeichnis nicht gefunden!"; }},
        // The action menu's bars on row 14: 35-45 "Abbrechen", 49-62 "Parameter...".
        {"prompt",
         [](VirtualMachine& vm) {
             ChooseFile(vm, 1, "C:\\DOS\\FOO.EXE");
             vm.Key(keys::kRight);
         },
         40, 14, [](const VideoMemory& v) { return PromptText(v) == "C:\\DOS\\FOO.EXE"; }},
        // A press accepts the prompt like Enter; the list of C:\ has its first line lit.
        {"list after the prompt", [](VirtualMachine&) {}, 35, 11,
         [](const VideoMemory& v) { return PathLine(v) == "C:\\"; }},
        {"parameter line",
         [](VirtualMachine& vm) {
             ChooseFile(vm, 1, "C:\\DOS\\FOO.EXE");
             vm.Key(keys::kRight);
             vm.Key(keys::kRight);
         },
         50, 14, [](const VideoMemory& v) { return AttrAt(v, 16, 14) == 0x30; }},
    };
    for (const Screen& screen : screens) {
        for (int gap : {0, 40, 41}) {
            SCOPED_TRACE(std::string(screen.name) + ", " + std::to_string(gap) + " hundredths");
            Session vm;
            AddTree(vm);
            screen.toHighlight(vm);
            vm.MousePressOnCell(screen.column, screen.row);
            vm.Snapshot();
            vm.TickHundredths(gap);
            vm.MousePressOnCell(screen.column, screen.row);
            vm.Snapshot();
            EXPECT_EQ(vm.RunTorlane(), std::nullopt);
            ASSERT_EQ(vm.snapshots.size(), 2u);
            EXPECT_TRUE(screen.waiting(vm.snapshots[0].video));
            EXPECT_EQ(screen.waiting(vm.snapshots[1].video), gap <= 40);
            EXPECT_TRUE(vm.executions.empty());
        }
    }
}

TEST_F(LaunchFlow, AProgramThatCannotStartIsNamedInCapitals) {
    vm.AddFile("C:\\DOS\\BAD.EXE");
    vm.AddProgram("C:\\DOS\\BAD.EXE", ChildProgram{11, 0, {}});
    ChooseFile(vm, 1, "c:\\dos\\bad.exe");
    vm.Key(keys::kEnter);
    vm.Snapshot();
    vm.Key(keys::kF1);  // an extended key acknowledges it completely
    vm.Snapshot();
    EXPECT_EQ(RunTorlane(), std::nullopt);
    ASSERT_EQ(vm.snapshots.size(), 2u);
    EXPECT_EQ(Trimmed(ShotRow(0, 13, 26, 55)), "Kann C:\\DOS\\BAD.EXE");
    EXPECT_EQ(Trimmed(ShotRow(0, 14, 26, 55)), "nicht ausführen");
    EXPECT_EQ(Trimmed(ShotRow(0, 16, 27, 54)), "Weiter mit beliebiger Taste");
    EXPECT_EQ(AttrAt(Shot(0), 26, 13), 0x6F);
    // Not fatal: the title screen and the next prompt.
    EXPECT_TRUE(TitleScreenDrawn(Shot(1)));
    EXPECT_EQ(PromptText(Shot(1)), "C:\\DOS\\BAD.EXE");
}

// Only a non-zero exit code (the termination kind included) keeps the child's screen on view,
// under a "Weiter" line on row 25.
TEST(LaunchExitCodes, TheChildsScreenStaysUntilAKeyAfterANonZeroCode) {
    const std::uint16_t exitCodes[] = {0, 1, 0x0100, 0x0300};
    for (std::uint16_t exitCode : exitCodes) {
        SCOPED_TRACE(exitCode);
        Session vm;
        AddTree(vm);
        vm.AddFile("C:\\DOS\\RUN.EXE");
        auto writeScreen = [](VirtualMachine& child) {
            std::string_view text = "CHILD OUTPUT";
            for (std::size_t i = 0; i < text.size(); ++i)
                child.pc().PutCell(static_cast<int>(i + 1), 3, static_cast<std::uint8_t>(text[i]),
                                   0x07);
        };
        vm.AddProgram("C:\\DOS\\RUN.EXE", ChildProgram{0, exitCode, writeScreen});
        ChooseFile(vm, 1, "C:\\DOS\\RUN.EXE");
        EXPECT_EQ(vm.RunEnteringTwice(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 2u);
        const VideoMemory& after = vm.snapshots[0].video;
        if (exitCode == 0) {
            EXPECT_TRUE(TitleScreenDrawn(after));
            EXPECT_EQ(PromptText(after), "C:\\DOS\\RUN.EXE");
            continue;
        }
        EXPECT_EQ(RowText(after, 3, 1, 12), "CHILD OUTPUT");
        EXPECT_EQ(Trimmed(RowText(after, 25, 3, 80)), "Weiter mit beliebiger Taste");
        EXPECT_EQ(AttrAt(after, 3, 25), 0xF1);
        EXPECT_TRUE(TitleScreenDrawn(vm.snapshots[1].video));
        EXPECT_EQ(PromptText(vm.snapshots[1].video), "C:\\DOS\\RUN.EXE");
    }
}

TEST(LaunchEditor, TheEditorsFailuresAreReported) {
    struct Case {
        std::string name;
        std::function<void(VirtualMachine&)> setUp;
        std::string message;
        std::string editorRun;
    };
    const Case cases[] = {
        {"no editor", [](VirtualMachine& vm) { vm.Remove("C:\\DOS\\EDIT.COM"); },
         "Kann EDIT nicht ausführen!", ""},
        {"out of memory",
         [](VirtualMachine& vm) {
             vm.AddProgram("C:\\DOS\\EDIT.COM", ChildProgram{8, 0, {}});
         },
         "Zu wenig Speicher für Editor!", "C:\\DOS\\EDIT.COM"},
        {"access denied",
         [](VirtualMachine& vm) {
             vm.AddProgram("C:\\DOS\\EDIT.COM", ChildProgram{5, 0, {}});
         },
         "Kann EDIT nicht ausführen!", "C:\\DOS\\EDIT.COM"},
        {"ended early",
         [](VirtualMachine& vm) {
             vm.AddProgram("C:\\DOS\\EDIT.COM", ChildProgram{0, 1, {}});
         },
         "Editor vorzeitig beendet", "C:\\DOS\\EDIT.COM"},
        // The browsed directory comes before PATH.
        {"local editor", [](VirtualMachine& vm) { vm.AddFile("C:\\DOCS\\EDIT.COM"); }, "",
         "C:\\DOCS\\EDIT.COM"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Session vm;
        AddTree(vm);
        c.setUp(vm);
        ChooseFile(vm, 1, "C:\\DOCS\\README.TXT");
        vm.Key(keys::kEnter);
        vm.Snapshot();
        vm.Key(keys::kEnter);
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 1u);
        const VideoMemory& after = vm.snapshots[0].video;
        if (c.message.empty()) {
            EXPECT_EQ(PromptText(after), "C:\\DOCS\\README.TXT");
        } else {
            EXPECT_EQ(MessageLine(after), c.message);
            EXPECT_EQ(Trimmed(RowText(after, 14, 27, 54)), "Weiter mit beliebiger Taste");
        }
        ASSERT_EQ(vm.executions.size(), 1u);
        if (!c.editorRun.empty()) {
            EXPECT_EQ(vm.executions[0].path, c.editorRun);
        }
        EXPECT_EQ(vm.executions[0].commandTail, "C:\\DOCS\\README.TXT");
    }
}

TEST_F(LaunchFlow, AHomeDirectoryThatIsGoneEndsTheProgramWithCode21) {
    vm.AddDirectory("C:\\WORK");
    vm.SetCurrentDirectory("C:\\WORK");
    vm.AddFile("C:\\DOS\\KILL.EXE");
    vm.AddProgram("C:\\DOS\\KILL.EXE",
                  ChildProgram{0, 0, [](VirtualMachine& child) { child.Remove("C:\\WORK"); }});
    ChooseFile(vm, 1, "C:\\DOS\\KILL.EXE");
    vm.Key(keys::kEnter);
    vm.Snapshot();
    vm.Key(keys::kEnter);
    EXPECT_EQ(RunTorlane(), 21);
    ASSERT_EQ(vm.snapshots.size(), 1u);
    // The drive is named although it is ready: the notice is the same for every failure.
    EXPECT_EQ(ShotRow(0, 13, 24, 56), " Laufwerk C nicht bereit!        ");
    EXPECT_EQ(Trimmed(ShotRow(0, 16, 26, 55)), "Abbruch mit beliebiger Taste");
    EXPECT_EQ(vm.terminalLog.back(), "dos-screen");
}

}  // namespace
