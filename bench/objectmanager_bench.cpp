// Serial lookup and server updates with 2,000 dynamic objects in the sample world: lookups and
// updates per second, and the time of a full container listing of 200 items (it must stay under
// 1 ms). The sample data set is open, so that the items' tile data and art exist as they do in a
// game.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "sampleset.h"
#include "world/containerobj.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"

namespace {

namespace world = datagen::world;

constexpr int WORLD_OBJECTS = 2000;
constexpr int LISTING_ITEMS = 200;
constexpr std::uint32_t ITEM_BIT = 0x40000000;
constexpr int CENTRE_X = world::START_X;
constexpr int CENTRE_Y = world::START_Y;
constexpr std::uint16_t GRAPHIC = world::item::ORB;
constexpr std::uint16_t CONTAINER = world::item::CHEST;

std::uint32_t WorldSerial(int n)
{
    return ITEM_BIT | static_cast<std::uint32_t>(n + 1);
}

// 2,000 items around the start position of the painted region, each reported once.
class World {
public:
    World()
    {
        if (!sample.ok)
            return;
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        MapManager::startup();
        MapManager::point_at(CENTRE_X, CENTRE_Y, 0, 0);
        for (int n = 0; n < WORLD_OBJECTS; ++n)
            Report(n, n);
    }
    ~World()
    {
        if (!sample.ok)
            return;
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static void Report(int n, int step)
    {
        CObjectManager::HandleMove(WorldSerial(n), GRAPHIC, 0, 1, CENTRE_X - 15 + step % 30, CENTRE_Y - 15 + n % 30,
                                   0, 0, 0, 0);
    }

    bool ok() const { return sample.ok; }

private:
    bench::SampleDataSet sample;
};

void BM_GetDynamicObjById(benchmark::State& state)
{
    World world;
    if (!world.ok()) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    int n = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(CObjectManager::GetDynamicObjById(WorldSerial(n)));
        n = (n + 7919) % WORLD_OBJECTS;
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetDynamicObjById);

void BM_HandleMove(benchmark::State& state)
{
    World world;
    if (!world.ok()) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    int n = 0;
    int step = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        World::Report(n, ++step);
        n = (n + 7919) % WORLD_OBJECTS;
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleMove);

// A container's whole contents sent again, as the server does when its window opens.
void BM_ContainerListing(benchmark::State& state)
{
    World world;
    if (!world.ok()) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    const std::uint32_t chestSerial = ITEM_BIT | 0x100000;
    auto* chest = EK_NEW CContainerObj(chestSerial, CONTAINER, 0, 1);
    chest->ToWorld(Coords(CENTRE_X, CENTRE_Y, 0));
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (int i = 0; i < LISTING_ITEMS; ++i)
            CObjectManager::HandleObjToObj(ITEM_BIT | static_cast<std::uint32_t>(0x200000 + i), GRAPHIC, 0, 1, i, i,
                                           chestSerial, 0);
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations() * LISTING_ITEMS);
}
BENCHMARK(BM_ContainerListing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
