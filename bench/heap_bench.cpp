// The recorded heap against plain malloc/free, and the cost of a release as the number of
// earlier allocations grows: it must not (live blocks are found by address, not by a walk).

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <vector>

#include "foundation/memorymanager.h"

namespace {

constexpr int PAIRS = 1000000;
constexpr std::size_t BLOCK = 32;

void BM_RecordedHeapPairs(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            char* block = EK_NEW char[BLOCK];
            benchmark::DoNotOptimize(block);
            delete[] block;
        }
    }
    state.SetItemsProcessed(state.iterations() * PAIRS);
}
BENCHMARK(BM_RecordedHeapPairs)->Unit(benchmark::kMillisecond);

void BM_MallocPairs(benchmark::State& state)
{
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            void* block = std::malloc(BLOCK);
            benchmark::DoNotOptimize(block);
            std::free(block);
        }
    }
    state.SetItemsProcessed(state.iterations() * PAIRS);
}
BENCHMARK(BM_MallocPairs)->Unit(benchmark::kMillisecond);

// One allocate/release pair after `range(0)` earlier allocations were made and released.
void BM_ReleaseAfterEarlierAllocations(benchmark::State& state)
{
    const auto earlier = static_cast<std::size_t>(state.range(0));
    std::vector<char*> blocks;
    blocks.reserve(4096);
    for (std::size_t done = 0; done < earlier; done += blocks.size()) {
        blocks.clear();
        for (std::size_t i = 0; i < 4096 && done + i < earlier; ++i)
            blocks.push_back(EK_NEW char[BLOCK]);
        for (char* block : blocks)
            delete[] block;
    }
    for (auto _ : state) {
        char* block = EK_NEW char[BLOCK];
        benchmark::DoNotOptimize(block);
        delete[] block;
    }
}
BENCHMARK(BM_ReleaseAfterEarlierAllocations)->Arg(10)->Arg(10000000);

}  // namespace

BENCHMARK_MAIN();
