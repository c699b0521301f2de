// The terminal's costs: the CPU an idle process uses while it waits for input (the terminal
// probe of tests/tools and Torlane at its first prompt, each on a pseudo-terminal, ten seconds),
// and the bytes the presenter sends for one changed cell and for a full repaint.
#include <benchmark/benchmark.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "bench/pty_start.h"
#include "platform/host/presenter.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kWarmUp = std::chrono::seconds(1);
constexpr auto kIdle = std::chrono::seconds(10);

std::string ProbePath() {
    std::string torlane = TORLANE_BINARY;
    return torlane.substr(0, torlane.rfind('/')) + "/tests/terminal_probe";
}

// CPU time of a process in nanoseconds, from the scheduler's own count.
long long CpuNanoseconds(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/schedstat");
    long long running = -1;
    in >> running;
    return running;
}

long long VoluntarySwitches(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(in, line))
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
            return std::stoll(line.substr(line.find(':') + 1));
    return -1;
}

// Reads and drops what the program writes to its terminal, for the given time.
void Drain(int master, Clock::duration duration) {
    auto end = Clock::now() + duration;
    char buffer[4096];
    while (Clock::now() < end) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now());
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, static_cast<int>(left.count()) + 1) > 0 && (p.revents & POLLIN)) {
            if (read(master, buffer, sizeof buffer) <= 0) break;
        }
    }
}

// The CPU a program uses while it waits for input on a pseudo-terminal of its own.
void MeasureIdle(benchmark::State& state, const std::string& program) {
    if (access(program.c_str(), X_OK) != 0) {
        state.SkipWithError("the program is not built");
        return;
    }
    for (auto _ : state) {
        int master = -1;
        pid_t pid = StartOnPty(program, "", 100, 30, master);
        if (pid < 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        Drain(master, kWarmUp);
        long long cpuBefore = CpuNanoseconds(pid);
        long long switchesBefore = VoluntarySwitches(pid);
        auto start = Clock::now();
        Drain(master, kIdle);
        double seconds = std::chrono::duration<double>(Clock::now() - start).count();
        long long cpu = CpuNanoseconds(pid) - cpuBefore;
        long long wakeups = VoluntarySwitches(pid) - switchesBefore;
        kill(pid, SIGTERM);
        Drain(master, std::chrono::milliseconds(500));
        waitpid(pid, nullptr, 0);
        close(master);
        if (cpuBefore < 0) {
            state.SkipWithError("no /proc/<pid>/schedstat");
            return;
        }
        state.counters["cpu_percent"] = 100.0 * static_cast<double>(cpu) / 1e9 / seconds;
        state.counters["wakeups_per_s"] = static_cast<double>(wakeups) / seconds;
    }
}
void BM_IdleProbeCpu(benchmark::State& state) {
    MeasureIdle(state, ProbePath());
}
BENCHMARK(BM_IdleProbeCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// Torlane itself at its first prompt, with the clock running on the title screen.
void BM_IdleTorlaneCpu(benchmark::State& state) {
    MeasureIdle(state, TORLANE_BINARY);
}
BENCHMARK(BM_IdleTorlaneCpu)->Iterations(1)->Unit(benchmark::kSecond)->UseRealTime();

// A screen like Torlane's: title rows, a shaded desktop, a box with a list, two status rows.
void PaintTypicalScreen(platform::Pc& pc) {
    pc.SetBlinking(false);
    pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    for (int row = 1; row <= platform::kRows; ++row)
        for (int column = 1; column <= platform::kColumns; ++column) {
            bool bar = row <= 3 || row >= 24;
            pc.PutCell(column, row, bar ? ' ' : 0xB0, bar ? 0x90 : 0x10);
        }
    for (int row = 6; row <= 18; ++row)
        for (int column = 20; column <= 60; ++column) {
            bool edge = row == 6 || row == 18 || column == 20 || column == 60;
            auto ch = static_cast<std::uint8_t>(edge ? 0xCD : 'a' + column % 26);
            pc.PutCell(column, row, ch, row == 9 ? 0xF0 : 0x3F);
        }
}

// A presenter for a UTF-8 terminal and the screen it draws.
struct Frame {
    platform::host::GlyphTable glyphs{"UTF-8", true};
    platform::host::Presenter presenter{glyphs, platform::host::kDecCursorShapes};
    platform::Pc pc;
};

// The bytes a frame costs, on average over the run.
void CountBytes(benchmark::State& state, std::size_t bytes) {
    state.counters["bytes"] =
        benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
}

// Each frame drawn whole.
void RepaintEachFrame(benchmark::State& state, Frame& frame) {
    std::size_t bytes = 0;
    for (auto _ : state) {
        frame.presenter.Invalidate();
        bytes += frame.presenter.Render(frame.pc).size();
    }
    CountBytes(state, bytes);
}

// One cell changes per frame, each time far from the last one and in another colour, so each
// costs a cursor move and a colour change.
void BM_OneChangedCell(benchmark::State& state) {
    Frame frame;
    PaintTypicalScreen(frame.pc);
    frame.presenter.Render(frame.pc);
    std::size_t bytes = 0;
    std::uint8_t digit = '0';
    bool clock = false;
    for (auto _ : state) {
        digit = digit == '9' ? '0' : static_cast<std::uint8_t>(digit + 1);
        clock = !clock;
        if (clock)
            frame.pc.PutCell(77, 1, digit, 0x9F);  // the clock's last digit
        else
            frame.pc.PutCell(40, 12, digit, 0x4E);
        bytes += frame.presenter.Render(frame.pc).size();
    }
    CountBytes(state, bytes);
}
BENCHMARK(BM_OneChangedCell);

void BM_FullRepaint(benchmark::State& state) {
    Frame frame;
    PaintTypicalScreen(frame.pc);
    RepaintEachFrame(state, frame);
}
BENCHMARK(BM_FullRepaint);

// The worst case: every cell a different character and attribute from its neighbour.
void BM_FullRepaintEveryAttribute(benchmark::State& state) {
    Frame frame;
    frame.pc.SetBlinking(false);
    frame.pc.SetCursorShape(platform::kCursorHiddenStart, 0);
    for (int i = 0; i < platform::kColumns * platform::kRows; ++i)
        frame.pc.PutCell(i % 80 + 1, i / 80 + 1, static_cast<std::uint8_t>(i),
                         static_cast<std::uint8_t>(i * 37));
    RepaintEachFrame(state, frame);
}
BENCHMARK(BM_FullRepaintEveryAttribute);

}  // namespace

BENCHMARK_MAIN();
