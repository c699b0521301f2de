// Building the browser's table for a full directory: the scan through the DOS search on the
// test machine, the two-pass ordering and the drive lines; and the ordering alone on the input
// orders that strain a quicksort.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>
#include <string>

#include "browser/drive_list.h"
#include "browser/entry_order.h"
#include "browser/entry_table.h"
#include "platform/virtual/virtual_machine.h"

namespace {

// Adding 10000 and dropping the leading digit pads the number to four digits: 7 becomes "10007",
// then "F0007.DAT". Names are distinct only for 0 to 9999.
std::string Name(int i) {
    return "F" + std::to_string(i + 10000).substr(1) + ".DAT";
}

void BM_FullDirectory(benchmark::State& state) {
    platform::virtual_pc::VirtualMachine vm;
    vm.AddDirectory("C:\\BIG");
    // Counts down from 511 to 0, making 64 directories (D504 to D0) and 448 files.
    for (int i = 511; i >= 0; --i) {
        if (i % 8 == 0)
            vm.AddDirectory("C:\\BIG\\D" + std::to_string(i));
        else
            vm.AddFile("C:\\BIG\\" + Name(i));
    }
    vm.SetCurrentDirectory("C:\\BIG");
    vm.Start();
    const ExtensionFilters filters = {CountedText<4>(kAllExtensions), CountedText<4>(kNoExtension),
                                      CountedText<4>(kNoExtension)};
    for (auto _ : state) {
        EntryTable table;
        ScanDirectory(table, platform::DosName("*.*"), filters);
        SortEntries(table);
        AddDrives(table);
        benchmark::DoNotOptimize(table.count);
    }
}
BENCHMARK(BM_FullDirectory);

// The benchmark's argument is cast to this, so the values must stay in step with the DenseRange
// below.
enum class Order { Ascending, Descending, Random, AllFiles };

void BM_Sort512(benchmark::State& state) {
    auto order = static_cast<Order>(state.range(0));
    EntryTable input;
    input.count = kEntryCapacity;
    // A fixed seed, so that repeated runs of one build sort the same shuffle.
    std::mt19937 random(1997);
    // Entries are numbered from 1. Descending gives slot 1 the number 511 and slot 512 the number
    // 0.
    for (std::size_t i = 1; i <= kEntryCapacity; ++i) {
        int n =
            order == Order::Descending ? static_cast<int>(kEntryCapacity - i) : static_cast<int>(i);
        input.entries[i].name = platform::DosName(Name(n));
        input.entries[i].kind = order != Order::AllFiles && i % 8 == 0 ? 16 : 32;
    }
    if (order == Order::Random)
        std::shuffle(input.entries.elements.begin(), input.entries.elements.end(), random);
    for (auto _ : state) {
        // SortEntries works in place, so each round needs a fresh copy, or later rounds would sort
        // an ordered table. The copying is timed too.
        EntryTable table = input;
        SortEntries(table);
        benchmark::DoNotOptimize(table.entries[1]);
    }
}
BENCHMARK(BM_Sort512)->DenseRange(0, 3)->ArgNames({"order"});

}  // namespace

BENCHMARK_MAIN();
