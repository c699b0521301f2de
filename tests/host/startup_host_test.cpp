// The real binary's early ends: the usage text and the missing terminal.
#include <gtest/gtest.h>

#include "platform/dos_types.h"
#include "support/pty_run.h"

namespace {

const std::vector<std::string> kUtf8Terminal = {"TERM=xterm-256color", "LANG=C.UTF-8",
                                                "PATH=/usr/bin:/bin"};

const std::string kUsageUtf8 =
    "\nTORLANE [/DN]\n\n/DN       \xC3\x9C"
    "bergabe des gew\xC3\xA4hlten Dateinamens nach Beenden mit <F1>\n";

TEST(StartupOnTheHost, TheUsageTextGoesToStandardOutputWithoutFullScreen) {
    for (std::string arg : {"/X", "/DNX", "DN", "-DN", "/?", "/DNabcdefgh"}) {
        PtyRun run = RunTorlane({arg}, kUtf8Terminal);
        EXPECT_EQ(run.exitCode, 0) << arg;
        EXPECT_EQ(run.standardOutput, kUsageUtf8) << arg;
        // Nothing reached the terminal: no alternate screen, no mode change.
        EXPECT_EQ(run.terminalOutput, "") << arg;
    }
}

TEST(StartupOnTheHost, TheUsageTextFollowsTheLocalesEncoding) {
    PtyRun run = RunTorlane({"/X"}, {"TERM=xterm", "LANG=C", "LC_ALL=C"});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_NE(run.standardOutput.find("/DN       Uebergabe des gewaehlten"), std::string::npos);
    for (char c : run.standardOutput) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
}

TEST(StartupOnTheHost, WithoutAControllingTerminalThereIsNoColour) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"/X"}, {"/DN"}}) {
        PtyRun run = RunTorlane(args, kUtf8Terminal, false);
        EXPECT_EQ(run.exitCode, platform::exit_code::kUnsuitableDisplay);
        EXPECT_EQ(run.standardOutput, "Kein Color!\n");
    }
}

}  // namespace
