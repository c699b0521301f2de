// Child programs on the host: small scripts in a temporary tree that record how they were run.
#include "platform/host/child_programs.h"

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>

#include "host/temp_tree.h"
#include "platform/dos.h"
#include "platform/host/dos_emulator.h"
#include "platform/host/editor_stand_in.h"
#include "platform/host/host_files.h"
#include "platform/host/terminal_signals.h"
#include "platform/machine.h"
#include "platform/virtual/virtual_machine.h"

namespace platform::host {
namespace {

class ChildProgramsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        tree.Dir("bin");
        tree.Dir("sub");
        tree.Dir("tools");
        tree.Dir("My Documents");
        tree.File("My Documents/Brief an Müller.txt");
        UseFiles(nullptr, nullptr, nullptr);
    }

    // The host files, the editor stand-in with these values of VISUAL, EDITOR and PATH (null
    // for unset), the drives as the program sees them through it, and the child programs.
    void UseFiles(const char* visual, const char* editorName, const char* path) {
        files = std::make_unique<HostFiles>(
            fs, std::vector<platform::host::HostDrive>{{'C', DriveKind::kHardDisk, tree.Root()}},
            tree.Root(), "");
        editor = std::make_unique<EditorStandIn>(*files, visual, editorName, path);
        programFiles = std::make_unique<EditorFiles>(*files, *editor);
        children = std::make_unique<ChildPrograms>(*files, *editor, emulator);
    }

    // A shell script that writes its directory and its arguments, one per line in brackets,
    // to the record file named.
    void Script(const std::string& relative, const std::string& record, mode_t mode = 0755) {
        tree.File(
            relative,
            "#!/bin/sh\n{ pwd; for a in \"$0\" \"$@\"; do printf '[%s]\\n' \"$a\"; done; } > '" +
                tree.Path(record) + "'\n",
            mode);
    }

    TempTree tree;
    PosixFileSystem fs;
    std::unique_ptr<HostFiles> files;
    std::unique_ptr<EditorStandIn> editor;
    std::unique_ptr<EditorFiles> programFiles;
    // No DOS program runs here.
    platform::host::DosEmulator emulator{nullptr, "", nullptr};
    std::unique_ptr<ChildPrograms> children;
};

TEST_F(ChildProgramsTest, TheTailBecomesWordsAndNothingIsExpanded) {
    Script("bin/rec.exe", "record");
    ASSERT_EQ(files->ChangeDir("SUB"), 0);
    EXPECT_EQ(children->Execute("C:\\BIN\\REC.EXE",
                                "one  \"two words\" *.txt $HOME;x `id` \"\" a\"b c\"d"),
              0);
    EXPECT_EQ(tree.Read("record"), tree.Path("sub") + "\n[" + tree.Path("bin/rec.exe") +
                                       "]\n[one]\n[two words]\n[*.txt]\n[$HOME;x]\n[`id`]\n[]\n"
                                       "[ab cd]\n");
    EXPECT_EQ(children->TakeExitCode(), 0);
}

TEST_F(ChildProgramsTest, ExitCodesWithTheirKind) {
    tree.File("bin/exit3.exe", "#!/bin/sh\nexit 3\n", 0755);
    tree.File("bin/term.exe", "#!/bin/sh\nkill -TERM $$\n", 0755);
    tree.File("bin/int.exe", "#!/bin/sh\nkill -INT $$\n", 0755);
    EXPECT_EQ(children->Execute("C:\\BIN\\EXIT3.EXE", ""), 0);
    EXPECT_EQ(children->TakeExitCode(), 3);
    EXPECT_EQ(children->TakeExitCode(), 0);  // reading clears it
    EXPECT_EQ(children->Execute("C:\\BIN\\TERM.EXE", ""), 0);
    EXPECT_EQ(children->TakeExitCode(), 2 * 256 + 15);
    EXPECT_EQ(children->Execute("C:\\BIN\\INT.EXE", ""), 0);
    EXPECT_EQ(children->TakeExitCode(), 1 * 256 + 2);
}

// Torlane ignores the keys' signals while a child has the terminal; the child gets the default,
// unless the user started Torlane with them ignored.
TEST_F(ChildProgramsTest, TheChildGetsTheKeysSignalsAsTorlaneFoundThem) {
    tree.File("bin/ign.exe",
              "#!/bin/sh\nsed -n 's/^SigIgn:[[:space:]]*//p' /proc/$$/status > '" +
                  tree.Path("record") + "'\n",
              0755);
    // SIGINT is bit 1, SIGQUIT bit 2 of the mask.
    const auto keySignalsIgnored = [&] {
        EXPECT_EQ(children->Execute("C:\\BIN\\IGN.EXE", ""), 0);
        return std::stoull(tree.Read("record"), nullptr, 16) & 0x6;
    };
    namespace signals = platform::host::signals;
    signals::IgnoreKeySignals();
    EXPECT_EQ(keySignalsIgnored(), 0u);
    signals::HeedKeySignals();

    struct sigaction ignore {
    }, before{};
    ignore.sa_handler = SIG_IGN;
    sigaction(SIGQUIT, &ignore, &before);
    signals::IgnoreKeySignals();
    EXPECT_EQ(keySignalsIgnored(), 0x4u);
    signals::HeedKeySignals();
    struct sigaction after {};
    sigaction(SIGQUIT, &before, &after);
    EXPECT_EQ(after.sa_handler, SIG_IGN) << "the user's own disposition is put back";
}

