// The real binary's early ends: the usage text, --help and --version, and the missing terminal.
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
    for (std::string arg : {"/X", "/DNX", "DN", "-DN", "/?", "/DNabcdefgh", "--HELP", "--helps",
                            "-help", "--versio"}) {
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

// Answered before the display checks: in a terminal, and with no terminal at all (standard input
// from /dev/null, standard output a pipe).
TEST(StartupOnTheHost, HelpAndVersionNeedNoTerminal) {
    for (bool withTerminal : {true, false}) {
        PtyRun help = RunTorlane({"--help", "/DN"}, kUtf8Terminal, withTerminal);
        EXPECT_EQ(help.exitCode, 0) << withTerminal;
        EXPECT_TRUE(help.standardOutput.starts_with(kUsageUtf8 + "\nEnvironment:\n"))
            << help.standardOutput;
        for (std::string_view variable : {"TERM", "LC_CTYPE", "VISUAL", "EDITOR", "PATH", "SHELL",
                                          "TORLANE_PALETTE", "TORLANE_HANDOVER", "TMPDIR"})
            EXPECT_NE(help.standardOutput.find(variable), std::string::npos) << variable;
        EXPECT_TRUE(help.standardOutput.ends_with("\nManual page: torlane(1)\n"))
            << help.standardOutput;
        EXPECT_EQ(help.terminalOutput, "");

        PtyRun version = RunTorlane({"--version"}, kUtf8Terminal, withTerminal);
        EXPECT_EQ(version.exitCode, 0) << withTerminal;
        EXPECT_EQ(version.standardOutput, "torlane " TORLANE_VERSION_TEXT "\n");
        EXPECT_EQ(version.terminalOutput, "");
    }
}

TEST(StartupOnTheHost, WithoutAControllingTerminalThereIsNoColour) {
    for (std::vector<std::string> args : {std::vector<std::string>{}, {"/X"}, {"/DN"}}) {
        PtyRun run = RunTorlane(args, kUtf8Terminal, false);
        EXPECT_EQ(run.exitCode, platform::exit_code::kUnsuitableDisplay);
        EXPECT_EQ(run.standardOutput, "Kein Color!\n");
    }
}

}  // namespace
