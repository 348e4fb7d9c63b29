// The recorded heap against plain malloc/free, and the cost of a release as the number of
// earlier allocations and of live blocks grows: it must not (live blocks are found by address,
// not by a walk), with 10,000,000 blocks live as well as with 10.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <vector>

#include "benchsupport.h"
#include "foundation/memorymanager.h"

namespace {

constexpr int PAIRS = 1000000;
constexpr std::size_t BLOCK = 32;

void BM_RecordedHeapPairs(benchmark::State& state)
{
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            char* block = EK_NEW char[BLOCK];
            benchmark::DoNotOptimize(block);
            delete[] block;
        }
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations() * PAIRS);
}
BENCHMARK(BM_RecordedHeapPairs)->Unit(benchmark::kMillisecond);

void BM_MallocPairs(benchmark::State& state)
{
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (int i = 0; i < PAIRS; ++i) {
            void* block = std::malloc(BLOCK);
            benchmark::DoNotOptimize(block);
            std::free(block);
        }
    }
    copies.Report();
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
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        char* block = EK_NEW char[BLOCK];
        benchmark::DoNotOptimize(block);
        delete[] block;
    }
    copies.Report();
}
BENCHMARK(BM_ReleaseAfterEarlierAllocations)->Arg(10)->Arg(10000000);

// With `range(0)` blocks live, one of them (in a scattered order) is released and a new one takes
// its place: the release looks the block up among all the live ones.
void BM_ReleaseAmongLiveBlocks(benchmark::State& state)
{
    const auto live = static_cast<std::size_t>(state.range(0));
    std::vector<char*> blocks(live);
    for (char*& block : blocks)
        block = EK_NEW char[BLOCK];
    std::uint64_t next = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        // A multiplicative step of the golden ratio visits the blocks far apart from each other.
        next = (next + 11400714819323198485ull) % live;
        char*& block = blocks[next];
        delete[] block;
        block = EK_NEW char[BLOCK];
        benchmark::DoNotOptimize(block);
    }
    copies.Report();
    state.counters["live_blocks"] = static_cast<double>(MemoryManager::figures().liveBlocks);
    for (char* block : blocks)
        delete[] block;
}
BENCHMARK(BM_ReleaseAmongLiveBlocks)->Arg(10)->Arg(10000000);

// The same with plain malloc and free, for the part of the cost that the memory itself takes.
void BM_MallocFreeAmongLiveBlocks(benchmark::State& state)
{
    const auto live = static_cast<std::size_t>(state.range(0));
    std::vector<void*> blocks(live);
    for (void*& block : blocks)
        block = std::malloc(BLOCK);
    std::uint64_t next = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        next = (next + 11400714819323198485ull) % live;
        void*& block = blocks[next];
        std::free(block);
        block = std::malloc(BLOCK);
        benchmark::DoNotOptimize(block);
    }
    copies.Report();
    for (void* block : blocks)
        std::free(block);
}
BENCHMARK(BM_MallocFreeAmongLiveBlocks)->Arg(10)->Arg(10000000);

}  // namespace

BENCHMARK_MAIN();