TEST_F(ChildProgramsTest, StartFailures) {
    tree.File("bin/plain.exe", "#!/bin/sh\nexit 0\n", 0644);
    tree.File("bin/text.exe", "echo no interpreter line\n", 0755);
    tree.File("bin/exit3.exe", "#!/bin/sh\nexit 3\n", 0755);
    EXPECT_EQ(children->Execute("C:\\BIN\\EXIT3.EXE", ""), 0);
    EXPECT_EQ(children->TakeExitCode(), 3);
    EXPECT_EQ(children->Execute("C:\\BIN\\NOSUCH.EXE", ""), dos_error::kFileNotFound);
    EXPECT_EQ(children->TakeExitCode(), 0) << "a failed start leaves no exit code";
    EXPECT_EQ(children->Execute("C:\\NODIR\\X.EXE", ""), dos_error::kPathNotFound);
    EXPECT_EQ(children->Execute("C:\\BIN\\PLAIN.EXE", ""), dos_error::kAccessDenied);
    EXPECT_EQ(children->Execute("C:\\BIN", ""), dos_error::kAccessDenied);
    // Never handed to a shell instead.
    EXPECT_EQ(children->Execute("C:\\BIN\\TEXT.EXE", ""), dos_error::kBadFormat);
    EXPECT_EQ(children->Execute("Q:\\X.EXE", ""), dos_error::kInvalidDrive);
}

// The program's way to the editor, through the DOS services on a machine over these files.
class EditorTest : public ChildProgramsTest {
  protected:
    struct Process : platform::ProcessControl {
        EditorStandIn* editor;
        std::string_view CommandTail() override { return {}; }
        platform::DosPathList GetEnvironment(std::string_view name) override {
            return name == "PATH" ? editor->DosSearchPath() : platform::DosPathList();
        }
        void WriteStandardOutput(std::string_view) override {}
        void Terminate(std::uint8_t, const platform::Pc&) override { std::abort(); }
    };
    struct Processes : platform::DosProcesses {
        ChildPrograms* children;
        void HandOverTerminal() override {}
        void TakeBackTerminal() override {}
        std::uint16_t Execute(std::string_view path, std::string_view tail) override {
            return children->Execute(path, tail);
        }
        std::uint16_t TakeChildExitCode() override { return children->TakeExitCode(); }
    };

    void SetUp() override {
        ChildProgramsTest::SetUp();
        // A program of the editor's name in the directory being browsed, and a DOS one.
        Script("sub/myed", "decoy");
        tree.File("sub/edit.com", "", 0755);
    }

    // The host files with these values of VISUAL, EDITOR and PATH (null for unset), and a
    // machine over them in the directory SUB; its screen, input and clock the test machine's.
    void Start(const char* visual, const char* editorName, const std::string& path) {
        UseFiles(visual, editorName, path.c_str());
        process.editor = editor.get();
        processes.children = children.get();
        testMachine.Start();
        platform::Backend backend = platform::TheMachine().backend;
        backend.files = programFiles.get();
        backend.processes = &processes;
        backend.process = &process;
        machine = std::make_unique<platform::Machine>(backend);
        platform::InstallMachine(*machine);
        ASSERT_EQ(files->ChangeDir("SUB"), 0);
    }

    // What RunEditor does: EDIT.COM along PATH, expanded, run with the file.
    std::string FoundEditor() {
        return std::string(dos::FSearch("EDIT.COM", dos::GetEnv("PATH").View()).View());
    }
    std::uint16_t RunEditor(std::string_view file) {
        dos::Exec(dos::FExpand(FoundEditor()).View(), file);
        return dos::DosError();
    }

    Process process;
    Processes processes;
    platform::virtual_pc::VirtualMachine testMachine;
    std::unique_ptr<platform::Machine> machine;
};

