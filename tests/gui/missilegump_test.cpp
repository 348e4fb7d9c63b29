// Effects over the sample world, seeded and ticked by hand: flights and their explosions,
// homing flights, lightning, stationary effects, the view's scroll and recentring, and pictures
// of a missile in flight and of an explosion frame against a reference made from the generator's
// own pictures.

#include <gtest/gtest.h>

#include <cmath>

#include "effectworld.h"
#include "render/effectart.h"
#include "render/gumpart.h"
#include "render/rotatedart.h"
#include "world/mapmanager.h"

namespace {

using namespace effecttest;
namespace effect = sample::effect;

using MissileGumpTest = EffectWorld;

TEST_F(MissileGumpTest, A120PixelFlightAtSpeed0Takes12StepsAndItsExplosionLasts13Ticks)
{
    // Straight up by 30 altitude units: 120 view pixels, 10 pixels a step.
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), Start(0, 0, 30), 0, 1, 1);
    ASSERT_NE(flight, nullptr);
    EXPECT_EQ(flight->ticksLeft, 13);
    const int startY = flight->y;
    for (int step = 1; step <= 12; ++step) {
        Tick();
        ASSERT_EQ(CountEffects(), 1) << "step " << step;
        EXPECT_EQ(TopEffect(), flight);
        EXPECT_EQ(flight->y, startY - 10 * step);
        EXPECT_EQ(flight->pItem->locZ, 30 * step / 12);
    }
    Tick();
    ASSERT_EQ(CountEffects(), 1);
    CMissileGump* const explosion = TopEffect();
    ASSERT_NE(explosion, flight);
    EXPECT_EQ(explosion->firstArt, effect::PLACE_EXPLOSION);
    EXPECT_EQ(explosion->pItem->locX, Start().x);
    EXPECT_EQ(explosion->pItem->locZ, 30);
    for (int tick = 1; tick < 13; ++tick) {
        Tick();
        ASSERT_EQ(CountEffects(), 1) << "tick " << tick;
        // Speed 10: a new picture of the cycle every tick.
        EXPECT_EQ(explosion->art, effect::PLACE_EXPLOSION + tick);
    }
    Tick();
    EXPECT_EQ(CountEffects(), 0);
}

TEST_F(MissileGumpTest, AFlightWithoutExplosionEndsWithoutOne)
{
    CGumpManager::DoMissile(effect::FIREBALL, Start(), Start(0, 0, 30), 0, 1, 0);
    Tick(13);
    EXPECT_EQ(CountEffects(), 0);
}

// A place closer than one step, and a place on the source itself, are reached in one step.
TEST_F(MissileGumpTest, AFlightShorterThanOneStepTakesOneStep)
{
    for (const Coords to : {Start(), Start(0, 0, 1)}) {
        CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), to, 0, 1, 0);
        EXPECT_EQ(flight->ticksLeft, 2);
        Tick(2);
        EXPECT_EQ(CountEffects(), 0);
    }
}

TEST_F(MissileGumpTest, AHomingFlightEndsWhenItsTargetLeavesTheWorld)
{
    CMobile* target = MobileAt(0x200, sample::START_X + 6, sample::START_Y - 6, 0);
    CGumpManager::DoMissile(effect::FIREBALL, Start(), target, 0, 0, 1);
    Tick(2);
    ASSERT_EQ(CountEffects(), 1);
    delete target;
    EXPECT_EQ(CountEffects(), 0);
    Tick();
    EXPECT_EQ(CountEffects(), 0);
}

TEST_F(MissileGumpTest, AHomingFlightArrivesWithin24PixelsAndExplodesAtTheMobile)
{
    CMobile* target = MobileAt(0x200, sample::START_X + 3, sample::START_Y - 3, 0);
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), target, 0, 0, 1);
    int ticks = 0;
    while (TopEffect() == flight && ticks < 100) {
        Tick();
        ++ticks;
    }
    ASSERT_LT(ticks, 100);
    CMissileGump* const explosion = TopEffect();
    ASSERT_NE(explosion, nullptr);
    EXPECT_EQ(explosion->firstArt, effect::MOBILE_EXPLOSION);
    EXPECT_EQ(explosion->pItem->locZ, 1);
    EXPECT_EQ(explosion->ticksLeft, effect::MOBILE_EXPLOSION_FRAMES);
    delete target;
}

