// The screen that an independent terminal engine (libvterm) shows after the bytes on standard
// input, for the tests in tmux: tmux's capture leaves out the blanks at the end of a row, and
// with them the background that erasing gave them.
//
//   vterm_screen COLUMNS ROWS <recording
//
// prints ROWS lines of text, every cell as UTF-8 (trailing blanks kept), then ROWS lines of
// colours, two characters a cell: the foreground and the background as a hex digit of the
// sixteen indexed colours, "." for the terminal's default, "?" for any other colour.
#include <vterm.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/text_codec.h"

namespace {

char ColourDigit(const VTermColor& colour, bool foreground) {
    if (foreground ? VTERM_COLOR_IS_DEFAULT_FG(&colour) : VTERM_COLOR_IS_DEFAULT_BG(&colour))
        return '.';
    if (!VTERM_COLOR_IS_INDEXED(&colour) || colour.indexed.idx > 15) return '?';
    return "0123456789abcdef"[colour.indexed.idx];
}

// Answers the terminal would send (to a query of the device's attributes) go nowhere.
void Discard(const char*, std::size_t, void*) {}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: vterm_screen COLUMNS ROWS <recording\n", stderr);
        return 2;
    }
    const int columns = std::atoi(argv[1]);
    const int rows = std::atoi(argv[2]);
    if (columns < 1 || rows < 1) return 2;

    VTerm* vt = vterm_new(rows, columns);
    vterm_set_utf8(vt, 1);
    vterm_output_set_callback(vt, Discard, nullptr);
    VTermScreen* screen = vterm_obtain_screen(vt);
    vterm_screen_enable_altscreen(screen, 1);
    vterm_screen_reset(screen, 1);

    std::vector<char> buffer(1 << 16);
    std::size_t n;
    while ((n = std::fread(buffer.data(), 1, buffer.size(), stdin)) > 0)
        vterm_input_write(vt, buffer.data(), n);
    vterm_screen_flush_damage(screen);

    std::string text;
    std::string colours;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            VTermScreenCell cell{};
            vterm_screen_get_cell(screen, VTermPos{row, column}, &cell);
            // The second half of a wide character holds no character of its own.
            if (cell.chars[0] != static_cast<std::uint32_t>(-1)) {
                if (cell.chars[0] == 0) text += ' ';
                for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
                    platform::AppendUtf8(text, cell.chars[i]);
            }
            colours += ColourDigit(cell.fg, true);
            colours += ColourDigit(cell.bg, false);
        }
        text += '\n';
        colours += '\n';
    }
    std::fputs(text.c_str(), stdout);
    std::fputs(colours.c_str(), stdout);
    vterm_free(vt);
    return 0;
}
