// Rain and snow over the sample world, seeded: particle counts per message, the fade of a silent
// server, stopping, the slots of windows deleted elsewhere, and a picture of rain over the world
// against a reference that pastes the drop picture at each particle's place.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "artset.h"
#include "effectworld.h"
#include "guitest.h"
#include "gui/weathermanager.h"
#include "gui/weatherparticle.h"
#include "gui/windowhooks.h"
#include "render/gumpart.h"

namespace {

using namespace effecttest;

std::vector<std::string> messages;

void RecordMessage(int, int, const char* text)
{
    messages.emplace_back(text);
}

class WeatherTest : public EffectWorld {
protected:
    WeatherTest()
    {
        messages.clear();
        windowHooks.systemMessage = RecordMessage;
        WeatherManager::startup();
    }
    ~WeatherTest() override
    {
        WeatherManager::shutdown();
        windowHooks = WINDOW_HOOKS{};
    }

    static std::vector<CWeatherParticle*> Particles()
    {
        std::vector<CWeatherParticle*> alive;
        for (CWeatherParticle* p : WeatherManager::rainGumps)
            if (p != nullptr)
                alive.push_back(p);
        return alive;
    }
    static int CountWindows()
    {
        int n = 0;
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            ++n;
        return n;
    }
};

TEST_F(WeatherTest, RainOfTwentyGivesTwentyParticlesMovingSixteenEachWay)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 20, 10);
    EXPECT_EQ(messages, std::vector<std::string>{"It begins to rain."});
    EXPECT_EQ(WeatherManager::NumParticles(), 20);
    EXPECT_EQ(CountWindows(), 20);
    for (CWeatherParticle* p : Particles()) {
        EXPECT_EQ(p->xSpeed, 16);
        EXPECT_EQ(p->ySpeed, 16);
        EXPECT_GE(p->life, 10);
        EXPECT_LT(p->life, 20);
        EXPECT_TRUE(p->WantScreenOffset());
    }
    CWeatherParticle* first = Particles()[0];
    const int x = first->x, y = first->y, life = first->life;
    WeatherManager::UpdateWeather();
    if (life > 1 && x - 16 >= 0 && y + 16 < HEIGHT) {
        EXPECT_EQ(first->x, x - 16);
        EXPECT_EQ(first->y, y + 16);
    } else {
        EXPECT_GE(first->xSpeed, 2);
        EXPECT_LE(first->xSpeed, 5);
    }
}

TEST_F(WeatherTest, LaterCountsThinFromTheLowestSlotsAndThicken)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 20, 10);
    CWeatherParticle* const kept = WeatherManager::rainGumps[10];
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 10, 10);
    EXPECT_EQ(WeatherManager::NumParticles(), 10);
    EXPECT_EQ(WeatherManager::rainGumps[0], nullptr);
    EXPECT_EQ(WeatherManager::rainGumps[10], kept);
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 30, 10);
    EXPECT_EQ(WeatherManager::NumParticles(), 30);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(WeatherTest, SnowWhileItRainsAddsParticlesButTheWeatherStaysRain)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 5, 10);
    WeatherManager::HandleWeatherChange(WeatherManager::SNOW, 8, 10);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::RAIN);
    EXPECT_EQ(WeatherManager::NumParticles(), 8);
    EXPECT_EQ(messages.size(), 1u);
}

TEST_F(WeatherTest, SnowNeedsItsArtAndDriftsSlowly)
{
    int w = 0, h = 0;
    ASSERT_NE(GetGumpDimensions(WeatherManager::SNOW_NEEDS_ART, &w, &h), 0);
    WeatherManager::HandleWeatherChange(WeatherManager::SNOW, 12, -3);
    EXPECT_EQ(messages, std::vector<std::string>{"It begins to snow."});
    EXPECT_EQ(WeatherManager::NumParticles(), 12);
    for (CWeatherParticle* p : Particles()) {
        EXPECT_GE(p->xSpeed, 2);
        EXPECT_LE(p->xSpeed, 5);
        EXPECT_GE(p->life, 40);
        EXPECT_LT(p->life, 80);
    }
}

TEST_F(WeatherTest, SilentTicksStartTheFadeOneParticleATick)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 20, 10);
    for (int tick = 0; tick < WeatherManager::SILENT_TICKS; ++tick)
        WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::currentIntensity, 20);
    EXPECT_EQ(WeatherManager::NumParticles(), 20);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::currentIntensity, 18);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::currentIntensity, 16);
    EXPECT_EQ(WeatherManager::NumParticles(), 19);
    for (int tick = 0; tick < 40; ++tick)
        WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::currentIntensity, 0);
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::RAIN);
}

TEST_F(WeatherTest, TypeZeroStopsEverythingAndNothingComesBack)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 10, 10);
    WeatherManager::HandleWeatherChange(0, 40, 10);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::NO_WEATHER);
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
    EXPECT_EQ(CountWindows(), 0);
    for (int tick = 0; tick < 5; ++tick)
        WeatherManager::UpdateWeather();
    EXPECT_EQ(CountWindows(), 0);
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 3, 10);
    EXPECT_EQ(WeatherManager::NumParticles(), 3);
}

