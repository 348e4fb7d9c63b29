// A hostile server's flood: 100,000 new items reported (0x1A) on the cells around the player of the
// sample world, every one a serial not seen before, handled as the dispatch hands them over: each
// report looks its serial up, makes the item and puts it into the world and the draw list.
// Reported: the flood's time, and that in plain copies of a 640 x 480 frame measured in the same
// run. In an optimised build the flood must take a few seconds at most.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "net/packet.h"
#include "net/packetmanager.h"
#include "sampleworldscene.h"
#include "world/objectmanager.h"
#include "world/player.h"

namespace {

namespace world = datagen::world;

constexpr int ITEMS = 100000;
constexpr int AROUND = 8;  // the cells at most this far from the player's, the player's own too
constexpr std::uint32_t ITEM_BIT = 0x40000000;
constexpr std::uint16_t ITEM_GRAPHICS[] = {world::item::CHEST, world::item::GOLD_COIN, world::item::ORB,
                                           world::item::BREAD};

// 0x1A of item n: serial, graphic, the cell and height.
std::vector<std::uint8_t> ItemReport(int n)
{
    const std::uint32_t serial = ITEM_BIT | static_cast<std::uint32_t>(n + 1);
    const std::uint16_t graphic = ITEM_GRAPHICS[n % std::size(ITEM_GRAPHICS)];
    const int side = 2 * AROUND + 1;
    const int x = world::START_X - AROUND + n % side, y = world::START_Y - AROUND + n / side % side;
    return {0x1A, 0x00, 0x0E, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial),
            static_cast<std::uint8_t>(graphic >> 8), static_cast<std::uint8_t>(graphic),
            static_cast<std::uint8_t>(x >> 8), static_cast<std::uint8_t>(x), static_cast<std::uint8_t>(y >> 8),
            static_cast<std::uint8_t>(y), 0x00};
}

void BM_HundredThousandNewItemsAroundThePlayer(benchmark::State& state)
{
    bench::SampleWorldScene scene(world::START_X, world::START_Y);
    if (!scene.ok) {
        state.SkipWithError("cannot write the sample data set");
        return;
    }
    std::vector<std::vector<std::uint8_t>> reports;
    for (int n = 0; n < ITEMS; ++n)
        reports.push_back(ItemReport(n));
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        for (std::vector<std::uint8_t>& report : reports) {
            PDSTRUCT packet(report.data(), static_cast<int>(report.size()));
            PacketManager::Dispatch(&packet);
        }
        state.PauseTiming();
        const bool allThere = CObjectManager::GetDynamicObjById(ITEM_BIT | ITEMS) != nullptr;
        CObjectManager::ResetAll();
        pPlayerObject->ToWorld(Coords(world::START_X, world::START_Y, world::START_Z));
        state.ResumeTiming();
        if (!allThere) {
            state.SkipWithError("the last item was not made");
            return;
        }
    }
    copies.Report();
    state.SetItemsProcessed(state.iterations() * ITEMS);
}
BENCHMARK(BM_HundredThousandNewItemsAroundThePlayer)->Unit(benchmark::kSecond)->Iterations(1);

}  // namespace

BENCHMARK_MAIN();
