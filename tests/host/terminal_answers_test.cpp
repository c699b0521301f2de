// The questions asked of a terminal at the start, and its answers taken out of the keys.
#include "platform/host/terminal_answers.h"

#include <gtest/gtest.h>

#include "support/pty_run.h"

namespace platform::host {
namespace {

// Alone: sixteen colours, the cursor's style, then the attributes, which come last. Inside GNU
// screen each colour and the attributes in a passthrough of their own (screen does not hand a
// DCS answer back, so the style is not asked); tmux and the console are asked nothing.
TEST(TerminalAnswersTest, WhatIsAskedDependsOnWhereTorlaneRuns) {
    auto alone = QuestionsFor(LookUpTerminal("xterm-256color"), false);
    EXPECT_TRUE(alone.text.starts_with("\x1b]4;0;?\a\x1b]4;1;?\a")) << alone.text;
    EXPECT_TRUE(alone.text.ends_with("\x1b]4;15;?\a\x1bP$q q\x1b\\\x1b[c")) << alone.text;
    EXPECT_TRUE(alone.colours && alone.cursorStyle);

    auto kept = QuestionsFor(LookUpTerminal("rxvt-unicode"), true);
    EXPECT_EQ(kept.text, "\x1bP$q q\x1b\\\x1b[c");
    EXPECT_FALSE(kept.colours);

    auto screen = QuestionsFor(LookUpTerminal("screen", true), false);
    EXPECT_TRUE(screen.text.starts_with("\x1bP\x1b]4;0;?\a\x1b\\\x1bP\x1b]4;1;?\a\x1b\\"))
        << screen.text;
    EXPECT_TRUE(screen.text.ends_with("\x1bP\x1b]4;15;?\a\x1b\\\x1bP\x1b[c\x1b\\"));
    EXPECT_FALSE(screen.cursorStyle);
    EXPECT_EQ(QuestionsFor(LookUpTerminal("screen", true), true).text, "");

    for (const char* term : {"tmux-256color", "screen-256color", "linux"})
        EXPECT_EQ(QuestionsFor(LookUpTerminal(term), false).text, "") << term;
}

// Answers as xterm, kitty (ST), st and rxvt give them, keys between them kept in order; a
// broken answer or one cut short is no answer.
TEST(TerminalAnswersTest, AnswersAreTakenOutOfTheKeys) {
    Answers answers;
    std::string others;
    TakeAnswers(
        "a\x1b]4;1;rgb:cdcd/0000/0000\a\x1b[A\x1b]4;12;rgb:5c5c/5c5c/ffff\x1b\\"
        "\x1bP1$r2 q\x1b\\b\x1b]4;x;rgb:1/2/3\a\x1b]4;3;rgb:\n\a\x1b]4;99;rgb:1/1/1\a"
        "\x1b[?64;1;2;6c\x1bOP\x1b]4;7;rgb:aa",
        answers, others);
    EXPECT_EQ(answers.colours[1], "rgb:cdcd/0000/0000");
    EXPECT_EQ(answers.colours[12], "rgb:5c5c/5c5c/ffff");
    EXPECT_EQ(answers.colours[3], "");
    EXPECT_EQ(answers.colours[7], "");
    EXPECT_EQ(answers.cursorStyle, 2);
    EXPECT_TRUE(answers.last);
    EXPECT_EQ(others, "a\x1b[Ab\x1bOP\x1b]4;7;rgb:aa");

    // Alt-P and Esc stay keys; a setting that is no cursor style is none.
    Answers none;
    others.clear();
    TakeAnswers("\x1bP\x1b\x1bP1$r0m\x1b\\\x1bP0$r\x1b\\", none, others);
    EXPECT_EQ(others, "\x1bP\x1b");
    EXPECT_EQ(none.cursorStyle, -1);
    EXPECT_FALSE(none.last);
}

// The wait ends at the last answer, or once every question is answered (rxvt inside screen
// does not hand the attributes back).
TEST(TerminalAnswersTest, TheWaitEndsWhenNothingMoreIsComing) {
    auto questions = QuestionsFor(LookUpTerminal("xterm"), false);
    Answers answers;
    EXPECT_FALSE(answers.Complete(questions));
    for (auto& colour : answers.colours) colour = "rgb:0/0/0";
    EXPECT_FALSE(answers.Complete(questions));
    answers.cursorStyle = 1;
    EXPECT_TRUE(answers.Complete(questions));
    Answers last;
    last.last = true;
    EXPECT_TRUE(last.Complete(questions));
}

// The real binary in a terminal that answers: at once with Esc typed among the answers, which
// ends Torlane; or after Torlane stopped waiting, when the answers still count and are no keys
// (their Esc would end it). Either way what the terminal reported goes back at the end.
TEST(TerminalAnswersTest, TheTerminalGetsBackWhatItReportedAndKeysAreKept) {
    const std::string answers = "\x1b]4;1;rgb:cdcd/0000/0000\a\x1bP1$r2 q\x1b\\\x1b[?1;2c";
    const std::vector<std::string> environment = {"TERM=xterm-256color", "LANG=C.UTF-8"};
    struct Case {
        const char* name;
        long answerAt;  // ms after the questions
        std::string answer;
        long escapeAt;  // -1: none of its own
    };
    const std::size_t afterColour = answers.find('\a') + 1;
    const Case cases[] = {
        {"at once", 0, answers.substr(0, afterColour) + "\x1b" + answers.substr(afterColour), -1},
        {"late", 150, answers, 300},
    };
    for (const Case& c : cases) {
        long askedAt = -1;
        bool answered = false;
        bool escaped = false;
        PtyRun run = RunTorlaneTalking({}, environment, [&](std::string_view output, long ms) {
            if (askedAt < 0 && output.find("\x1b[c") != std::string_view::npos) askedAt = ms;
            if (askedAt < 0) return std::string();
            if (!answered && ms - askedAt >= c.answerAt) {
                answered = true;
                return c.answer;
            }
            if (c.escapeAt >= 0 && !escaped && ms - askedAt >= c.escapeAt) {
                escaped = true;
                return std::string("\x1b");
            }
            return std::string();
        });
        EXPECT_EQ(run.exitCode, 0) << c.name;
        std::string_view out = run.terminalOutput;
        std::size_t leaving = out.rfind("\x1b[?1049l");
        ASSERT_NE(leaving, std::string_view::npos) << c.name;
        std::string_view giveBack = out.substr(out.rfind("\x1b[?1003l", leaving));
        EXPECT_NE(giveBack.find("\x1b]4;1;rgb:cdcd/0000/0000\a"), std::string_view::npos) << c.name;
        EXPECT_NE(giveBack.find("\x1b]104;2\a"), std::string_view::npos) << c.name;
        EXPECT_NE(giveBack.find("\x1b[2 q"), std::string_view::npos) << c.name;
        EXPECT_EQ(escaped, c.escapeAt >= 0) << c.name << ": ended before its Esc";
    }
}

}  // namespace
}  // namespace platform::host
