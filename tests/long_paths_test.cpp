// Paths near the DOS limits: the file chosen in a deep directory is the one that runs or opens,
// a directory too deep to name is not found, and path lines show the end of a long path.
#include <string>
#include <utility>
#include <vector>

#include "support/program_flow.h"
#include "toolkit/line_editor.h"

namespace {

using namespace flow;
using platform::virtual_pc::AllAttr;
using platform::virtual_pc::AttrAt;
using platform::virtual_pc::CharAt;
using platform::virtual_pc::RowBytes;

// A directory path of exactly that length: C: and components of up to 8 letters, each level
// its own letter.
std::string DeepDirectory(std::size_t length) {
    std::string path = "C:";
    char letter = 'A';
    while (path.size() < length) {
        std::size_t remaining = length - path.size();
        std::size_t part = std::min<std::size_t>(8, remaining - 1);
        if (remaining - 1 - part == 1) --part;  // leaves room for a backslash and a letter
        path += '\\';
        path.append(part, letter++);
    }
    return path;
}

// What a path line of 52 columns shows: a blank and the path, or the marker 11h and the path's
// last 50 characters.
std::string PathLineCells(std::string_view path) {
    std::string cells = path.size() <= 50 ? " " + std::string(path)
                                          : "\x11" + std::string(path.substr(path.size() - 50));
    cells.resize(52, ' ');
    return cells;
}

std::string Menu(const VideoMemory& video) {
    return Trimmed(platform::virtual_pc::RowText(video, 14, 16, 66));
}

// For every length of the whole path from 40 to 80 characters, the file chosen in the list is
// the one that runs, or that the editor gets, and the action menu's path line shows its end.
TEST(LongPaths, TheChosenFileRunsOrOpensWhateverTheLengthOfItsPath) {
    for (std::size_t length = 40; length <= 80; ++length) {
        const bool program = length % 2 == 0;
        const std::string name = program ? "PROGRAM1.EXE" : "LONGFILE.TXT";
        const std::string dir = DeepDirectory(length - 1 - name.size());
        const std::string path = dir + "\\" + name;
        SCOPED_TRACE(path);
        ASSERT_EQ(path.size(), length);
        Session vm;
        vm.AddFile("C:\\DOS\\EDIT.COM");
        vm.environment["PATH"] = "C:\\DOS";
        vm.AddFile(path);
        vm.SetCurrentDirectory(dir);
        vm.Key(keys::kEnter);  // browses "*": "..", then the file
        vm.Key(keys::kDown);
        EXPECT_EQ(vm.RunEnteringTwice(), std::nullopt);  // the second on "Datei ausführen"
        ASSERT_EQ(vm.snapshots.size(), 2u);

        const VideoMemory& menu = vm.snapshots[0].video;
        EXPECT_EQ(RowBytes(menu, 12, 15, 66), PathLineCells(path));
        EXPECT_TRUE(AllAttr(menu, 15, 12, 66, 12, 0x20));
        EXPECT_EQ(Menu(menu), program ? "Datei ausführen     Abbrechen     Parameter..."
                                      : "Datei ausführen     Abbrechen");
        // The program with no tail, or the editor with the path as its tail.
        std::vector<std::pair<std::string, std::string>> ran;
        for (const auto& e : vm.executions) ran.emplace_back(e.path, e.commandTail);
        using Run = std::pair<std::string, std::string>;
        const Run expected = program ? Run{path, ""} : Run{"C:\\DOS\\EDIT.COM", path};
        EXPECT_EQ(ran, (std::vector<Run>{expected}));
    }
}

// The editor is looked for in the browsed directory first: found there, its full path passes 67
// characters when the directory's comes near them, and it still opens the file.
TEST(LongPaths, TheEditorInADeepDirectoryOpensTheFile) {
    for (std::size_t length = 57; length <= 67; ++length) {
        const std::string dir = DeepDirectory(length);
        SCOPED_TRACE(dir);
        Session vm;
        vm.AddFile(dir + "\\EDIT.COM");
        vm.AddFile(dir + "\\NOTE.TXT");
        vm.SetCurrentDirectory(dir);
        vm.Key(keys::kEnter);  // "..", EDIT.COM, NOTE.TXT
        vm.Key(keys::kDown);
        vm.Key(keys::kDown);
        vm.Key(keys::kEnter);
        vm.Key(keys::kEnter);  // "Datei ausführen"
        vm.Snapshot();
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 1u);
        ASSERT_EQ(vm.executions.size(), 1u);
        EXPECT_EQ(vm.executions[0].path, dir + "\\EDIT.COM");
        EXPECT_EQ(vm.executions[0].commandTail, dir + "\\NOTE.TXT");
        // No notice: straight back to the prompt.
        EXPECT_EQ(PromptText(vm.snapshots[0].video), (dir + "\\NOTE.TXT").substr(length - 41));
    }
}

