// Listing on the places the environment names (a local disk, an sshfs mount of the same tree):
// the directory's bare reading with getdents64 (the floor), Enter at the prompt up to the table
// the browser shows (also again in a new run a moment after the last listing), a return with
// "..", and the real binary's start in a subdirectory up to its first frame.
// bench/remote-listing sets the places
// up; without them the benchmark makes local fixtures of its own.
//
//   TORLANE_BENCH_PLACES=local=/tmp/a,sshfs=/mnt/b   each holding n<COUNT>/ and n<COUNT>/sub/
//   TORLANE_BENCH_COUNTS=2000,50000                  the fixtures' sizes
//   TORLANE_BENCH_BINARY=/path/to/torlane            the binary started (default: this build's)
//
// `--list-once DIR` and `--start-once DIR` do one start-up in DIR (with and without the listing
// after Enter) and end, for `strace -c`.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <utility>
#include <vector>

#include "bench/browser_steps.h"
#include "bench/pty_start.h"
#include "platform/dos.h"
#include "platform/host/host_files.h"
#include "platform/machine.h"
#include "platform/virtual/virtual_machine.h"

namespace {

using Clock = std::chrono::steady_clock;
using platform::DriveKind;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;

struct Place {
    std::string label;
    std::string root;
};

std::vector<std::string> Split(std::string_view text, char separator) {
    std::vector<std::string> parts;
    while (!text.empty()) {
        std::size_t end = text.find(separator);
        parts.emplace_back(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view() : text.substr(end + 1);
    }
    return parts;
}

// N names: one in a hundred a directory ("sub" among them), the others empty files.
void MakeFixture(const std::string& dir, int count) {
    std::filesystem::create_directories(dir + "/sub");
    for (int i = 1; i < count; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "/%s-%07d.%s", i % 100 == 0 ? "folder" : "document", i,
                      i % 3 == 0 ? "txt" : "dat");
        std::string path = dir + name;
        if (i % 100 == 0) {
            mkdir(path.c_str(), 0755);
        } else if (int fd = open(path.c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644); fd >= 0) {
            close(fd);
        }
    }
}

std::vector<int> Counts() {
    const char* text = std::getenv("TORLANE_BENCH_COUNTS");
    std::vector<int> counts;
    for (const std::string& part : Split(text ? text : "2000,50000", ','))
        counts.push_back(std::stoi(part));
    return counts;
}

std::vector<Place> Places(const std::vector<int>& counts) {
    std::vector<Place> places;
    if (const char* text = std::getenv("TORLANE_BENCH_PLACES")) {
        for (const std::string& part : Split(text, ',')) {
            std::size_t equals = part.find('=');
            places.push_back({part.substr(0, equals), part.substr(equals + 1)});
        }
        return places;
    }
    static std::string root;
    if (root.empty()) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torlane-places-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root = pattern;
        for (int count : counts) MakeFixture(root + "/n" + std::to_string(count), count);
        std::atexit([] {
            std::error_code ignored;
            std::filesystem::remove_all(root, ignored);
        });
    }
    places.push_back({"local", root});
    return places;
}

// The test machine's backend, which each session's machine takes but for the files.
platform::Backend& BaseBackend() {
    static platform::Backend backend;
    return backend;
}

// Host files over one drive C: at the place's root, started in `start`, installed in a machine
// of their own for as long as this lives.
class Session {
  public:
    Session(const std::string& root, const std::string& start)
        : files_(fileSystem_,
                 std::vector<platform::host::HostDrive>{{'C', DriveKind::kHardDisk, root}}, start),
          backend_(BaseBackend()) {
        backend_.files = &files_;
        machine_ = std::make_unique<platform::Machine>(backend_);
        platform::InstallMachine(*machine_);
    }

  private:
    PosixFileSystem fileSystem_;
    HostFiles files_;
    platform::Backend backend_;
    std::unique_ptr<platform::Machine> machine_;
};

// Enter -> list timed in a new session started in dir; called and left with the timing paused,
// so that making and ending the session are not timed.
void TimeEnterAndList(benchmark::State& state, const Place& place, const std::string& dir) {
    auto session = std::make_unique<Session>(place.root, dir);
    state.ResumeTiming();
    benchmark::DoNotOptimize(EnterAndList());
    state.PauseTiming();
}

void EnterToList(benchmark::State& state, Place place, int count) {
    std::string dir = place.root + "/n" + std::to_string(count);
    for (auto _ : state) {
        state.PauseTiming();
        TimeEnterAndList(state, place, dir);
        state.ResumeTiming();
    }
}

// Enter -> list in a new run a little after the last listing of the same directory, as when
// Torlane is started again there: over sshfs, within its cache time (20 s), the names come from
// its cache without their kinds, while the kernel's own lookups (1 s) have expired.
void EnterToListLater(benchmark::State& state, Place place, int count) {
    std::string dir = place.root + "/n" + std::to_string(count);
    for (auto _ : state) {
        state.PauseTiming();
        {
            Session first(place.root, dir);
            EnterAndList();
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1500));
        TimeEnterAndList(state, place, dir);
        state.ResumeTiming();
    }
}

