// Look-ups of the data file cache over the sample data set. In the maximum install a record costs
// one multiplication and an addition past its checks; a hit in the disk cache one chain walk and
// one move to the front of the used list. Every look-up finds a record: the map blocks of the
// painted region, and the item art records that exist in the data set, in turn.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "sampleset.h"
#include "world/dhdcache.h"
#include "world/versionmanager.h"

namespace {

namespace world = datagen::world;
using bench::SampleDataSet;

// Look-ups per iteration of the item benchmarks.
constexpr int ITEM_LOOKUPS = 4096;

// The map blocks of the painted region, which every look-up walks in turn.
std::vector<int> RegionBlocks()
{
    std::vector<int> blocks;
    for (int x = world::REGION_X; x < world::REGION_X + world::REGION_SIZE; x += world::BLOCK_SIZE)
        for (int y = world::REGION_Y; y < world::REGION_Y + world::REGION_SIZE; y += world::BLOCK_SIZE)
            blocks.push_back(world::BlockNumber(x, y));
    return blocks;
}

// The art records of items that hold bytes in the open data set.
std::vector<int> ItemArtRecords()
{
    std::vector<int> records;
    for (int index = static_cast<int>(world::ItemArtNumber(0)); index < NUM_ART; ++index) {
        std::int32_t length = 0;
        if (CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, index, &length, nullptr) != nullptr && length > 0)
            records.push_back(index);
    }
    return records;
}

void LookUpMapBlocks(benchmark::State& state, SampleDataSet::Install install)
{
    const SampleDataSet sample(install);
    if (!sample.ok) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    const std::vector<int> blocks = RegionBlocks();
    bench::FrameCopies copies(state);
    for (auto _ : state)
        for (const int block : blocks)
            benchmark::DoNotOptimize(CDHDCache::GetCacheItem(MAP0_MUL, block));
    copies.Report();
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks.size()));
}

void LookUpArtItems(benchmark::State& state, SampleDataSet::Install install)
{
    const SampleDataSet sample(install);
    if (!sample.ok) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    const std::vector<int> records = ItemArtRecords();
    if (records.empty()) {
        state.SkipWithError("the data set holds no item art");
        return;
    }
    std::size_t next = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state)
        for (int n = 0; n < ITEM_LOOKUPS; ++n) {
            std::int32_t length = 0;
            benchmark::DoNotOptimize(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, records[next], &length, nullptr));
            next = next + 1 < records.size() ? next + 1 : 0;
        }
    copies.Report();
    state.counters["records"] = static_cast<double>(records.size());
    state.SetItemsProcessed(state.iterations() * ITEM_LOOKUPS);
}

void BM_MaximumInstallRecordLookups(benchmark::State& state)
{
    LookUpMapBlocks(state, SampleDataSet::Install::Maximum);
}
BENCHMARK(BM_MaximumInstallRecordLookups);

void BM_DiskCacheRecordHits(benchmark::State& state)
{
    LookUpMapBlocks(state, SampleDataSet::Install::DiskCache);
}
BENCHMARK(BM_DiskCacheRecordHits);

void BM_MaximumInstallItemLookups(benchmark::State& state)
{
    LookUpArtItems(state, SampleDataSet::Install::Maximum);
}
BENCHMARK(BM_MaximumInstallItemLookups);

void BM_DiskCacheItemHits(benchmark::State& state)
{
    LookUpArtItems(state, SampleDataSet::Install::DiskCache);
}
BENCHMARK(BM_DiskCacheItemHits);

}  // namespace

BENCHMARK_MAIN();
