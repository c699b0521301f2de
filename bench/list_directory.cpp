// Listing big directories to the browser's first page: the search runs until the entry table is
// full (512 entries), as the directory scan does; a search by a pattern, which goes through the
// whole directory; and the whole way from Enter at the prompt to the table the browser shows, on
// the host's files.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <thread>

#include "bench/browser_steps.h"
#include "platform/dos.h"
#include "platform/host/host_files.h"
#include "platform/machine.h"
#include "platform/virtual/virtual_machine.h"

namespace {

constexpr int kTableCapacity = 512;

using platform::DriveKind;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;

// One long prefix, so that the short names need tails up to ~50000; or many bases of words,
// numbers and extensions, as a directory of documents or logs has them.
enum class Names { OneBasis, ManyBases };

constexpr std::array<const char*, 20> kWords = {
    "alpha",  "beta",   "report", "notes",   "invoice", "backup",  "config",
    "readme", "kernel", "driver", "letter",  "budget",  "summary", "draft",
    "photo",  "scan",   "Brief",  "Bericht", "Projekt", "Tabelle"};
constexpr std::array<const char*, 8> kExtensions = {"dat", "txt", "log", "c",
                                                    "h",   "bin", "jpg", "md"};

class BigDirectory {
  public:
    BigDirectory(Names names, int count) {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torlane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        dir_ = root_ + "/Holiday Photos";
        std::filesystem::create_directory(dir_);
        for (int i = 0; i < count; ++i) {
            char name[64];
            if (names == Names::OneBasis)
                std::snprintf(name, sizeof name, "/IMG_2023_%05d.jpeg", i);
            else
                std::snprintf(name, sizeof name, "/%s-%05d.%s", kWords[i % kWords.size()], i,
                              kExtensions[i % kExtensions.size()]);
            int fd = open((dir_ + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) close(fd);
        }
    }
    ~BigDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    // As the program starts in the directory.
    std::unique_ptr<HostFiles> Open() {
        return std::make_unique<HostFiles>(
            fileSystem_, std::vector<platform::host::HostDrive>{{'C', DriveKind::kHardDisk, root_}},
            dir_);
    }

  private:
    PosixFileSystem fileSystem_;
    std::string root_;
    std::string dir_;
};

BigDirectory& Directory(Names names, int count) {
    static std::map<std::pair<Names, int>, std::unique_ptr<BigDirectory>> made;
    auto& directory = made[{names, count}];
    if (!directory) directory = std::make_unique<BigDirectory>(names, count);
    return *directory;
}

int ScanFirstTable(HostFiles& files) {
    platform::SearchRec rec;
    int count = 0;
    for (std::uint16_t e = files.FindFirst("*.*", 0x31, rec); e == 0 && count < kTableCapacity;
         e = files.FindNext(rec))
        ++count;
    return count;
}

// A directory seen for the first time: read, sorted and given its short names.
void FirstVisit(benchmark::State& state) {
    BigDirectory& directory = Directory(Names::OneBasis, 50'000);
    for (auto _ : state) {
        auto files = directory.Open();
        benchmark::DoNotOptimize(ScanFirstTable(*files));
    }
}
BENCHMARK(FirstVisit)->Unit(benchmark::kMillisecond);

void FirstVisitManyBases(benchmark::State& state) {
    BigDirectory& directory = Directory(Names::ManyBases, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto files = directory.Open();
        benchmark::DoNotOptimize(ScanFirstTable(*files));
    }
}
BENCHMARK(FirstVisitManyBases)
    ->Arg(2'000)
    ->Arg(50'000)
    ->Arg(200'000)
    ->ArgNames({"names"})
    ->Unit(benchmark::kMillisecond);

// A pattern other than *.* is matched against the short names: the search goes through the
// whole directory.
void SearchByPattern(benchmark::State& state) {
    BigDirectory& directory = Directory(Names::ManyBases, static_cast<int>(state.range(0)));
    for (auto _ : state) {
        auto files = directory.Open();
        platform::SearchRec rec;
        int count = 0;
        for (std::uint16_t e = files->FindFirst("*.C", 0x31, rec); e == 0; e = files->FindNext(rec))
            ++count;
        benchmark::DoNotOptimize(count);
    }
}
BENCHMARK(SearchByPattern)
    ->Arg(50'000)
    ->Arg(200'000)
    ->ArgNames({"names"})
    ->Unit(benchmark::kMillisecond);

// The same directory again, its listing unchanged and kept.
void AgainUnchanged(benchmark::State& state) {
    BigDirectory& directory = Directory(Names::OneBasis, 50'000);
    auto files = directory.Open();
    // A listing is kept only once its directory's time stamps are safely in the past.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ScanFirstTable(*files);
    for (auto _ : state) benchmark::DoNotOptimize(ScanFirstTable(*files));
}
BENCHMARK(AgainUnchanged)->Unit(benchmark::kMillisecond);

// Enter at the first prompt ("*") in the start directory, up to the table the browser draws:
// the path split, the scan, the ordering and the drive lines, on the host's files behind the
// test machine's screen and keyboard. The program starts afresh each time (not timed).
void EnterToList(benchmark::State& state) {
    BigDirectory& directory = Directory(Names::ManyBases, static_cast<int>(state.range(0)));
    platform::virtual_pc::VirtualMachine vm;
    vm.Start();
    for (auto _ : state) {
        state.PauseTiming();
        auto files = directory.Open();
        platform::Backend backend = platform::TheMachine().backend;
        backend.files = files.get();
        platform::Machine machine(backend);
        platform::InstallMachine(machine);
        state.ResumeTiming();

        benchmark::DoNotOptimize(EnterAndList());
    }
    vm.Start();  // the machine installed last is gone: the test machine's own again
}
BENCHMARK(EnterToList)
    ->Arg(100)
    ->Arg(2'000)
    ->Arg(50'000)
    ->Arg(200'000)
    ->ArgNames({"names"})
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
