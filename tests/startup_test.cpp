// Start-up on the test machine: the display checks, the command line and the usage text.
#include "shell/startup.h"

#include "support/machine_test.h"
#include "toolkit/program_info.h"
#include "toolkit/shared_state.h"

namespace {

// The literal is split after \x9A because a hex escape takes in every hex digit that follows, and
// the b of "bergabe" is one. "/DN" stands in the text twice, so the explanation's line is found
// from the end.
const std::string kUsage =
    "\r\nTORLANE [/DN]\r\n\r\n/DN       \x9A"
    "bergabe des gew\x84hlten Dateinamens nach Beenden mit <F1>\r\n";

// Starts the machine with the command tail and runs the start-up up to the command line.
std::optional<int> RunParse(platform::virtual_pc::VirtualMachine& vm, const std::string& tail) {
    // The tail has to be in place before Start. The tests read nullopt as ParseCommandLine having
    // returned, and a number as the code the program ended with.
    vm.commandTail = tail;
    vm.Start();
    return vm.Run([] {
        InitToolkit();
        ParseCommandLine();
    });
}

// For tests that need one machine. The table tests use plain TEST with a FreshMachine for each
// row, and GoogleTest does not let TEST and TEST_F share a suite name.
class StartupTest : public MachineTest {};

TEST(StartupCommandLine, OnlyTheSwitchInAnyCaseSetsHandOverFlag) {
    // Leading blanks are skipped, a blank or a tab ends the parameter, and what follows the first
    // parameter is ignored.
    for (std::string tail : {"/dn", "/Dn", "/DN", "/dN", "  /DN more", "/DN\t/X"}) {
        FreshMachine vm;
        EXPECT_EQ(RunParse(vm, tail), std::nullopt) << tail;
        EXPECT_FALSE(vm.exitCode.has_value()) << tail;
        EXPECT_TRUE(HandOverFlag) << tail;
        EXPECT_EQ(vm.standardOutput, "") << tail;
    }
}

TEST_F(StartupTest, NoArgumentStartsWithoutHandOver) {
    EXPECT_EQ(RunParse(vm, ""), std::nullopt);
    EXPECT_FALSE(vm.exitCode.has_value());
    EXPECT_FALSE(HandOverFlag);
}

TEST(StartupCommandLine, AnyOtherFirstParameterPrintsTheUsageTextAndEndsWithZero) {
    // "/DN12345" and "/dnabcdefgh" begin with the switch, so comparing only its first three
    // characters would wrongly accept them. "/D N" fails because the blank cuts it to "/D".
    for (std::string tail : {"/DNX", "DN", "-DN", "/?", "/X", "/DN12345", "/dnabcdefgh", "/D N"}) {
        FreshMachine vm;
        EXPECT_EQ(RunParse(vm, tail), 0) << tail;
        EXPECT_EQ(vm.standardOutput, kUsage) << tail;
        EXPECT_FALSE(HandOverFlag) << tail;
        // The switch's line: "/DN", seven blanks and the explanation, 66 characters.
        EXPECT_EQ(kUsage.size() - kUsage.rfind("/DN") - 2, 66u);
        EXPECT_EQ(vm.presents, 0) << tail;
    }
}

TEST_F(StartupTest, TheUsageTextEndsTheWholeProgramBeforeAnythingIsDrawn) {
    vm.commandTail = "/?";
    Start();
    // auto makes a copy here; a reference would compare the video memory with itself.
    auto before = vm.pc().video;
    EXPECT_EQ(vm.Run([] { TorlaneMain(); }), 0);
    EXPECT_EQ(vm.standardOutput, kUsage);
    EXPECT_EQ(vm.pc().video, before);
    EXPECT_TRUE(vm.terminalLog.empty());
}

TEST_F(StartupTest, InitToolkitKeepsTheStartModeAndClearsTheFlags) {
    Start();
    // Both flags are set by hand first, or the test would also pass if InitToolkit left them
    // alone.
    CancelFlag = true;
    ClockEnabled = 1;
    vm.Run([] { InitToolkit(); });
    EXPECT_EQ(SavedVideoMode, crt::kModeColour80);
    EXPECT_FALSE(CancelFlag);
    EXPECT_EQ(ClockEnabled, 0);
}

TEST_F(StartupTest, StoredProgramInfo) {
    StoreProgramInfo();
    EXPECT_EQ(ProgramInfo.title, "R o v u d a v"_cp);
    EXPECT_EQ(ProgramInfo.subtitle,
              "Für Verzeichniswechsel und Programmstart bzw. Dateibetrachtung"_cp);
    EXPECT_EQ(ProgramInfo.version, "1.5a"_cp);
    EXPECT_EQ(ProgramInfo.statusLabel, "FreeWare"_cp);
    // The years and the notice are checked by length only.
    EXPECT_EQ(ProgramInfo.years.Length(), 7u);
    EXPECT_EQ(StatusNotice.size(), 11u);
}

struct DisplayCase {
    bool colour;
    bool ega;
    std::string tail;
    std::string message;
};

class DisplayCheckTest : public StartupTest, public ::testing::WithParamInterface<DisplayCase> {};

// The "/DN" and "/?" rows show that the display is checked before the command line: the flag stays
// clear and no usage text appears.
TEST_P(DisplayCheckTest, AnUnusableDisplayEndsWith255WhateverTheArgument) {
    const DisplayCase& c = GetParam();
    vm.config.colourDisplay = c.colour;
    vm.config.egaOrVga = c.ega;
    vm.commandTail = c.tail;
    Start();
    // A visible character gives the later check for a blank something to prove.
    vm.pc().PutCell(5, 5, 'x', 0x1F);
    EXPECT_EQ(vm.Run([] { TorlaneMain(); }), platform::exit_code::kUnsuitableDisplay);
    EXPECT_EQ(vm.standardOutput, c.message + "\r\n");
    EXPECT_EQ(Char(5, 5), ' ');  // the screen was cleared by the mode set
    EXPECT_EQ(vm.pc().CursorRow(), 0);
    EXPECT_FALSE(HandOverFlag);
}

INSTANTIATE_TEST_SUITE_P(Displays, DisplayCheckTest,
                         ::testing::Values(DisplayCase{false, true, "", "Kein Color!"},
                                           DisplayCase{false, true, "/X", "Kein Color!"},
                                           DisplayCase{false, false, "/DN",
                                                       "Kein Color!"},  // colour is checked first
                                           DisplayCase{true, false, "", "Kein EGA/VGA!"},
                                           DisplayCase{true, false, "/?", "Kein EGA/VGA!"}));

TEST_F(StartupTest, AMonochromeStartModeIsKeptForTheFatalMessage) {
    vm.config.colourDisplay = false;
    Start();
    // Makes sure that the run really starts in monochrome, so the same check afterwards shows a
    // mode that was kept.
    EXPECT_EQ(vm.pc().VideoMode(), platform::kModeMonochrome80);
    EXPECT_EQ(vm.Run([] { TorlaneMain(); }), platform::exit_code::kUnsuitableDisplay);
    EXPECT_EQ(vm.pc().VideoMode(), platform::kModeMonochrome80);
}

}  // namespace
