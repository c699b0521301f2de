// Torlane's lines on standard error, broken between words before the terminal's last column.
#include "platform/host/message_lines.h"

#include <gtest/gtest.h>

namespace {

std::string Umlauts(int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += "\xC3\xA4";
    return text;
}

TEST(MessageLinesTest, BreaksBetweenWordsBeforeColumnEighty) {
    struct Case {
        std::string message;
        std::string lines;
    };
    const std::string indent(9, ' ');
    const std::string word70(70, 'w');
    const std::string word90(90, 'w');
    const Case cases[] = {
        {"short", "torlane: short\n"},
        // 79 columns fit, 80 do not.
        {word70, "torlane: " + word70 + "\n"},
        {word70 + "x", "torlane: " + word70 + "x\n"},
        {"a " + word70, "torlane: a\n" + indent + word70 + "\n"},
        // A word longer than a line stands whole on its own.
        {"a " + word90 + " b", "torlane: a\n" + indent + word90 + "\n" + indent + "b\n"},
        // Quoted parts are commands to copy: never broken, whatever blanks they hold.
        {std::string(60, 'q') + " add \"source /a b/torlane.bash\" to ~/.bashrc",
         "torlane: " + std::string(60, 'q') + " add\n" + indent +
             "\"source /a b/torlane.bash\" to ~/.bashrc\n"},
        {std::string(60, 'q') + " cd 'it'\\''s a b'",
         "torlane: " + std::string(60, 'q') + " cd\n" + indent + "'it'\\''s a b'\n"},
        // An apostrophe that opens no quote is part of a word.
        {std::string(60, 'q') + " Debian's package dosbox is here",
         "torlane: " + std::string(60, 'q') + " Debian's\n" + indent + "package dosbox is here\n"},
        // Columns, not bytes: 79 columns of umlauts, 148 bytes, fit.
        {Umlauts(35) + " " + Umlauts(34), "torlane: " + Umlauts(35) + " " + Umlauts(34) + "\n"},
    };
    for (const Case& c : cases) EXPECT_EQ(platform::host::MessageLines(c.message), c.lines);
}

// A narrower terminal breaks earlier (kitty opens at 71 columns), a wider one later; a window
// narrower than the prefix still gets every word, one a line.
TEST(MessageLinesTest, BreaksBeforeTheLastColumnOfTheTerminalsOwnWidth) {
    const std::string indent(9, ' ');
    const std::string size = "the terminal is 71 x 20, and 80 x 23 is needed: enlarge the window";
    EXPECT_EQ(platform::host::MessageLines(size, 71),
              "torlane: the terminal is 71 x 20, and 80 x 23 is needed: enlarge the\n" + indent +
                  "window\n");
    EXPECT_EQ(platform::host::MessageLines(size + " " + size, 200),
              "torlane: " + size + " " + size + "\n");
    EXPECT_EQ(platform::host::MessageLines("a b", 5), "torlane: a\n" + indent + "b\n");
}

}  // namespace