// A flight from a mobile to itself has no distance: no velocity, and it arrives at once.
TEST_F(MissileGumpTest, AHomingFlightWithoutDistanceArrivesAtOnce)
{
    CMobile* mobile = MobileAt(0x200, sample::START_X + 3, sample::START_Y - 3, 0);
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, mobile, mobile, 0, 0, 0);
    EXPECT_EQ(flight->velX, 0.0);
    EXPECT_EQ(flight->velY, 0.0);
    Tick();
    EXPECT_EQ(CountEffects(), 0);
    delete mobile;
}

// Fast flights count steps of more than 255 pixels and flights of more than 255 steps.
TEST_F(MissileGumpTest, StepsAndTicksHoldAnySpeedAndLength)
{
    CMobile* mobile = MobileAt(0x200, sample::START_X + 3, sample::START_Y - 3, 0);
    EXPECT_EQ(CGumpManager::DoMissile(effect::FIREBALL, Start(), mobile, 255, 0, 0)->step, 516);
    // 400 cells along a view row: 17600 pixels, 1760 steps of 10.
    EXPECT_EQ(CGumpManager::DoMissile(effect::FIREBALL, Start(), Start(400, -400, 0), 0, 0, 0)->ticksLeft, 1761);
    delete mobile;
}

TEST_F(MissileGumpTest, AHomingFlightTurnsTowardsAMobileThatMoved)
{
    CMobile* target = MobileAt(0x200, sample::START_X + 6, sample::START_Y - 6, 0);
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), target, 0, 0, 0);
    Tick();
    const double before = flight->velX;
    EXPECT_GT(before, 0.0);
    target->RemoveFromDrawList();
    target->locX = static_cast<std::int16_t>(sample::START_X - 6);
    target->locY = static_cast<std::int16_t>(sample::START_Y + 6);
    target->AddToDrawList();
    Tick();
    EXPECT_LT(flight->velX, 0.0);
    EXPECT_NEAR(std::hypot(flight->velX, flight->velY), 6.0, 1e-9);
    delete target;
}

TEST_F(MissileGumpTest, LightningShowsARandomBoltEveryTickForSixTicks)
{
    CMobile* on = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0);
    CGumpManager::DoEffect(EFFECT_LIGHTNING, on, nullptr, 0, Coords(), Coords(), 0, 0, 0, 0, 0, 0);
    CMissileGump* bolt = TopEffect();
    ASSERT_NE(bolt, nullptr);
    SeedRandom(SEED);
    std::vector<int> expected;
    for (int tick = 0; tick < 5; ++tick)
        expected.push_back(effect::FIRST_BOLT_GUMP + random(10));
    SeedRandom(SEED);
    for (int tick = 0; tick < 5; ++tick) {
        Tick();
        ASSERT_EQ(CountEffects(), 1);
        EXPECT_EQ(bolt->art, expected[static_cast<std::size_t>(tick)]);
        int w = 0, h = 0;
        GetGumpDimensions(bolt->art, &w, &h);
        EXPECT_EQ(bolt->pItem->rect.right - bolt->pItem->rect.left, w);
        EXPECT_EQ(bolt->pItem->rect.bottom - bolt->pItem->rect.top, h);
    }
    Tick();
    EXPECT_EQ(CountEffects(), 0);
    delete on;
}