TEST_F(EditorTest, TheEditorOnPathGetsTheHostPathOfTheFile) {
    Script("bin/myed", "record");
    Start("myed --wait", nullptr, tree.Path("bin") + ":/usr/bin:/bin");
    EXPECT_EQ(FoundEditor(), "C:\\BIN\\EDIT.COM");
    EXPECT_EQ(RunEditor("C:\\MYDOCU~1\\BRIEFA~1.TXT"), 0);
    EXPECT_EQ(tree.Read("record"), tree.Path("sub") + "\n[" + tree.Path("bin/myed") + "]\n[" +
                                       tree.Path("My Documents/Brief an Müller.txt") + "]\n");
    EXPECT_EQ(tree.Read("decoy"), "") << "the program in the browsed directory must not run";
    EXPECT_EQ(dos::DosExitCode(), 0);
}

TEST_F(EditorTest, TheCurrentDirectoryOnlyWhenPathNamesIt) {
    Script("bin/myed", "record");
    Start(nullptr, "myed", ".:" + tree.Path("bin"));
    EXPECT_EQ(FoundEditor(), "EDIT.COM");
    EXPECT_EQ(RunEditor("C:\\SUB\\NEW.TXT"), 0);
    EXPECT_EQ(tree.Read("decoy"), tree.Path("sub") + "\n[" + tree.Path("sub/./myed") + "]\n[" +
                                      tree.Path("sub/NEW.TXT") + "]\n");
    EXPECT_EQ(tree.Read("record"), "");
}

TEST_F(EditorTest, AnEditorOutsidePathStandsInTheCurrentDirectory) {
    Script("tools/ed", "record");
    std::string visual = tree.Path("tools/ed") + " -f";
    Start(visual.c_str(), nullptr, "/usr/bin:/bin");
    EXPECT_EQ(FoundEditor(), "EDIT.COM");
    EXPECT_EQ(RunEditor("C:\\MYDOCU~1\\BRIEFA~1.TXT"), 0);
    EXPECT_EQ(tree.Read("record"), tree.Path("sub") + "\n[" + tree.Path("tools/ed") + "]\n[" +
                                       tree.Path("My Documents/Brief an Müller.txt") + "]\n");
}

// Standing in the current directory, the editor's DOS path is the directory's and "\EDIT.COM":
// up to 76 characters, which the expansion must hold for any file that can be chosen to open.
TEST_F(EditorTest, AnEditorOutsidePathOpensFilesInTheDeepestDirectories) {
    Script("tools/ed", "record");
    std::string sixLevels = "sub";
    for (int i = 0; i < 6; ++i) sixLevels += "/directory level";
    tree.Dir(sixLevels + "/abcdef");
    std::string visual = tree.Path("tools/ed");
    Start(visual.c_str(), nullptr, "/usr/bin:/bin");
    std::string dos = "C:\\SUB";
    for (int i = 0; i < 6; ++i) dos += "\\DIRECT~1";
    // 60 and 67 characters.
    for (const std::string& dir : {dos, dos + "\\ABCDEF"}) {
        SCOPED_TRACE(dir);
        ASSERT_EQ(files->ChangeDir(dir), 0);
        EXPECT_EQ(FoundEditor(), "EDIT.COM");
        EXPECT_EQ(dos::FExpand(FoundEditor()).View(), dir + "\\EDIT.COM");
        EXPECT_EQ(RunEditor(dir + "\\NOTE.TXT"), 0);
        const std::string host = dir.size() == dos.size() ? sixLevels : sixLevels + "/abcdef";
        EXPECT_EQ(tree.Read("record"), tree.Path(host) + "\n[" + tree.Path("tools/ed") + "]\n[" +
                                           tree.Path(host + "/NOTE.TXT") + "]\n");
    }
}

TEST_F(EditorTest, WithoutVisualOrEditorTheSystemEditorThenVi) {
    Script("bin/vi", "vi");
    Start(nullptr, nullptr, tree.Path("bin"));
    EXPECT_EQ(RunEditor("C:\\SUB\\MYED"), 0);
    EXPECT_NE(tree.Read("vi"), "");
    Script("bin/editor", "editor");
    EXPECT_EQ(RunEditor("C:\\SUB\\MYED"), 0);
    EXPECT_NE(tree.Read("editor"), "");
}

TEST_F(ChildProgramsTest, ABlankEditorVariableCountsAsUnset) {
    Script("bin/myed", "record");
    Script("bin/vi", "vi");
    const std::string path = tree.Path("bin");
    EXPECT_EQ(EditorStandIn(*files, " \t", "myed -x", path.c_str()).Find(tree.Root()),
              tree.Path("bin/myed"));
    EXPECT_EQ(EditorStandIn(*files, "", " ", path.c_str()).Find(tree.Root()), tree.Path("bin/vi"));
}

TEST_F(EditorTest, NoEditorCannotBeRun) {
    Start("no-such-editor", nullptr, tree.Path("bin"));
    EXPECT_EQ(FoundEditor(), "");
    EXPECT_NE(RunEditor("C:\\SUB\\MYED"), 0);
    EXPECT_EQ(tree.Read("decoy"), "");
}

}  // namespace
}  // namespace platform::host