// A program that cannot start is named in a box that stays on the screen: a path too long for
// it shows its end, the file's name, behind the marker. Paths of 70 to 80 characters, each
// start error.
TEST(LongPaths, AProgramThatCannotStartIsNamedWithinTheScreen) {
    using platform::virtual_pc::ChildProgram;
    for (std::uint16_t error :
         {std::uint16_t{2}, std::uint16_t{5}, std::uint16_t{8}, std::uint16_t{11}}) {
        for (std::size_t length = 70; length <= 80; ++length) {
            const std::string name = "PROGRAM1.EXE";
            const std::string dir = DeepDirectory(length - 1 - name.size());
            const std::string path = dir + "\\" + name;
            SCOPED_TRACE(path + " error " + std::to_string(error));
            Session vm;
            vm.AddFile(path);
            vm.AddProgram(path, ChildProgram{error, 0, {}});
            vm.SetCurrentDirectory(dir);
            vm.Key(keys::kEnter);  // browses "*": "..", then the file
            vm.Key(keys::kDown);
            vm.Key(keys::kEnter);
            vm.Key(keys::kEnter);  // "Datei ausführen"
            vm.Snapshot();
            vm.Key(keys::kEnter);
            vm.Snapshot();
            EXPECT_EQ(vm.RunTorlane(), std::nullopt);
            ASSERT_EQ(vm.snapshots.size(), 2u);

            // "Kann " and the path, or its last 69 characters behind the marker: 75 at most.
            const std::string line1 =
                length <= 70 ? "Kann " + path : "Kann \x11" + path.substr(length - 69);
            const int half = static_cast<int>(line1.size() / 2 + 1);
            const int left = 40 - half;
            const int right = 40 + half;
            ASSERT_GE(left, 2);
            ASSERT_LE(right, 78);
            const VideoMemory& box = vm.snapshots[0].video;
            std::string cells = " " + line1;
            cells.resize(static_cast<std::size_t>(right - left) + 1, ' ');
            EXPECT_EQ(RowBytes(box, 13, left, right), cells);
            EXPECT_EQ(Trimmed(RowBytes(box, 14, left, right)), " nicht ausf\x81hren");
            EXPECT_EQ(Trimmed(RowBytes(box, 16, left + 1, right)), " Weiter mit beliebiger Taste");
            // The brown box from its first column to its last, on the cleared screen.
            for (int row = 12; row <= 17; ++row) {
                EXPECT_EQ(AttrAt(box, left, row) >> 4, 6) << row;
                EXPECT_EQ(AttrAt(box, right, row) >> 4, 6) << row;
                EXPECT_NE(AttrAt(box, left - 1, row) >> 4, 6) << row;
            }
            // Not fatal: the next prompt, with the whole path.
            EXPECT_EQ(vm.exitCode, std::nullopt);
            EXPECT_EQ(CharAt(vm.snapshots[1].video, 15, 13), 0x11);
        }
    }
}

