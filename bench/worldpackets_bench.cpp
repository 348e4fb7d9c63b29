// A burst of 1,000 object reports (0x1A) from a game server over the sample world, and the frame
// that follows: the compressed stream is decoded, framed and dispatched, each report places or
// moves its object (200 items and 50 mobiles around the player, every one reported four times a
// burst, one cell further on each burst) and marks it dirty; the frame then repaints the dirty
// rectangles of the 640 x 480 view. Reported: packets per second, the burst's and the frame's
// time, and each in plain copies of a 640 x 480 frame measured in the same run. In an optimised
// build the burst must stay under 5 ms.
//
// With the minimap: one rebuild of the large minimap (5011) at the crossroads, under 2 ms; and the
// burst with the minimap open (argument 1) beside it without one (0): objects placed or moved in
// the world leave the minimap unmarked (only a move of the map, a change of light or darkness
// marks it), so the minimap rebuilds on its own schedule, 500 ms after its last rebuild, on the
// tick before the frame: the burst and its frame cost at most one rebuild more than without it.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>
#include <vector>

#include "app/app.h"
#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "gui/windowhooks.h"
#include "ingame/ingamewindows.h"
#include "ingame/radargump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "sampleset.h"
#include "serverwire.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int PACKETS = 1000;
constexpr int ITEMS = 200;
constexpr int MOBILES = 50;
constexpr int REPORTS_PER_OBJECT = PACKETS / (ITEMS + MOBILES);
constexpr int CHUNK_BYTES = 1460;  // one TCP segment at a time
constexpr std::uint32_t PLAYER_SERIAL = 0x100;
constexpr std::uint16_t ITEM_GRAPHICS[] = {world::item::CHEST, world::item::GOLD_COIN, world::item::ORB,
                                           world::item::BREAD};

// The player at the crossroads of the sample world, the data files open, a 640 x 480 frame drawn
// into as the ring, and a game server's connection.
class SampleWorld {
public:
    SampleWorld()
    {
        ok = sample.ok;
        if (!ok)
            return;
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        HueManager::startup();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        frame.assign(bench::FRAME_PIXELS, 0);
        screenWidth = bench::FRAME_WIDTH;
        screenHeight = bench::FRAME_HEIGHT;
        GraphicManager::pMainBitmap = frame.data();
        CApp::UserID = PLAYER_SERIAL;
        pPlayerObject = EK_NEW CPlayer(PLAYER_SERIAL, world::body::HUMAN, 0);
        pPlayerObject->ToWorld(Coords(world::START_X, world::START_Y, world::START_Z));
        MapManager::point_at(world::START_X, world::START_Y, world::START_Z, 0);
        theScreenX = (world::START_X - world::START_Y + MapManager::mapWidth) * 22 - bench::FRAME_WIDTH / 2;
        theScreenY = (world::START_X + world::START_Y) * 22 + 22 - bench::FRAME_HEIGHT / 2;
        DrawManager::CalcPopAltitude();
        connectedToUserserv = 1;
        sock = std::make_unique<CClientSock>();
    }

    ~SampleWorld()
    {
        if (!ok)
            return;
        sock.reset();
        connectedToUserserv = 0;
        delete pPlayerObject;
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
        GraphicManager::pMainBitmap = nullptr;
        CApp::UserID = 0;
    }

    // Hands a server's stream to the connection a segment at a time.
    void Receive(const std::vector<std::uint8_t>& stream)
    {
        for (std::size_t at = 0; at < stream.size(); at += CHUNK_BYTES) {
            const int count = static_cast<int>(std::min<std::size_t>(CHUNK_BYTES, stream.size() - at));
            sock->AcceptInput(stream.data() + at, count);
        }
    }

    bool ok = false;
    std::vector<std::uint16_t> frame;

private:
    bench::SampleDataSet sample;
    std::unique_ptr<CClientSock> sock;
};

// One object report with the fields a server sends for it: items with an amount, a hue and
// flags, mobiles with a facing, a hue and flags.
std::vector<std::uint8_t> ObjectReport(std::uint32_t serial, std::uint16_t graphic, int x, int y, bool mobile)
{
    PacketStorage<PDSTRUCT_MOVE> packet;
    InitPacket(&packet, PDSTRUCT_MOVE::TYPE);
    AddToPacket(&packet, mobile ? serial : serial | 0x80000000u);
    AddToPacket(&packet, graphic);
    if (!mobile)
        AddToPacket(&packet, std::uint16_t{1});
    AddToPacket(&packet, static_cast<std::uint16_t>(x | (mobile ? 0x8000 : 0)));
    AddToPacket(&packet, static_cast<std::uint16_t>(y | 0xC000));
    if (mobile)
        AddToPacket(&packet, std::uint8_t{2});
    AddToPacket(&packet, std::int8_t{0});
    AddToPacket(&packet, std::uint16_t{0});
    AddToPacket(&packet, std::uint8_t{0});
    if (!FinishPacket(&packet))
        return {};
    return std::vector<std::uint8_t>(packet.data, packet.data + PacketLength(&packet));
}