TEST_F(MissileGumpTest, AStationaryEffectOnAMobileJoinsItsListAndLeavesIt)
{
    CMobile* on = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0);
    CGumpManager::DoEffect(EFFECT_ON_MOBILE, on, nullptr, effect::FIREBALL, Coords(), Coords(), 10, 3, 0, 0, 0, 0);
    CGumpManager::DoEffect(EFFECT_ON_MOBILE, on, nullptr, effect::FIREBALL, Coords(), Coords(), 10, 5, 0, 0, 0, 0);
    ASSERT_EQ(CountEffects(), 2);
    auto* first = static_cast<CMissileGump*>(on->pEffects);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->ticksLeft, 3);
    ASSERT_NE(first->nextOnMobile, nullptr);
    EXPECT_EQ(first->nextOnMobile->ticksLeft, 5);
    EXPECT_EQ(first->pItem, nullptr);
    Tick(3);
    EXPECT_EQ(CountEffects(), 1);
    ASSERT_NE(on->pEffects, nullptr);
    EXPECT_EQ(static_cast<CMissileGump*>(on->pEffects)->nextOnMobile, nullptr);
    delete on;
    EXPECT_EQ(CountEffects(), 0);
}

// The explosion's 64 x 64 picture is taller than the monster but narrower: the rectangle grows
// about its centre by half the excess at the top and the bottom only, and the growth at the top
// is kept.
TEST_F(MissileGumpTest, AFixedEffectGrowsItsMobilesRectangleAboutTheCentre)
{
    CMobile* on = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0, sample::body::MONSTER);
    const RECT before = on->rect;
    const int w = before.right - before.left, h = before.bottom - before.top;
    ASSERT_GE(w, 64);
    ASSERT_LT(h, 64);
    CGumpManager::DoEffect(EFFECT_ON_MOBILE, on, nullptr, effect::PLACE_EXPLOSION, Coords(), Coords(), 10, 5, 0, 0,
                           0, 0);
    const int grow = (64 - h) >> 1;
    EXPECT_EQ(on->rect.left, before.left);
    EXPECT_EQ(on->rect.right, before.right);
    EXPECT_EQ(on->rect.top, before.top - grow);
    EXPECT_EQ(on->rect.bottom, before.bottom + grow);
    EXPECT_EQ(on->rectRaise, grow);
    delete TopEffect();
    EXPECT_EQ(on->pEffects, nullptr);
    EXPECT_EQ(on->rect.top, before.top);
    EXPECT_EQ(on->rectRaise, 0);
    delete on;
}

TEST_F(MissileGumpTest, KindsWithoutTheirMobileOrUnknownDoNothing)
{
    for (std::uint8_t kind : {std::uint8_t{1}, std::uint8_t{3}, std::uint8_t{4}, std::uint8_t{255}})
        CGumpManager::DoEffect(kind, nullptr, nullptr, effect::FIREBALL, Start(), Start(), 10, 5, 0, 0, 0, 0);
    EXPECT_EQ(CountEffects(), 0);
}

// Table of art cycles: (first, last) of a cycle through the quality byte, backwards and bounce.
TEST_F(MissileGumpTest, StationaryArtCyclesForwardsBackwardsAndBounces)
{
    struct Case {
        std::uint8_t backwards, bounce;
        std::vector<int> arts;  // offsets from the first art after each tick
    };
    const Case cases[] = {
        {0, 0, {1, 2, 3, 0, 1}},
        {1, 0, {3, 2, 1, 0, 3}},
        {0, 1, {1, 2, 3, 2, 1, 0, 1}},
        {1, 1, {1, 2, 3, 2, 1, 0}},
    };
    for (const Case& c : cases) {
        CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::FIREBALL, Start(), Start(), 10, 20,
                               c.backwards, c.bounce, 0, 0);
        CMissileGump* e = TopEffect();
        std::vector<int> seen;
        for (std::size_t t = 0; t < c.arts.size(); ++t) {
            Tick();
            seen.push_back(e->art - effect::FIREBALL);
        }
        EXPECT_EQ(seen, c.arts) << "backwards " << int{c.backwards} << " bounce " << int{c.bounce};
        delete e;
    }
}