// Into "sub" and its listing (not timed), then ".." and the parent's listing.
void ReturnWithDotDot(benchmark::State& state, Place place, int count) {
    std::string dir = place.root + "/n" + std::to_string(count);
    for (auto _ : state) {
        state.PauseTiming();
        auto session = std::make_unique<Session>(place.root, dir);
        EnterAndList();
        dos::ChDir("SUB");
        EnterAndList();
        state.ResumeTiming();
        dos::ChDir("..");
        benchmark::DoNotOptimize(EnterAndList());
        state.PauseTiming();
        session.reset();
        state.ResumeTiming();
    }
}

// The floor of a listing: the directory read with getdents64 into a buffer the size of the C
// library's, nothing kept.
void ReadFloor(benchmark::State& state, Place place, int count) {
    std::string dir = place.root + "/n" + std::to_string(count);
    std::vector<char> buffer(32768);
    for (auto _ : state) {
        int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) {
            state.SkipWithError("the directory cannot be read");
            return;
        }
        long bytes = 0;
        for (long n; (n = syscall(SYS_getdents64, fd, buffer.data(), buffer.size())) > 0;)
            bytes += n;
        close(fd);
        benchmark::DoNotOptimize(bytes);
    }
}

std::string Binary() {
    const char* given = std::getenv("TORLANE_BENCH_BINARY");
    return given ? given : TORLANE_BINARY;
}

// Waits for `marker` in what the program writes; false when it ends or a minute passes first.
bool WaitFor(int master, std::string_view marker) {
    std::string seen;
    auto end = Clock::now() + std::chrono::minutes(1);
    char buffer[8192];
    while (Clock::now() < end) {
        pollfd p{master, POLLIN, 0};
        if (poll(&p, 1, 100) <= 0) continue;
        ssize_t n = read(master, buffer, sizeof buffer);
        if (n <= 0) return false;
        seen.append(buffer, static_cast<std::size_t>(n));
        if (seen.find(marker) != std::string::npos) return true;
        if (seen.size() > marker.size()) seen.erase(0, seen.size() - marker.size());
    }
    return false;
}

// The binary started in the fixture's subdirectory, up to the help line of its first frame.
void StartToFirstFrame(benchmark::State& state, Place place, int count) {
    std::string dir = place.root + "/n" + std::to_string(count) + "/sub";
    std::string binary = Binary();
    if (access(binary.c_str(), X_OK) != 0) {
        state.SkipWithError("the program is not built");
        return;
    }
    for (auto _ : state) {
        int master = -1;
        pid_t pid = StartOnPty(binary, dir, 80, 25, master);
        if (pid < 0) {
            state.SkipWithError("no pseudo-terminal");
            return;
        }
        bool shown = WaitFor(master, "FreeWare");
        state.PauseTiming();
        kill(pid, SIGTERM);
        waitpid(pid, nullptr, 0);
        close(master);
        state.ResumeTiming();
        if (!shown) {
            state.SkipWithError("no first frame");
            return;
        }
    }
}

// One start-up in `dir` as the program makes it (drives from the mount table), and the listing
// after Enter when asked.
int Once(const std::string& dir, bool list) {
    if (chdir(dir.c_str()) != 0) return 2;
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    HostFiles files;
    platform::Backend backend = platform::TheMachine().backend;
    backend.files = &files;  // the test machine lives on until the end
    platform::Machine machine(backend);
    platform::InstallMachine(machine);
    int count = list ? EnterAndList() : 0;
    std::printf("%d entries\n", count);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 3 &&
        (std::string_view(argv[1]) == "--list-once" || std::string_view(argv[1]) == "--start-once"))
        return Once(argv[2], std::string_view(argv[1]) == "--list-once");
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    BaseBackend() = platform::TheMachine().backend;
    std::vector<int> counts = Counts();
    for (const Place& place : Places(counts)) {
        for (int count : counts) {
            std::string suffix = "/" + place.label + "/" + std::to_string(count);
            benchmark::RegisterBenchmark(("ReadFloor" + suffix).c_str(), ReadFloor, place, count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("EnterToList" + suffix).c_str(), EnterToList, place,
                                         count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
            benchmark::RegisterBenchmark(("EnterToListLater" + suffix).c_str(), EnterToListLater,
                                         place, count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(3);
            // Its timed part is short beside the listings before it: a few rounds, not as many
            // as the timed part alone would ask for.
            benchmark::RegisterBenchmark(("ReturnWithDotDot" + suffix).c_str(), ReturnWithDotDot,
                                         place, count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Iterations(count <= 50'000 ? 5 : 2);
            benchmark::RegisterBenchmark(("StartToFirstFrame" + suffix).c_str(), StartToFirstFrame,
                                         place, count)
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime();
        }
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    vm.Start();  // the machine installed last is gone: the test machine's own again
    return 0;
}