// The compressed stream of one burst: every object reported REPORTS_PER_OBJECT times, `shift`
// cells east of its home, the objects spread over the view around the crossroads.
std::vector<std::uint8_t> Burst(int shift)
{
    std::vector<std::uint8_t> stream;
    for (int round = 0; round < REPORTS_PER_OBJECT; ++round)
        for (int n = 0; n < ITEMS + MOBILES; ++n) {
            const bool mobile = n >= ITEMS;
            const std::uint32_t serial = mobile ? 0x1000u + n : 0x40000000u + n;
            const std::uint16_t graphic = mobile ? world::body::HUMAN : ITEM_GRAPHICS[n % std::size(ITEM_GRAPHICS)];
            const int x = world::START_X - 12 + n % 25 + shift;
            const int y = world::START_Y - 12 + n / 25 * 2;
            const std::vector<std::uint8_t> packet = ObjectReport(serial, graphic, x, y, mobile);
            const std::vector<std::uint8_t> wire = testserver::HuffmanCompress(packet.data(), packet.size());
            stream.insert(stream.end(), wire.begin(), wire.end());
        }
    return stream;
}

// Times the bursts in turn, each followed by `frame` (the work up to the repainted frame), and
// reports packets per second, the burst's and the frame's time, and each in frame copies.
template <typename Frame>
void TimeBursts(benchmark::State& state, SampleWorld& sample, const std::vector<std::uint8_t> (&bursts)[2], Frame frame)
{
    const double copySeconds = bench::FrameCopySeconds();
    using Clock = std::chrono::steady_clock;
    Clock::duration burstTime{}, frameTime{};
    int next = 1;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const auto start = Clock::now();
        sample.Receive(bursts[next]);
        const auto received = Clock::now();
        frame();
        benchmark::DoNotOptimize(sample.frame.data());
        burstTime += received - start;
        frameTime += Clock::now() - received;
        next = 1 - next;
    }
    copies.Report();
    const double iterations = static_cast<double>(state.iterations());
    const double burstSeconds = std::chrono::duration<double>(burstTime).count() / iterations;
    const double frameSeconds = std::chrono::duration<double>(frameTime).count() / iterations;
    state.counters["packets_per_s"] = PACKETS / burstSeconds;
    state.counters["burst_ms"] = burstSeconds * 1e3;
    state.counters["frame_ms"] = frameSeconds * 1e3;
    state.counters["burst_frame_copies"] = burstSeconds / copySeconds;
    state.counters["frame_frame_copies"] = frameSeconds / copySeconds;
}

void BM_ObjectReportBurstAndFrame(benchmark::State& state)
{
    SampleWorld sample;
    if (!sample.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const std::vector<std::uint8_t> bursts[2] = {Burst(0), Burst(1)};
    // The first burst makes the objects; the measured ones move them.
    sample.Receive(bursts[0]);
    RepaintWholeFrame();
    UpdateDirtyRects();
    if (CObjectManager::mobileCount != MOBILES + 1) {
        state.SkipWithError("the burst did not place every mobile");
        return;
    }
    TimeBursts(state, sample, bursts, UpdateDirtyRects);
}
BENCHMARK(BM_ObjectReportBurstAndFrame)->Unit(benchmark::kMillisecond);

constexpr int LARGE_MINIMAP = 5011;

void BM_MinimapRebuild(benchmark::State& state)
{
    SampleWorld sample;
    if (!sample.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    CGumpManager::startup();
    auto* radar = EK_NEW CRadarGump(0, 0, LARGE_MINIMAP);
    const double copySeconds = bench::FrameCopySeconds();
    bench::FrameCopies copies(state);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        radar->RedrawFrame();
        benchmark::DoNotOptimize(radar->frames[0].pBMP);
        benchmark::ClobberMemory();
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                           static_cast<double>(state.iterations());
    copies.Report();
    state.counters["rebuild_ms"] = seconds * 1e3;
    state.counters["rebuild_frame_copies"] = seconds / copySeconds;
    state.counters["cells"] = radar->sampleWidth * radar->sampleHeight;
    delete radar;
    CGumpManager::shutdown();
}
BENCHMARK(BM_MinimapRebuild)->Unit(benchmark::kMicrosecond);

// The burst and the tick and frame after it, with the minimap open or not.
void BM_ObjectReportBurstWithMinimap(benchmark::State& state)
{
    SampleWorld sample;
    if (!sample.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    CGumpManager::startup();
    InstallInGameWindows();
    if (state.range(0) != 0)
        CGumpManager::OpenGump(nullptr, LARGE_MINIMAP, nullptr, 0);
    const std::vector<std::uint8_t> bursts[2] = {Burst(0), Burst(1)};
    sample.Receive(bursts[0]);
    RepaintWholeFrame();
    CGumpManager::Update();
    UpdateDirtyRects();
    TimeBursts(state, sample, bursts, [] {
        CGumpManager::Update();
        UpdateDirtyRects();
    });
    CGumpManager::shutdown();
    gumpOpeners = GUMP_OPENERS{};
    windowHooks = WINDOW_HOOKS{};
}
BENCHMARK(BM_ObjectReportBurstWithMinimap)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