TEST_F(WeatherTest, SeasonLightningAndHostileCounts)
{
    WeatherManager::HandleWeatherChange(WeatherManager::TYPE_SEASON, 2, -5);
    EXPECT_EQ(WeatherManager::currentSeason, 2);
    EXPECT_EQ(WeatherManager::currentTemperature, -5);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::NO_WEATHER);
    EXPECT_TRUE(messages.empty());
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 255, 10);
    EXPECT_EQ(WeatherManager::currentIntensity, WeatherManager::MAX_PARTICLES);
    EXPECT_EQ(WeatherManager::NumParticles(), WeatherManager::MAX_PARTICLES);
    WeatherManager::HandleWeatherChange(WeatherManager::TYPE_LIGHTNING, 3, 10);
    EXPECT_EQ(WeatherManager::NumParticles(), WeatherManager::MAX_PARTICLES);
    for (int tick = 0; tick < 3; ++tick)
        WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::NumParticles(), WeatherManager::MAX_PARTICLES);
}

// The particles that come back are of the weather going on: rain, 16 pixels each way.
TEST_F(WeatherTest, ParticlesDeletedElsewhereFreeTheirSlotsAndComeBackOneATick)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 6, 10);
    delete WeatherManager::rainGumps[2];
    delete WeatherManager::rainGumps[4];
    EXPECT_EQ(WeatherManager::NumParticles(), 4);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::NumParticles(), 5);
    ASSERT_NE(WeatherManager::rainGumps[2], nullptr);
    EXPECT_EQ(WeatherManager::rainGumps[2]->xSpeed, 16);
    EXPECT_EQ(WeatherManager::rainGumps[2]->ySpeed, 16);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::NumParticles(), 6);
    ASSERT_NE(WeatherManager::rainGumps[4], nullptr);
    EXPECT_EQ(WeatherManager::rainGumps[4]->xSpeed, 16);
}

// Every window deleted together, as closing all windows does: the tick right after still counts
// the particles it has not met yet, moves none (none is left) and frees every slot; the next ticks
// bring the rain back one particle each, and no window of another kind is taken for a particle.
TEST_F(WeatherTest, AllWindowsDeletedTogetherFreeTheSlotsAtTheNextTick)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 5, 10);
    while (CGumpManager::contains != nullptr)
        delete CGumpManager::contains;
    EXPECT_EQ(WeatherManager::numRains, 5);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::numRains, 0);
    EXPECT_TRUE(Particles().empty());
    EXPECT_EQ(CountWindows(), 0);
    auto* const other = EK_NEW CGump(0, 0, nullptr, nullptr, 1, 3, 3);
    other->PutInGump(nullptr);
    for (int tick = 1; tick <= 5; ++tick) {
        WeatherManager::UpdateWeather();
        EXPECT_EQ(WeatherManager::NumParticles(), tick);
    }
    EXPECT_EQ(CountWindows(), 6);
    for (CWeatherParticle* particle : Particles())
        EXPECT_NE(static_cast<CGump*>(particle), other);
    delete other;
    WeatherManager::StopAllWeather();
    EXPECT_EQ(CountWindows(), 0);
    EXPECT_EQ(WeatherManager::numRains, 0);
}

// Without weather only rain and snow start it; the other types, the stop and lightning among
// them, change nothing and show nothing, but still count as the server speaking.
TEST_F(WeatherTest, WithoutWeatherOnlyRainAndSnowStartIt)
{
    for (const int type : {0, 3, WeatherManager::TYPE_LIGHTNING, 5, 253, 255}) {
        SCOPED_TRACE(type);
        WeatherManager::timeSinceLastUpdate = 50;
        WeatherManager::HandleWeatherChange(type, 20, 10);
        EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::NO_WEATHER);
        EXPECT_EQ(WeatherManager::NumParticles(), 0);
        EXPECT_EQ(WeatherManager::timeSinceLastUpdate, 0);
        WeatherManager::UpdateWeather();
        EXPECT_EQ(CountWindows(), 0);
    }
    EXPECT_TRUE(messages.empty());
}

// While it rains, a type other than rain, the stop, lightning and the season thickens the weather
// with snow particles; the weather stays rain.
TEST_F(WeatherTest, OtherTypesDuringTheWeatherAddSnowParticles)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 5, 10);
    WeatherManager::HandleWeatherChange(7, 8, 10);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::RAIN);
    EXPECT_EQ(WeatherManager::currentIntensity, 8);
    ASSERT_EQ(WeatherManager::NumParticles(), 8);
    for (int slot = 5; slot < 8; ++slot) {
        EXPECT_GE(WeatherManager::rainGumps[slot]->xSpeed, 2);
        EXPECT_LE(WeatherManager::rainGumps[slot]->xSpeed, 5);
        EXPECT_GE(WeatherManager::rainGumps[slot]->life, 40);
    }
}