TEST_F(MissileGumpTest, TheViewScrollMovesEveryEffectAndRecentringRemovesThem)
{
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), Start(5, -5, 0), 0, 1, 0);
    CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::FIREBALL, Start(1), Start(), 5, 50, 0, 0, 0,
                           0);
    CMissileGump* still = TopEffect();
    const int fx = flight->x, fy = flight->y, ax = flight->aimX, sx = still->x;
    CGumpManager::ChangeMissiles(-44, 22);
    EXPECT_EQ(flight->x, fx - 44);
    EXPECT_EQ(flight->y, fy + 22);
    EXPECT_EQ(flight->aimX, ax - 44);
    EXPECT_EQ(still->x, sx - 44);
    MapManager::point_at(sample::START_X + 40, sample::START_Y, 0, 0);
    EXPECT_EQ(CountEffects(), 0);
}

// The draw list drops an effect's item with its cell when the map moves away; the effect then
// ends instead of moving an item that is no longer listed.
TEST_F(MissileGumpTest, AnItemDroppedWithItsCellEndsTheEffect)
{
    CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::FIREBALL, Start(1), Start(), 5, 50, 0, 0, 0,
                           0);
    CMissileGump* still = TopEffect();
    DrawMapThingie::ClearLoc(still->pItem->locX, still->pItem->locY);
    EXPECT_EQ(still->pItem->inList, 0);
    Tick();
    EXPECT_EQ(CountEffects(), 0);
}

TEST_F(MissileGumpTest, AReleasedItemTellsItsEffect)
{
    CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::FIREBALL, Start(1), Start(), 5, 50, 0, 0, 0,
                           0);
    CMissileGump* still = TopEffect();
    still->pItem->RemoveFromDrawList();
    still->pItem->Release();
    EXPECT_EQ(still->pItem, nullptr);
    Tick();
    EXPECT_EQ(CountEffects(), 0);
}

TEST(EffectAngles, DegreesTurnRadiansInto256Steps)
{
    EXPECT_EQ(degrees(0.0f), 0);
    EXPECT_EQ(degrees(3.14152f / 2), 64);
    EXPECT_EQ(degrees(-3.14152f / 2), 192);
    EXPECT_EQ(degrees(3.14159265f), 128);
}

TEST_F(MissileGumpTest, AFlightTurnsItsArtToItsDirection)
{
    // Down the view (south): atan2 of a positive y is a quarter turn, plus a half turn.
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(), Start(3, 3, 0), 0, 0, 0);
    EXPECT_EQ(flight->angle, 192);
    RECT turned{0, 0, 0, 0};
    const datagen::Canvas art = datagen::EffectPicture(effect::FIREBALL);
    turned = {flight->x - (art.Width() >> 1), flight->y - art.Height(), flight->x - (art.Width() >> 1) + art.Width(),
              flight->y};
    GetRotatedRect(192, &turned);
    const RECT& r = flight->pItem->rect;
    EXPECT_EQ(r.left - theScreenX, turned.left);
    EXPECT_EQ(r.bottom - theScreenY, turned.bottom);
}

// The pictures: the world drawn without the effect, with the generator's picture of the effect's
// art pasted on at the effect's view point, is what the frame shows with the effect.
class EffectPicture : public EffectWorld {
protected:
    testing::AssertionResult ShowsArtOverTheWorld(const rendertest::Picture& world, std::uint16_t art, int x, int y,
                                                  const char* name)
    {
        rendertest::Picture expected = world;
        PasteItemArt(expected, art, x, y);
        const rendertest::Picture shown = View();
        const rendertest::Difference d = rendertest::Compare(shown, expected);
        if (d.count != 0) {
            rendertest::WritePng(std::string(RENDER_ARTIFACT_DIR) + "/" + name + "_expected.png", expected);
            rendertest::WritePng(std::string(RENDER_ARTIFACT_DIR) + "/" + name + "_shown.png", shown);
        }
        if (d.count != 0)
            return testing::AssertionFailure() << d.count << " pixels differ in " << d.box.left << "," << d.box.top
                                               << " - " << d.box.right << "," << d.box.bottom;
        return rendertest::MatchesGolden(shown, name);
    }
};

