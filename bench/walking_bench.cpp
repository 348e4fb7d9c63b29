// The player's walking over the sample world in a 640 x 480 view with the lighting on (darkness,
// the house's lamp in view) and three statics on every cell around: one step asked for, tested,
// acknowledged (the map centre moves, land and statics load) and walked frame by frame, each
// frame scrolling the ring and repainting the strips that came into view; and a path search that
// takes 5000 nodes. Each is reported with its ratio to a plain copy of a 640 x 480 frame measured
// in the same run (frame_copies). In an optimised build a step must stay under 1 ms and the
// search under 2 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/app.h"
#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "net/clientsock.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/graphicmanager.h"
#include "render/huemanager.h"
#include "render/thelightthingie.h"
#include "sampleset.h"
#include "world/mapmanager.h"
#include "world/movehooks.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = bench::FRAME_WIDTH;
constexpr int HEIGHT = bench::FRAME_HEIGHT;
constexpr int EAST = 2, WEST = 6;
constexpr int STEPS_EACH_WAY = 8;
constexpr std::uint16_t STATICS_PER_CELL[] = {world::item::WALL_POST, world::item::CHAIR, world::item::CHEST};
// The area the walk keeps to, with statics on every cell around it.
constexpr int STATICS_RANGE = MapManager::LAND_RANGE + STEPS_EACH_WAY;

int lastSequence = 0;

void RememberSequence(std::uint8_t, std::uint8_t sequence)
{
    lastSequence = sequence;
}

// The sample world in a 640 x 480 frame with the player south of the house's lamp, ready to walk;
// with `crowded`, three more statics on every cell around.
class SampleWorldWalk {
public:
    explicit SampleWorldWalk(bool crowded)
    {
        ok = sample.ok;
        if (!ok)
            return;
        if (PointerManager == nullptr)
            CreatePointerManager();
        CObjectManager::startup();
        HueManager::startup();
        LoadAnimInfoFile();
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        thelightthingie::startup();
        PathManager::startup();
        MoveManager::ResetAll();
        frame.assign(WIDTH * HEIGHT, 0);
        screenWidth = WIDTH;
        screenHeight = HEIGHT;
        GraphicManager::pMainBitmap = frame.data();
        moveHooks = {RememberSequence, nullptr, nullptr};
        CApp::pSock = EK_NEW CClientSock;
        pPlayerObject = EK_NEW CPlayer(0x100, world::body::HUMAN, 0);
        pPlayerObject->direction = EAST;
        const int x = world::LAMP_X + 2, y = world::LAMP_Y + 3;
        pPlayerObject->ToWorld(Coords(x, y, 0));
        MapManager::point_at(x, y, 0, 0);
        pPlayerObject->FixDrawVals();
        if (crowded)
            FillWithStatics(x, y);
        darkness = 10;
        DrawManager::CalcPopAltitude();
        RepaintWholeFrame();
        UpdateDirtyRects();
    }

    ~SampleWorldWalk()
    {
        if (!ok)
            return;
        PathManager::shutdown();
        delete pPlayerObject;
        delete CApp::pSock;
        CApp::pSock = nullptr;
        moveHooks = MOVE_HOOKS{};
        DrawMapThingie::ClearTable();
        CObjectManager::ResetAll();
        thelightthingie::shutdown();
        GraphicManager::pMainBitmap = nullptr;
    }

    // One key press in `direction`, acknowledged at once, walked to its end with a frame drawn
    // after every tick.
    static void Key(int direction)
    {
        MoveManager::KB_Move_Player(direction + 1, 0);
        MoveManager::Handle_Receive_Move(lastSequence);
        while (MoveManager::MoveQueueSize > 0) {
            mainLoopTime += 100;
            MoveManager::Update();
            UpdateDirtyRects();
        }
    }

    // Land on every cell of the draw list's ring, as the map makes it around the centre.
    static void LandOverTheWholeRing()
    {
        for (int y = MapManager::mapy - DrawMapThingie::CORNER_DISTANCE;
             y < MapManager::mapy + DrawMapThingie::CORNER_DISTANCE; ++y)
            for (int x = MapManager::mapx - DrawMapThingie::CORNER_DISTANCE;
                 x < MapManager::mapx + DrawMapThingie::CORNER_DISTANCE; ++x)
                if (!HasLand(x, y))
                    MapManager::NewTerrainItem(x, y);
    }

    bool ok = false;
    std::vector<std::uint16_t> frame;

private:
    static bool HasLand(int x, int y)
    {
        for (const CDrawItem* item = DrawMapThingie::Cell(x, y); item != nullptr; item = item->next)
            if (item->IsTerrain())
                return true;
        return false;
    }

    // Statics that take no room (a chair, a chest) and a post on every other row, which the walk
    // along its own row never meets.
    static void FillWithStatics(int x, int y)
    {
        for (int cy = y - STATICS_RANGE; cy <= y + STATICS_RANGE; ++cy)
            for (int cx = x - STATICS_RANGE; cx <= x + STATICS_RANGE; ++cx)
                for (const std::uint16_t graphic : STATICS_PER_CELL) {
                    if (graphic == world::item::WALL_POST && (cy - y) % 2 == 0)
                        continue;
                    CObj* object = NewStaticObj(graphic);
                    object->ToWorld(Coords(cx, cy, 0));
                }
    }

    bench::SampleDataSet sample;
};

// East and back west along the same row: every eighth step starts with a turn, counted in.
void BM_OneStep(benchmark::State& state)
{
    SampleWorldWalk walk(true);
    if (!walk.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    int step = 0;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const int direction = (step++ / STEPS_EACH_WAY) % 2 == 0 ? EAST : WEST;
        SampleWorldWalk::Key(direction);
        benchmark::DoNotOptimize(walk.frame.data());
    }
    copies.Report();
}
BENCHMARK(BM_OneStep)->Unit(benchmark::kMicrosecond);

// A search whose goal lies too high to be met: it takes its 5000 nodes over the land of the whole
// ring (cells past the ring read the ring's cells again, so the land never ends).
void BM_PathSearch5000Nodes(benchmark::State& state)
{
    SampleWorldWalk walk(false);
    if (!walk.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    SampleWorldWalk::LandOverTheWholeRing();
    const CPlayer& player = *pPlayerObject;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        benchmark::DoNotOptimize(PathManager::FindPath(player.locX, player.locY, 0, player.locX + 40,
                                                       player.locY + 40, 100, PathManager::MAX_NODES, 1));
    }
    copies.Report();
    state.counters["nodes_taken"] = PathManager::Nodes;
}
BENCHMARK(BM_PathSearch5000Nodes)->Unit(benchmark::kMillisecond);

// The server's kind of search: round the house to the far side of it, at most 500 nodes.
void BM_PathSearchRoundTheHouse(benchmark::State& state)
{
    SampleWorldWalk walk(false);
    if (!walk.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    const int x = world::HOUSE_X0 - 2, y = world::HOUSE_Y0 + 3;
    bench::FrameCopies copies(state);
    for (auto _ : state)
        benchmark::DoNotOptimize(PathManager::FindPath(x, y, 0, world::HOUSE_X1 + 2, y, 0, 500, 1));
    copies.Report();
    state.counters["nodes_taken"] = PathManager::Nodes;
}
BENCHMARK(BM_PathSearchRoundTheHouse)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
