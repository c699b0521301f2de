// The toolkit's hot paths on the test machine: the clock as every wait calls it, a box opened
// over the desktop and closed again, and one menu run over a full browser page.
#include <benchmark/benchmark.h>

#include "menu/menu_run.h"
#include "platform/keys.h"
#include "platform/virtual/virtual_machine.h"
#include "toolkit/clock.h"
#include "toolkit/shared_state.h"
#include "toolkit/title_screen.h"
#include "toolkit/window_drawing.h"
#include "toolkit/window_slots.h"

namespace {

// The common path of every wait: the second has not changed.
void BM_UpdateClockSameSecond(benchmark::State& state) {
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    SwitchClock(clock_mode::kRun);
    for (auto _ : state) {
        UpdateClock(LastSecond, LastDay);
        benchmark::DoNotOptimize(LastSecond);
    }
}
BENCHMARK(BM_UpdateClockSameSecond);

// A new second each time: the time is drawn and the screen state put back.
void BM_UpdateClockNewSecond(benchmark::State& state) {
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    SwitchClock(clock_mode::kRun);
    for (auto _ : state) {
        vm.now.second = static_cast<std::uint8_t>((vm.now.second + 1) % 60);
        UpdateClock(LastSecond, LastDay);
    }
}
BENCHMARK(BM_UpdateClockNewSecond);

// The browser's box: the desktop repaired around it, the shadow, then the message box over it.
void BM_CenterBoxAndMessageWindow(benchmark::State& state) {
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    SetUpScreen();
    for (auto _ : state) {
        CenterBox(0, 51, 15, window::kBrowser);
        WindowSlot& w = WindowTable[window::kMessage];
        PlaceSlot(w, 25, 11, 55, 15);
        OpenWindow(window::kMessage);
        CloseWindow(window::kMessage);
    }
}
BENCHMARK(BM_CenterBoxAndMessageWindow);

// Nine 24-character lines with scroll arrows: the first drawing, one wait, Down past the last
// item ends the run with its code.
void BM_MenuRunBrowserPage(benchmark::State& state) {
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    SetUpScreen();
    ResetSlot(window::kBrowser);
    WindowSlot& w = WindowTable[window::kBrowser];
    PlaceSlot(w, 16, 8, 45, 18);
    w.itemCount = 9;
    w.moreAbove = 1;
    w.moreBelow = 1;
    w.letterExit = 1;
    for (int i = 1; i <= 9; ++i) {
        w.items[i] = "■  README  TXT           "_cp;
        w.hotPos[i] = 1;
    }
    for (auto _ : state) {
        w.lastChoice = 9;
        vm.Key(keys::kDown);
        vm.Run([] { RunMenu(window::kBrowser); });
        benchmark::DoNotOptimize(w.choice);
    }
}
BENCHMARK(BM_MenuRunBrowserPage);

}  // namespace

BENCHMARK_MAIN();
