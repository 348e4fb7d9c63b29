// Effects and weather over the sample world in a 640 x 480 view at the crossroads: 40 drops of
// rain, a fireball flying across the view with its art turned to its direction, and an explosion
// playing at the crossroads. One benchmark is a whole frame: one tick of the weather and of every
// effect, the world repainted with the lighting on, then the windows (the drops) drawn over it;
// the other is the tick alone. A flight that lands is sent again, so that one is always in the
// air. Each is reported with its ratio to a plain copy of a 640 x 480 frame measured in the same
// run (frame_copies).

#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "app/app.h"
#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "gui/weathermanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "render/graphicmanager.h"
#include "sampleworldscene.h"
#include "world/animcrap.h"
#include "world/worldview.h"

namespace {

namespace world = datagen::world;

constexpr int WIDTH = 640;
constexpr int HEIGHT = 480;
constexpr int RAIN_DROPS = 40;
constexpr int RAIN_TEMPERATURE = 10;
constexpr unsigned int SEED = 21;
// The server repeats its weather message well within the silence after which rain fades.
constexpr int WEATHER_MESSAGE_TICKS = 100;
constexpr std::uint8_t FIREBALL_SPEED = 0;
constexpr std::uint8_t EXPLOSION_SPEED = 1;
constexpr std::uint8_t EXPLOSION_TICKS = 255;

// The sample world with the player at the crossroads, rain, an explosion and a fireball, drawn
// into a 640 x 480 frame as the ring.
class EffectsScene : public bench::SampleWorldScene {
public:
    EffectsScene() : SampleWorldScene(world::START_X, world::START_Y, Windows::FRAMEWORK)
    {
        if (!ok)
            return;
        SeedRandom(SEED);
        animCrap::startup();
        WeatherManager::startup();
        GraphicManager::gameplayWindowPixelWidth = WIDTH;
        GraphicManager::gameplayWindowPixelHeight = HEIGHT;
        darkness = 4;
        DrawManager::CalcPopAltitude();
        WeatherManager::HandleWeatherChange(WeatherManager::RAIN, RAIN_DROPS, RAIN_TEMPERATURE);
        KeepEffectsGoing();
        RepaintWholeFrame();
        UpdateDirtyRects();
    }

    ~EffectsScene()
    {
        if (!ok)
            return;
        WeatherManager::shutdown();
        animCrap::shutdown();
        darkness = 0;
    }

    // One tick of the weather and of every effect window.
    void Tick()
    {
        if (++ticks % WEATHER_MESSAGE_TICKS == 0)
            WeatherManager::HandleWeatherChange(WeatherManager::RAIN, RAIN_DROPS, RAIN_TEMPERATURE);
        WeatherManager::UpdateWeather();
        CGumpManager::Update();
        KeepEffectsGoing();
    }

    // The effect windows alive now.
    static int NumEffects()
    {
        int n = 0;
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            n += g->IsMissileGump() ? 1 : 0;
        return n;
    }


private:
    // A fireball that landed is sent again from beyond the view's west corner to beyond its east
    // corner, and an explosion that ended plays again at the crossroads.
    static void KeepEffectsGoing()
    {
        bool flying = false, exploding = false;
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext) {
            if (!g->IsMissileGump())
                continue;
            (static_cast<CMissileGump*>(g)->stationary != 0 ? exploding : flying) = true;
        }
        const int x = world::START_X, y = world::START_Y;
        if (!flying)
            CGumpManager::DoMissile(world::effect::FIREBALL, Coords(x - 16, y + 16, 20), Coords(x + 16, y - 16, 20),
                                    FIREBALL_SPEED, 0, 0);
        if (!exploding)
            CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, world::effect::PLACE_EXPLOSION,
                                   Coords(x + 2, y - 2, 0), Coords(), EXPLOSION_SPEED, EXPLOSION_TICKS, 0, 0, 0, 0);
    }

    int ticks = 0;
};

void BM_FrameWithRainAndAMissile(benchmark::State& state)
{
    EffectsScene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    RECT screen{0, 0, WIDTH, HEIGHT};
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        scene.Tick();
        RepaintWholeFrame();
        UpdateDirtyRects();
        CGumpManager::DrawAllGumps(&screen, 1);
        benchmark::DoNotOptimize(scene.frame.data());
        benchmark::ClobberMemory();
    }
    copies.Report();
    state.counters["drops"] = WeatherManager::NumParticles();
    state.counters["effects"] = EffectsScene::NumEffects();
}
BENCHMARK(BM_FrameWithRainAndAMissile)->Unit(benchmark::kMillisecond);

// The tick alone: 40 drops moved, the fireball and the explosion advanced and relisted.
void BM_TickOfRainAndEffects(benchmark::State& state)
{
    EffectsScene scene;
    if (!scene.ok) {
        state.SkipWithError("the sample world could not be written");
        return;
    }
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        scene.Tick();
        benchmark::ClobberMemory();
    }
    copies.Report();
}
BENCHMARK(BM_TickOfRainAndEffects)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
