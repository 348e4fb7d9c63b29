// Eight health bars open over the sample world at the crossroads, each of a mobile standing
// around the player: a burst of 1,000 hit-point, mana and stamina packets (0xA1-0xA3, in turn,
// over the eight mobiles, their values changing) through the real dispatch, each redrawing the
// bar it reaches, then the frame: the world repainted and every window drawn over it. Reported
// with the burst and the frame apart and beside a plain copy of a 640 x 480 frame measured in the
// same run (frame_copies); the goal is the whole under 5 ms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "app/app.h"
#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "ingame/statusgump.h"
#include "net/packetmanager.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "sampleworldscene.h"
#include "world/mobile.h"

namespace {

namespace world = datagen::world;

constexpr int BARS = 8;
constexpr int PACKETS = 1000;
constexpr std::uint32_t FIRST_MOBILE = 0x1000;

class StatusBarsScene : public bench::SampleWorldScene {
public:
    StatusBarsScene() : SampleWorldScene(world::START_X, world::START_Y, Windows::FRAMEWORK)
    {
        if (!ok)
            return;
        FontManager::startup();
        GraphicManager::gameplayWindowPixelWidth = bench::FRAME_WIDTH;
        GraphicManager::gameplayWindowPixelHeight = bench::FRAME_HEIGHT;
        DrawManager::CalcPopAltitude();
        for (int i = 0; i < BARS; ++i) {
            auto* mobile = EK_NEW CMobile(FIRST_MOBILE + i, world::body::ANIMAL, 0);
            mobile->ToWorld(Coords(world::START_X - 4 + i, world::START_Y + 3, 0));
            auto* bar = EK_NEW CStatusGump(mobile, 1);
            bar->x = 10 + (i % 4) * bar->minWidth;
            bar->y = 10 + (i / 4) * bar->minHeight;
            std::snprintf(bar->status.name, sizeof bar->status.name, "Beast %d", i);
            bar->PutInGump(nullptr);
        }
        RepaintWholeFrame();
        UpdateDirtyRects();
    }
    ~StatusBarsScene()
    {
        if (ok)
            FontManager::shutdown();
    }
};

template <typename Layout>
std::vector<std::uint8_t> Vital(std::uint32_t serial, std::uint16_t maximum, std::uint16_t current)
{
    PacketStorage<Layout> packet;
    InitPacket(&packet, Layout::TYPE);
    AddFieldsToPacket(&packet, serial, maximum, current);
    return std::vector<std::uint8_t>(packet.data, packet.data + PacketLength(&packet));
}

// The burst: hit points, mana and stamina in turn, each for the next of the eight mobiles.
std::vector<std::vector<std::uint8_t>> Burst()
{
    std::vector<std::vector<std::uint8_t>> packets;
    for (int n = 0; n < PACKETS; ++n) {
        const std::uint32_t serial = FIRST_MOBILE + n % BARS;
        const auto maximum = std::uint16_t{50}, current = static_cast<std::uint16_t>(n % 51);
        switch (n % 3) {
        case 0: packets.push_back(Vital<PDSTRUCT_HP_HEALTH>(serial, maximum, current)); break;
        case 1: packets.push_back(Vital<PDSTRUCT_MANA_HEALTH>(serial, maximum, current)); break;
        default: packets.push_back(Vital<PDSTRUCT_FAT_HEALTH>(serial, maximum, current)); break;
        }
    }
    return packets;
}

void BM_HealthBurstWithEightBarsAndFrame(benchmark::State& state)
{
    StatusBarsScene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    std::vector<std::vector<std::uint8_t>> burst = Burst();
    RECT screen{0, 0, bench::FRAME_WIDTH, bench::FRAME_HEIGHT};
    const double copySeconds = bench::FrameCopySeconds();
    using Clock = std::chrono::steady_clock;
    Clock::duration burstTime{}, frameTime{};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        for (std::vector<std::uint8_t>& bytes : burst) {
            PDSTRUCT view(bytes.data(), static_cast<int>(bytes.size()));
            PacketManager::Dispatch(&view);
        }
        const auto received = Clock::now();
        RepaintWholeFrame();
        UpdateDirtyRects();
        CGumpManager::DrawAllGumps(&screen, 1);
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
        burstTime += received - start;
        frameTime += Clock::now() - received;
    }
    copies.Report();
    const double iterations = static_cast<double>(state.iterations());
    const double burstSeconds = std::chrono::duration<double>(burstTime).count() / iterations;
    const double frameSeconds = std::chrono::duration<double>(frameTime).count() / iterations;
    state.counters["bars"] = numStatusGumps;
    state.counters["burst_ms"] = burstSeconds * 1e3;
    state.counters["frame_ms"] = frameSeconds * 1e3;
    state.counters["burst_frame_copies"] = burstSeconds / copySeconds;
    state.counters["frame_frame_copies"] = frameSeconds / copySeconds;
}
BENCHMARK(BM_HealthBurstWithEightBarsAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
