// Serial lookup and server updates with 2,000 dynamic objects in the world: lookups and updates
// per second, and the time of a full container listing of 200 items (it must stay under 1 ms
// for serial lookup to remain a walk of the dynamic list).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "foundation/pointermanager.h"
#include "world/containerobj.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"

namespace {

constexpr int WORLD_OBJECTS = 2000;
constexpr int LISTING_ITEMS = 200;
constexpr std::uint32_t ITEM_BIT = 0x40000000;
constexpr int CENTRE = 1000;
constexpr std::uint16_t GRAPHIC = 3630;

std::uint32_t WorldSerial(int n)
{
    return ITEM_BIT | static_cast<std::uint32_t>(n + 1);
}

// 2,000 items around the map centre, each reported once.
class World {
public:
    World()
    {
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        MapManager::mapx = CENTRE;
        MapManager::mapy = CENTRE;
        for (int n = 0; n < WORLD_OBJECTS; ++n)
            Report(n, n);
    }
    ~World()
    {
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }

    static void Report(int n, int step)
    {
        CObjectManager::HandleMove(WorldSerial(n), GRAPHIC, 0, 1, CENTRE - 15 + step % 30, CENTRE - 15 + n % 30, 0, 0,
                                   0, 0);
    }
};

void BM_GetDynamicObjById(benchmark::State& state)
{
    World world;
    int n = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(CObjectManager::GetDynamicObjById(WorldSerial(n)));
        n = (n + 7919) % WORLD_OBJECTS;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_GetDynamicObjById);

void BM_HandleMove(benchmark::State& state)
{
    World world;
    int n = 0;
    int step = 0;
    for (auto _ : state) {
        World::Report(n, ++step);
        n = (n + 7919) % WORLD_OBJECTS;
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HandleMove);

// A container's whole contents sent again, as the server does when its window opens.
void BM_ContainerListing(benchmark::State& state)
{
    World world;
    const std::uint32_t chestSerial = ITEM_BIT | 0x100000;
    auto* chest = EK_NEW CContainerObj(chestSerial, GRAPHIC, 0, 1);
    chest->ToWorld(Coords(CENTRE, CENTRE, 0));
    for (auto _ : state) {
        for (int i = 0; i < LISTING_ITEMS; ++i)
            CObjectManager::HandleObjToObj(ITEM_BIT | static_cast<std::uint32_t>(0x200000 + i), GRAPHIC, 0, 1, i, i,
                                           chestSerial, 0);
    }
    state.SetItemsProcessed(state.iterations() * LISTING_ITEMS);
}
BENCHMARK(BM_ContainerListing)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
