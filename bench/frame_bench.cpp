// The world frame over the sample world in a 640 x 480 view: a whole repaint with land on every
// cell, three statics on every cell and the lighting on (darkness with the lamp's light in view),
// and the repaint of the dirty rectangles of one item moving a cell each frame. Each is reported
// with its ratio to a plain copy of a 640 x 480 frame measured in the same run (frame_copies). In
// an optimised build the whole repaint must stay under 2 ms and the moving item under 0.1 ms.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "sampleworldscene.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr std::uint16_t STATICS_PER_CELL[] = {world::item::WALL_POST, world::item::CHAIR, world::item::CHEST};

// The sample world with the player at the house's lamp, three more statics on every cell around,
// and a 640 x 480 frame drawn into as the ring.
class SampleWorldFrame : public bench::SampleWorldScene {
public:
    SampleWorldFrame() : SampleWorldScene(world::LAMP_X + 2, world::LAMP_Y + 3)
    {
        if (!ok)
            return;
        FillWithStatics(world::LAMP_X + 2, world::LAMP_Y + 3);
        darkness = 10;
        DrawManager::CalcPopAltitude();
    }

private:
    static void FillWithStatics(int x, int y)
    {
        for (int cy = y - MapManager::LAND_RANGE; cy <= y + MapManager::LAND_RANGE; ++cy)
            for (int cx = x - MapManager::LAND_RANGE; cx <= x + MapManager::LAND_RANGE; ++cx)
                for (const std::uint16_t graphic : STATICS_PER_CELL) {
                    CObj* object = NewStaticObj(graphic);
                    object->ToWorld(Coords(cx, cy, 0));
                }
    }
};

void BM_WholeRepaint(benchmark::State& state)
{
    SampleWorldFrame world;
    if (!world.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        RepaintWholeFrame();
        UpdateDirtyRects();
        benchmark::DoNotOptimize(world.frame.data());
    }
    copies.Report();
}
BENCHMARK(BM_WholeRepaint)->Unit(benchmark::kMillisecond);

void BM_OneMovingItem(benchmark::State& state)
{
    SampleWorldFrame world;
    if (!world.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    RepaintWholeFrame();
    UpdateDirtyRects();
    CDynamicObj* chest = NewDynamicObj(0x40000001, world::item::CHEST, 0);
    chest->ToWorld(Coords(pPlayerObject->locX + 2, pPlayerObject->locY, 0));
    UpdateDirtyRects();
    int step = 1;
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        chest->RemoveFromDrawList();
        chest->locX = static_cast<std::int16_t>(chest->locX + step);
        step = -step;
        chest->AddToDrawList();
        UpdateDirtyRects();
        benchmark::DoNotOptimize(world.frame.data());
    }
    copies.Report();
    chest->Release();
}
BENCHMARK(BM_OneMovingItem)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