// The flight keeps 20 units above the ground: an item is listed in the cell of its truncated map
// position, and a picture hanging lower would be covered by the land of the row in front.
TEST_F(EffectPicture, AMissileInFlight)
{
    const rendertest::Picture world = View();
    CMissileGump* flight = CGumpManager::DoMissile(effect::FIREBALL, Start(-3, 1, 20), Start(1, -3, 20), 0, 1, 0);
    Tick(5);
    ASSERT_EQ(CountEffects(), 1);
    EXPECT_EQ(flight->art, effect::FIREBALL);
    EXPECT_TRUE(ShowsArtOverTheWorld(world, effect::FIREBALL, flight->x, flight->y, "missile_in_flight"));
}

TEST_F(EffectPicture, AnExplosionFrame)
{
    const rendertest::Picture world = View();
    CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::PLACE_EXPLOSION, Start(-2, -2, 0), Coords(),
                           10, 13, 0, 0, 0, 0);
    CMissileGump* explosion = TopEffect();
    Tick(6);
    ASSERT_EQ(explosion->art, effect::PLACE_EXPLOSION + 6);
    EXPECT_TRUE(ShowsArtOverTheWorld(world, explosion->art, explosion->x, explosion->y, "explosion_frame_6"));
}

// A fixed effect is drawn over its mobile, centred on the mobile's rectangle.
TEST_F(EffectPicture, AnEffectOnAMobile)
{
    CMobile* on = MobileAt(0x200, sample::START_X - 2, sample::START_Y - 2, 0, sample::body::MONSTER);
    const rendertest::Picture world = View();
    CGumpManager::DoEffect(EFFECT_ON_MOBILE, on, nullptr, effect::MOBILE_EXPLOSION, Coords(), Coords(), 10, 9, 0, 0,
                           0, 0);
    Tick(2);
    CMissileGump* fixed = TopEffect();
    ASSERT_EQ(fixed->art, effect::MOBILE_EXPLOSION + 2);
    const int centreX = ((on->rect.left + on->rect.right) >> 1) - theScreenX;
    const int centreY = ((on->rect.top + on->rect.bottom) >> 1) - theScreenY;
    EXPECT_TRUE(ShowsArtOverTheWorld(world, fixed->art, centreX, centreY - 32 + 64, "effect_on_a_mobile"));
    delete on;
}

// A bolt of lightning is its gump picture with its bottom centre on the mobile's place, raised by
// the 43 pixels of the view point's drop; its mobile is taken out of the picture, so that only the
// bolt is compared. Each tick shows the bolt its random pick names.
TEST_F(EffectPicture, LightningDrawsItsBolts)
{
    const rendertest::Picture world = View();
    CMobile* on = MobileAt(0x200, sample::START_X + 1, sample::START_Y + 2, 0);
    CGumpManager::DoEffect(EFFECT_LIGHTNING, on, nullptr, 0, Coords(), Coords(), 0, 0, 0, 0, 0, 0);
    CMissileGump* bolt = TopEffect();
    ASSERT_NE(bolt, nullptr);
    on->RemoveFromDrawList();
    for (int tick = 0; tick < 3; ++tick) {
        Tick();
        ASSERT_EQ(CountEffects(), 1);
        const datagen::Canvas art = datagen::BoltPicture(bolt->art - effect::FIRST_BOLT_GUMP);
        rendertest::Picture expected = world;
        const int left = bolt->x - (art.Width() >> 1), top = bolt->y - art.Height();
        ASSERT_GE(left, 0);
        ASSERT_GE(top, 0);
        ASSERT_LE(left + art.Width(), expected.width);
        ASSERT_LE(top + art.Height(), expected.height);
        for (int y = 0; y < art.Height(); ++y)
            for (int x = 0; x < art.Width(); ++x)
                if (art.At(x, y) != 0)
                    expected.pixels[static_cast<std::size_t>((top + y) * expected.width + left + x)] = art.At(x, y);
        ASSERT_GT(rendertest::Compare(world, expected).count, 0);
        const rendertest::Difference d = rendertest::Compare(View(), expected);
        EXPECT_EQ(d.count, 0) << "bolt " << bolt->art << " at tick " << tick;
    }
    delete on;
}

}  // namespace
