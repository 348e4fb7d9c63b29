// Look-ups of the data file cache over the sample data set. In the maximum install a record costs
// one multiplication and an addition past its checks; a hit in the disk cache one chain walk and
// one move to the front of the used list.

#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "datagen/dataset.h"
#include "datagen/sampleworld.h"
#include "foundation/filemanager.h"
#include "world/dhdcache.h"
#include "world/verdata.h"

namespace {

namespace world = datagen::world;

// A sample data set in a temporary directory, with the cache opened over it for one benchmark:
// from the working directory (maximum install), or with the data set as the CD path and an empty
// working directory (disk cache).
class OpenSampleSet {
public:
    explicit OpenSampleSet(bool maximum)
        : dataSet(MakeDirectory()), hardDisk(MakeDirectory()), previous(std::filesystem::current_path())
    {
        std::string error;
        ok = !dataSet.empty() && !hardDisk.empty() && datagen::WriteDataSet(dataSet, {}, error);
        if (!ok)
            return;
        std::filesystem::current_path(maximum ? dataSet : hardDisk);
        FileManager::shutdown();
        FileManager::startup();
        CApp::hdConfig = maximum ? 1 : 0;
        CApp::cacheSize = 4;
        std::snprintf(CApp::CdRomPath, sizeof CApp::CdRomPath, "%s", maximum ? "" : dataSet.c_str());
        CDHDCache::startup();
        CDHDCache::Init();
        LoadVersionFile();
    }

    ~OpenSampleSet()
    {
        if (ok) {
            CDHDCache::shutdown();
            FileManager::shutdown();
        }
        std::filesystem::current_path(previous);
        std::error_code ignored;
        std::filesystem::remove_all(dataSet, ignored);
        std::filesystem::remove_all(hardDisk, ignored);
    }

    bool ok = false;

private:
    static std::string MakeDirectory()
    {
        std::string directory = (std::filesystem::temp_directory_path() / "ekbench-cache.XXXXXX").string();
        return ::mkdtemp(directory.data()) != nullptr ? directory : std::string();
    }

    std::string dataSet;
    std::string hardDisk;
    std::filesystem::path previous;
};

// The map blocks of the painted region, which every look-up walks in turn.
std::vector<int> RegionBlocks()
{
    std::vector<int> blocks;
    for (int x = world::REGION_X; x < world::REGION_X + world::REGION_SIZE; x += world::BLOCK_SIZE)
        for (int y = world::REGION_Y; y < world::REGION_Y + world::REGION_SIZE; y += world::BLOCK_SIZE)
            blocks.push_back(world::BlockNumber(x, y));
    return blocks;
}

void LookUpMapBlocks(benchmark::State& state, bool maximum)
{
    const OpenSampleSet sample(maximum);
    if (!sample.ok) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    const std::vector<int> blocks = RegionBlocks();
    for (auto _ : state)
        for (const int block : blocks)
            benchmark::DoNotOptimize(CDHDCache::GetCacheItem(MAP0_MUL, block));
    state.SetItemsProcessed(state.iterations() * static_cast<std::int64_t>(blocks.size()));
}

void LookUpArtItems(benchmark::State& state, bool maximum)
{
    const OpenSampleSet sample(maximum);
    if (!sample.ok) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    constexpr int FIRST_ITEM_ART = 16384;
    constexpr int ITEMS = 4096;
    for (auto _ : state)
        for (int index = FIRST_ITEM_ART; index < FIRST_ITEM_ART + ITEMS; ++index) {
            std::int32_t length = 0;
            benchmark::DoNotOptimize(CDHDCache::GetCacheItem(ARTIDX_MUL, ART_MUL, index, &length, nullptr));
        }
    state.SetItemsProcessed(state.iterations() * ITEMS);
}

void BM_MaximumInstallRecordLookups(benchmark::State& state)
{
    LookUpMapBlocks(state, true);
}
BENCHMARK(BM_MaximumInstallRecordLookups);

void BM_DiskCacheRecordHits(benchmark::State& state)
{
    LookUpMapBlocks(state, false);
}
BENCHMARK(BM_DiskCacheRecordHits);

void BM_MaximumInstallItemLookups(benchmark::State& state)
{
    LookUpArtItems(state, true);
}
BENCHMARK(BM_MaximumInstallItemLookups);

void BM_DiskCacheItemHits(benchmark::State& state)
{
    LookUpArtItems(state, false);
}
BENCHMARK(BM_DiskCacheItemHits);

}  // namespace

BENCHMARK_MAIN();