// A subdirectory whose path would pass 67 characters cannot be entered: the list says so and
// does not come back unchanged, and the prompt shows the directory that was shown.
TEST(LongPaths, ADirectoryDeeperThanADosPathIsNotFound) {
    struct Case {
        std::size_t length;  // of the subdirectory's full path
        bool entered;
    };
    for (Case c : {Case{67, true}, Case{68, false}, Case{75, false}}) {
        SCOPED_TRACE(c.length);
        Session vm;
        const std::string dir = DeepDirectory(c.length - 9);
        const std::string sub = dir + "\\SUBDIR12";
        vm.AddDirectory(sub);
        vm.AddFile(sub + "\\INSIDE.TXT");
        vm.SetCurrentDirectory(dir);
        vm.Key(keys::kEnter);
        vm.Key(keys::kDown);
        EXPECT_EQ(vm.RunEnteringTwice(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 2u);
        const VideoMemory& shown = vm.snapshots[0].video;
        if (c.entered) {
            EXPECT_EQ(RowBytes(shown, 8, 15, 66), PathLineCells(sub));
            EXPECT_EQ(ListItem(shown, 2), FileItem("INSIDE", "TXT"));
            continue;
        }
        EXPECT_EQ(MessageLine(shown), "Verzeichnis nicht gefunden!");
        // Back at the prompt with the directory shown, whole, its end in view behind the marker.
        const std::string prompt = dir + "\\*.*";
        const VideoMemory& next = vm.snapshots[1].video;
        EXPECT_EQ(PromptText(next), prompt.substr(prompt.size() - 50));
        EXPECT_EQ(CharAt(next, 15, 13), kMoreLeftMark);
        EXPECT_EQ(vm.CurrentDirectory(), dir);
    }
}

// A directory of exactly 67 characters is a whole DOS path: the prompt's own path, rebuilt after
// listing it, lists it again; so does "~/" for a home of that length, and the next cycle after
// a file was chosen there (the split does not count the directory's closing backslash).
TEST(LongPaths, ADirectoryOfAWholeDosPathListsAgain) {
    const std::string dir = DeepDirectory(67);
    struct Case {
        const char* what;
        std::vector<std::uint16_t> keys;  // from the first listing to the prompt again
        bool home;
        int lineAgain;  // of the file in the second listing (the file's name is its mask)
    };
    const Case cases[] = {
        {"Esc back to the prompt", {keys::kEsc}, false, 2},
        {"a file chosen, its menu left", {keys::kDown, keys::kEnter, keys::kEsc}, false, 1},
        {"~/ for the home", {keys::kEsc}, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Session vm;
        vm.AddFile(dir + "\\INSIDE.TXT");
        if (c.home) {
            vm.homeDirectory = dir;
            vm.SetCurrentDirectory("C:\\");
            vm.Key(keys::kBackspace);
            vm.Type("~/");
        } else {
            vm.SetCurrentDirectory(dir);
        }
        vm.Key(keys::kEnter);
        vm.Snapshot();
        for (std::uint16_t key : c.keys) vm.Key(key);
        vm.Snapshot();
        vm.Key(keys::kEnter);
        vm.Snapshot();
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 3u);
        for (std::size_t i : {0u, 2u}) {
            SCOPED_TRACE(i);
            const VideoMemory& shown = vm.snapshots[i].video;
            EXPECT_EQ(RowBytes(shown, 8, 15, 66), PathLineCells(dir));
            EXPECT_EQ(ListItem(shown, i == 0 ? 2 : c.lineAgain), FileItem("INSIDE", "TXT"))
                << platform::virtual_pc::Dump(shown);
        }
    }
}

// A typed "~" path whose directory, in DOS form, passes 67 characters is not found, as any
// other; the split would have cut it to its parent. The prompt keeps what was typed.
TEST(LongPaths, AHomePathTooDeepForDosIsNotFound) {
    const std::string home = "C:\\HOMEDIR1\\HOMEDIR2\\HOMEDIR3";
    // 66 characters with the home directory: the split cuts a longer directory to this one.
    const std::string below = "\\DDDDDDDD\\EEEEEEEE\\FFFFFFFF\\GGGGGGG\\G";
    struct Case {
        std::string typed;
        bool shown;
    };
    for (const Case& c :
         {Case{"~" + below + "\\*.*", true}, Case{"~" + below + "\\HH\\*.*", false}}) {
        SCOPED_TRACE(c.typed);
        Session vm;
        vm.homeDirectory = home;
        vm.AddFile(home + below + "\\G.TXT");
        vm.AddFile(home + below + "\\HH\\H.TXT");
        vm.SetCurrentDirectory("C:\\");
        vm.Key(keys::kBackspace);
        vm.Type(c.typed);
        EXPECT_EQ(vm.RunEnteringTwice(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 2u);
        const VideoMemory& shown = vm.snapshots[0].video;
        if (c.shown) {
            EXPECT_EQ(RowBytes(shown, 8, 15, 66), PathLineCells(home + below));
            EXPECT_EQ(ListItem(shown, 2), DirItem("HH"));
            EXPECT_EQ(ListItem(shown, 3), FileItem("G", "TXT"));
            continue;
        }
        EXPECT_EQ(MessageLine(shown), "Verzeichnis nicht gefunden!");
        EXPECT_EQ(PromptText(vm.snapshots[1].video), c.typed);
        EXPECT_EQ(vm.CurrentDirectory(), "C:\\");
    }
}

// The browser's path line, cell for cell: a path that would reach the line's last cell shows
// its end behind the marker, never a scrolled, empty line.
TEST(LongPaths, TheBrowsersPathLineShowsTheEndOfALongPath) {
    for (std::size_t length : {3u, 49u, 50u, 51u, 52u, 55u, 67u}) {
        const std::string dir = length == 3 ? "C:\\" : DeepDirectory(length);
        SCOPED_TRACE(dir);
        Session vm;
        vm.AddFile(dir + "\\FILE.TXT");
        vm.SetCurrentDirectory(dir);
        vm.Key(keys::kEnter);
        vm.Snapshot();
        EXPECT_EQ(vm.RunTorlane(), std::nullopt);
        ASSERT_EQ(vm.snapshots.size(), 1u);
        const VideoMemory& shown = vm.snapshots[0].video;
        EXPECT_EQ(RowBytes(shown, 8, 15, 66), PathLineCells(dir));
        EXPECT_TRUE(AllAttr(shown, 15, 8, 66, 8, 0x20));
    }
}

}  // namespace