// A flurry of length 400 over one flake: the drift grows by 2 every 100 steps up to its largest,
// shrinks again after the half, and the flurry ends past its length; the flake drifts with it.
TEST_F(WeatherTest, AFlurryBlowsUpAndDiesDown)
{
    WeatherManager::HandleWeatherChange(WeatherManager::SNOW, 1, -3);
    ASSERT_EQ(WeatherManager::NumParticles(), 1);
    CWeatherParticle* const flake = WeatherManager::rainGumps[0];
    WeatherManager::flurry = 1;
    WeatherManager::flurryDXMAX = 4;
    WeatherManager::flurryDX = 0;
    WeatherManager::flurryDY = 2;
    WeatherManager::flurryMax = 400;
    WeatherManager::flurryCount = 0;
    struct AFTER {
        int steps;
        int drift;
    };
    int done = 0;
    for (const AFTER after : {AFTER{99, 0}, AFTER{100, 2}, AFTER{200, 4}, AFTER{300, 2}, AFTER{400, 0}}) {
        for (; done < after.steps; ++done) {
            // Keep the weather's own silence and the flake's life out of the way.
            WeatherManager::timeSinceLastUpdate = 0;
            flake->life = 1000;
            flake->x = 320;
            flake->y = 100;
            WeatherManager::UpdateWeather();
        }
        EXPECT_EQ(WeatherManager::flurryDX, after.drift) << "after " << after.steps << " steps";
        EXPECT_EQ(WeatherManager::flurry, 1);
    }
    EXPECT_EQ(WeatherManager::flurryDY, -2);
    flake->x = 320;
    const int speed = flake->xSpeed;
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::flurry, 0);
    EXPECT_EQ(WeatherManager::flurryCount, 0);
    EXPECT_EQ(WeatherManager::flurryMax, 0);
    EXPECT_EQ(flake->x, 320 - speed);
    WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::flurryDX, 0);
    EXPECT_EQ(WeatherManager::flurryDY, 0);
}

TEST_F(WeatherTest, TheViewScrollMovesEveryParticleAndTheServerPlacingThePlayerStopsTheWeather)
{
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 4, 10);
    std::vector<int> xs;
    for (CWeatherParticle* p : Particles())
        xs.push_back(p->x);
    WeatherManager::ChangeRains(-7, 3);
    for (std::size_t i = 0; i < xs.size(); ++i)
        EXPECT_EQ(Particles()[i]->x, xs[i] - 7);
    WeatherManager::StopAllWeather();
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
    EXPECT_EQ(WeatherManager::currentIntensity, 4);
}

// The rain's picture: the world, with the windows drawn over it, shows each drop's 3 x 3 picture
// at its place of the game area.
TEST_F(WeatherTest, RainOverTheSampleWorld)
{
    const rendertest::Picture world = View();
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 30, 10);
    for (int tick = 0; tick < 3; ++tick)
        WeatherManager::UpdateWeather();
    RECT screen{0, 0, screenWidth, screenHeight};
    CGumpManager::DrawAllGumps(&screen, 0);
    constexpr std::uint16_t DROP[] = {0x01A5, 0x001E, 0x001E, 0x01A5, 0x001E, 0x01A5, 0x001E, 0x001E, 0x01A5};
    rendertest::Picture expected = world;
    // Drawn lowest first: the first particle made is the lowest window.
    for (CWeatherParticle* p : Particles())
        for (int y = 0; y < 3; ++y)
            for (int x = 0; x < 3; ++x) {
                const int vx = screenLeft + p->x + x, vy = screenTop + p->y + y;
                if (vx < expected.width && vy < expected.height)
                    expected.pixels[static_cast<std::size_t>(vy * expected.width + vx)] = DROP[y * 3 + x];
            }
    const rendertest::Picture shown = View();
    EXPECT_EQ(rendertest::Compare(shown, expected).count, 0);
    EXPECT_TRUE(rendertest::MatchesGolden(shown, "rain_over_the_world"));
}

// Over a sample set without gump art 6001 no flake is ever made: neither by the message nor by
// the ticks that follow, while the weather stays snow.
class SnowWithoutItsArt : public guitest::WindowTest {
protected:
    SnowWithoutItsArt() : guitest::WindowTest(Set().path())
    {
        SeedRandom(21);
        WeatherManager::startup();
    }
    ~SnowWithoutItsArt() override { WeatherManager::shutdown(); }

    static const guitest::ArtSet& Set()
    {
        static const guitest::ArtSet set({}, {WeatherManager::SNOW_NEEDS_ART});
        return set;
    }
};

TEST_F(SnowWithoutItsArt, MakesNoFlakes)
{
    int w = 0, h = 0;
    ASSERT_EQ(GetGumpDimensions(WeatherManager::SNOW_NEEDS_ART, &w, &h), 0);
    WeatherManager::HandleWeatherChange(WeatherManager::SNOW, 12, -3);
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::SNOW);
    EXPECT_EQ(WeatherManager::currentIntensity, 12);
    for (int tick = 0; tick < 5; ++tick)
        WeatherManager::UpdateWeather();
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
    EXPECT_TRUE(TopLevel().empty());
    // Rain needs no art.
    WeatherManager::StopAllWeather();
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 3, 10);
    EXPECT_EQ(WeatherManager::NumParticles(), 3);
}

}  // namespace
