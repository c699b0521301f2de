// Listing a directory of 50 000 files to the browser's first page: the search runs until the
// entry table is full (512 entries), as the directory scan does.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <thread>

#include "platform/host/host_files.h"

namespace {

constexpr int kFiles = 50'000;
constexpr int kTableCapacity = 512;

using platform::host::DriveKind;
using platform::host::HostFiles;
using platform::host::PosixFileSystem;

// The files share one long prefix, so that their short names need tails up to ~50000.
class BigDirectory {
  public:
    BigDirectory() {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "torlane-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        root_ = pattern;
        dir_ = root_ + "/Holiday Photos";
        std::filesystem::create_directory(dir_);
        for (int i = 0; i < kFiles; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "/IMG_2023_%05d.jpeg", i);
            int fd = open((dir_ + name).c_str(), O_CREAT | O_WRONLY | O_CLOEXEC, 0644);
            if (fd >= 0) close(fd);
        }
    }
    ~BigDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(root_, ignored);
    }
    std::unique_ptr<HostFiles> Open() {
        return std::make_unique<HostFiles>(
            fileSystem_, std::vector<platform::host::HostDrive>{{'C', DriveKind::LocalDisk, root_}},
            dir_);
    }

  private:
    PosixFileSystem fileSystem_;
    std::string root_;
    std::string dir_;
};

BigDirectory& Directory() {
    static BigDirectory directory;
    return directory;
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
    BigDirectory& directory = Directory();
    for (auto _ : state) {
        auto files = directory.Open();
        benchmark::DoNotOptimize(ScanFirstTable(*files));
    }
}
BENCHMARK(FirstVisit)->Unit(benchmark::kMillisecond);

// The same directory again, its listing unchanged and kept.
void AgainUnchanged(benchmark::State& state) {
    BigDirectory& directory = Directory();
    auto files = directory.Open();
    // A listing is kept only once its directory's time stamps are safely in the past.
    std::this_thread::sleep_for(std::chrono::seconds(3));
    ScanFirstTable(*files);
    for (auto _ : state) benchmark::DoNotOptimize(ScanFirstTable(*files));
}
BENCHMARK(AgainUnchanged)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
