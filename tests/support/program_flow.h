// The whole program on the test machine, driven as a user would, and what its screens show: the
// path prompt, the browser's list window and the boxes.
#pragma once

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "browser/list_page.h"
#include "platform/keys.h"
#include "shell/startup.h"
#include "support/machine_test.h"

namespace flow {

using platform::virtual_pc::VideoMemory;

// List line k of the browser stands on screen row 10 + k; its 24 characters from column 29,
// its bar from column 28 to 53.
inline constexpr int kListTop = 10;
inline constexpr int kItemColumn = 29;
inline constexpr int kItemLast = 52;
inline constexpr std::uint8_t kListAttr = 0xA0;
inline constexpr std::uint8_t kBarAttr = 0xF0;
inline constexpr std::uint8_t kIconAttr = 0xA1;
inline constexpr std::uint8_t kBarIconAttr = 0xF1;

inline std::string ListItem(const VideoMemory& video, int line) {
    return platform::virtual_pc::RowBytes(video, kListTop + line, kItemColumn, kItemLast);
}

// The line whose bar is lit, 0 when none is.
inline int HighlightedLine(const VideoMemory& video) {
    for (int line = 1; line <= kPageLines; ++line)
        if (platform::virtual_pc::AttrAt(video, kItemColumn + 1, kListTop + line) == kBarAttr)
            return line;
    return 0;
}

// A 24-character item (code page 437) with the texts at their 1-based columns.
inline std::string ItemWith(std::initializer_list<std::pair<std::size_t, std::string_view>> parts) {
    std::string item(24, ' ');
    for (auto [column, text] : parts) item.replace(column - 1, text.size(), text);
    return item;
}
inline std::string FileItem(std::string_view base, std::string_view ext = {}) {
    return ItemWith({{1, "\xFE"}, {4, base}, {13, ext}});
}
inline std::string DirItem(std::string_view base, std::string_view ext = {}) {
    return ItemWith({{1, "\x7F"}, {4, base}, {13, ext}, {18, "<Verz>"}});
}
inline std::string ParentItem() {
    return ItemWith({{1, "\x1C"}, {4, ".."}, {18, "<Verz>"}});
}
inline std::string DriveItem(char letter, std::string_view word) {
    std::string lead = "\xCD  [";
    lead += letter;
    lead += ":]  -";
    return ItemWith({{1, lead}, {13, word}});
}

// Text with its trailing blanks cut off.
inline std::string Trimmed(std::string text) {
    text.erase(text.find_last_not_of(' ') + 1);
    return text;
}

// The text in the path prompt's field (row 13 from column 16), as UTF-8.
inline std::string PromptText(const VideoMemory& video) {
    return Trimmed(platform::virtual_pc::RowText(video, 13, 16, 65));
}
// The browser's path line (row 8 from column 16).
inline std::string PathLine(const VideoMemory& video) {
    return Trimmed(platform::virtual_pc::RowText(video, 8, 16, 66));
}
// The line of a message box (row 12 from column 26).
inline std::string MessageLine(const VideoMemory& video) {
    return Trimmed(platform::virtual_pc::RowText(video, 12, 26, 54));
}

// One session of the whole program on a fresh machine, for each case of a table.
class Session : public FreshMachine {
  public:
    std::optional<int> RunTorlane() {
        return Run([] { TorlaneMain(); });
    }
    // Enter, the screen kept; Enter again, kept; then the program to its end.
    std::optional<int> RunEnteringTwice() {
        Key(keys::kEnter);
        Snapshot();
        Key(keys::kEnter);
        Snapshot();
        return RunTorlane();
    }
};

class ProgramTest : public MachineTest {
  protected:
    std::optional<int> RunTorlane() {
        return vm.Run([] { TorlaneMain(); });
    }

    // At a prompt whose field holds eraseCount characters: erases them, types text, Enter.
    void EnterPath(std::size_t eraseCount, std::string_view text) {
        for (std::size_t i = 0; i < eraseCount; ++i) vm.Key(keys::kBackspace);
        vm.Type(text);
        vm.Key(keys::kEnter);
    }
    void Press(std::uint16_t key, int times = 1) {
        for (int i = 0; i < times; ++i) vm.Key(key);
    }

    const VideoMemory& Shot(std::size_t i) { return vm.snapshots.at(i).video; }
    // Columns from..to of a row of snapshot i, as UTF-8.
    std::string ShotRow(std::size_t i, int row, int from, int to) {
        return platform::virtual_pc::RowText(Shot(i), row, from, to);
    }
};

}  // namespace flow
