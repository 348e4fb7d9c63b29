// The motion of other mobiles each world tick: steps played frame by frame with their offsets,
// jumps, falls, idling, fidgets, bodies that always animate, the player facing its target,
// frames per cell with their floors, footsteps, notoriety, and the walk of the object list that
// releases what went out of range only after it.

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>

#include "app/app.h"
#include "app/settings.h"
#include "gui/barkgump.h"
#include "gui/gumpmanager.h"
#include "platform/soundmanager.h"
#include "render/graphicmanager.h"
#include "world/corpse.h"
#include "world/mapmanager.h"
#include "world/mobileanims.h"
#include "world/mobilemotion.h"
#include "world/movemanager.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

constexpr int CX = datagen::world::START_X, CY = datagen::world::START_Y;
// Well above the 15001 ms that the fidget test subtracts from the clock, so lastUpdate never falls
// below zero.
constexpr std::uint32_t START_TIME = 100000;

// Centres the map on the start cell and gives the human body a known pace of four frames per
// walked cell, on which the offsets and frame counts below depend. The tables and flags it touches
// are global, so the destructor puts them back.
class MobileMotion : public WorldTest {
protected:
    // The entries are saved in the initializer list, before the body overwrites the human one.
    // Body 401 is saved too because one test changes it.
    MobileMotion() : savedInfo(AnimInfo[HUMAN_BODY]), savedInfoFemale(AnimInfo[401])
    {
        MapManager::mapx = CX;
        MapManager::mapy = CY;
        mainLoopTime = START_TIME;
        mainLoopSecs = 1000;
        AnimInfo[HUMAN_BODY] = {4, 2};
    }
    ~MobileMotion() override
    {
        AnimInfo[HUMAN_BODY] = savedInfo;
        AnimInfo[401] = savedInfoFemale;
        combatSwingFace = 0;
        // SetNotoriety turns this off for values above 99, and it would stay off for the tests
        // that follow.
        newNotorietySystem = true;
    }

    // Places a mobile relative to the centre cell. The caller releases it, unless the test expects
    // the movement walk to do so.
    static CMobile* At(std::uint32_t serial, int dx, int dy, std::int16_t z = 0, std::uint16_t body = HUMAN_BODY)
    {
        auto* mobile = EK_NEW CMobile(serial, body, 0);
        mobile->ToWorld(Coords(CX + dx, CY + dy, z));
        return mobile;
    }

    // Queues a step without moving anything; the next Tick plays it. dx and dy count from the
    // mobile's present cell, but z is the absolute height of the new one.
    static void Step(CMobile* m, int dx, int dy, int z, std::uint8_t direction)
    {
        m->QueueStep({static_cast<std::int16_t>(m->locX + dx), static_cast<std::int16_t>(m->locY + dy),
                      static_cast<std::int16_t>(z), m->objectType, direction, 0});
    }

    // The clock moves before the walk, so UpdateMovement already sees the later time. Idling and
    // fidgets are measured against it.
    static void Tick(std::uint32_t ms = 100)
    {
        mainLoopTime += ms;
        CObjectManager::UpdateMovement();
    }

    ANIM_INFO savedInfo;
    ANIM_INFO savedInfoFemale;
};

TEST_F(MobileMotion, AOneCellStepPlaysItsFramesWithOffsetsTowardsTheCellLeft)
{
    CMobile* m = At(0x200, 0, 0);
    Step(m, 1, -1, 0, 1);  // north-east
    // A diagonal cell step is 44 pixels along one screen axis, or 11 for each of the four frames.
    // The first tick leaves three frames, 3 * 11 = 33, and the last leaves none.
    const std::array<int, 4> offsets = {33, 22, 11, 0};
    for (std::size_t tick = 0; tick < offsets.size(); ++tick) {
        Tick();
        EXPECT_EQ(m->drawOffsetX, offsets[tick]) << tick;
        EXPECT_EQ(m->drawOffsetY, 0) << tick;
        EXPECT_EQ(m->framesLeft, 3 - static_cast<int>(tick)) << tick;
    }
    // The mobile already belongs to the new cell, with the one it came from kept in prevX. The
    // shrinking offset is what makes it appear to travel between them.
    EXPECT_EQ(m->locX, CX + 1);
    EXPECT_EQ(m->locY, CY - 1);
    EXPECT_EQ(m->prevX, CX);
    EXPECT_EQ(m->numSteps, 0);
    EXPECT_EQ(m->walkFrame, 4) << "the walk frame advances every tick of the step";
    m->Release();
}

// What a mobile says stays over it while it walks: each frame of a step carries its texts along.
TEST_F(MobileMotion, TheTextsOverAWalkingMobileFollowItFrameByFrame)
{
    // The text is a gump, so the gump manager has to be running before it is created and until the
    // mobile is released.
    CGumpManager::startup();
    CMobile* m = At(0x200, 0, 0);
    CBarkGump* const text = CBarkGump::Create(m, "hello", 946, 3, nullptr, 0);
    ASSERT_NE(text, nullptr);
    Step(m, 1, 1, 0, 3);  // south: straight down the screen
    for (int tick = 0; tick < 4; ++tick) {
        // The text and the mobile stand at different heights on the screen, so their movements are
        // compared rather than their positions.
        const int before = m->rect.top, textBefore = text->unclampedY;
        Tick();
        // Without this check the next one would also pass if neither of them moved.
        EXPECT_NE(m->rect.top, before) << tick;
        EXPECT_EQ(text->unclampedY - textBefore, m->rect.top - before) << tick;
    }
    m->Release();
    CGumpManager::shutdown();
}

TEST_F(MobileMotion, TheOffsetsPointBackAlongEachDirection)
{
    // Two of four frames are left, so half a cell remains: 11 pixels on both axes for a straight
    // direction, 22 on one axis for a diagonal.
    const int a = 2 * 22 / 4, b = 2 * 44 / 4;
    // Indexed by direction, clockwise from north at 0. Even entries use both axes, odd entries
    // only one.
    const int expected[8][2] = {{a, -a}, {b, 0}, {a, a}, {0, b}, {-a, a}, {-b, 0}, {-a, -a}, {0, -b}};
    for (int direction = 0; direction < 8; ++direction) {
        int x = 0, y = 0;
        StepOffsets(direction, 2, 4, x, y);
        EXPECT_EQ(x, expected[direction][0]) << direction;
        EXPECT_EQ(y, expected[direction][1]) << direction;
    }
}

TEST_F(MobileMotion, AJumpShowsTheMobileOnItsNewCellAtOnceAndADropIsAFall)
{
    CMobile* jumper = At(0x200, 0, 0);
    // Three cells in one step cannot be walked, so no frames are played and no offset remains.
    Step(jumper, 3, 0, 0, 2);
    Tick();
    EXPECT_EQ(jumper->locX, CX + 3);
    EXPECT_EQ(jumper->framesLeft, 0);
    EXPECT_EQ(jumper->drawOffsetX, 0);

    // Starts at height 22 and steps one cell south to height 0, which makes the step a fall of 22.
    CMobile* faller = At(0x201, 0, 2, 22);
    Step(faller, 0, 1, 0, 4);
    Tick();
    EXPECT_EQ(faller->falling, 1);
    EXPECT_EQ(faller->fallHeight, 22);
    // With the fixture's four walk frames this is 4 + 2 * 2 = 8. The tick above has already played
    // one of them, which leaves 7.
    EXPECT_EQ(faller->MovesPerTile(), 4 + 2 * (22 / 11));
    EXPECT_EQ(faller->framesLeft, 7);
    jumper->Release();
    faller->Release();
}

TEST_F(MobileMotion, FramesPerCellHaveTheirFloorsAndBigBodiesTheDefaults)
{
    CMobile* m = At(0x200, 0, 0, 0, 401);
    // Counts of zero and below must still come out as one frame per cell, walking or running, or a
    // step would have no frame to play.
    AnimInfo[401] = {0, -3};
    EXPECT_EQ(m->MovesPerTile(), 1);
    m->running = 1;
    EXPECT_EQ(m->MovesPerTile(), 1);
    m->running = 0;
    m->falling = 1;
    m->fallHeight = 5;
    EXPECT_EQ(m->MovesPerTile(), 3) << "a fall divides by the frames less 2";
    m->falling = 0;
    m->objectType = 1200;  // a body the server may name, past the table
    // The default entry is used instead of an index beyond the end of the table.
    EXPECT_EQ(m->MovesPerTile(), DEFAULT_ANIM_INFO.walkFrames);
    m->Release();
}

TEST_F(MobileMotion, AStandingMobileBecomesIdleAfterTwoSecondsAndSomeBodiesAtOnce)
{
    CMobile* m = At(0x200, 0, 0);
    CMobile* eager = At(0x201, 1, 0, 0, 80);
    // Both mobiles start from the same moment, so only their bodies can make the difference.
    m->lastUpdate = eager->lastUpdate = START_TIME;
    // Exactly 2000 ms have passed, which is not yet enough for the human body; the single
    // millisecond added below is.
    Tick(2000);
    EXPECT_EQ(m->idle, 0);
    EXPECT_EQ(eager->idle, 1);
    EXPECT_EQ(eager->walkFrame, 3);
    Tick(1);
    EXPECT_EQ(m->idle, 1);
    m->Release();
    eager->Release();
}

TEST_F(MobileMotion, FidgetsNeedFifteenQuietSecondsAndFewMobiles)
{
    EXPECT_EQ(FidgetOf(21, 0).bounce, 1);
    EXPECT_EQ(FidgetOf(5, 0).action, FidgetOf(5, 1).action);
    EXPECT_EQ(FidgetOf(170, 0).frames, 20);
    EXPECT_EQ(FidgetOf(250, 1).action, 9);
    EXPECT_EQ(FidgetOf(400, 1).bounce, 1);
    // A fixed seed makes the random rolls repeat from run to run.
    std::srand(7);
    CMobile* m = At(0x200, 0, 0);
    m->idle = 1;
    bool fidgeted = false;
    // A fidget is a matter of chance, so up to 3000 tries are made before the test gives up.
    for (int tick = 0; tick < 3000 && !fidgeted; ++tick) {
        // One millisecond past the limit, the shortest quiet time that allows a fidget.
        m->lastUpdate = mainLoopTime - 15001;
        IdleChance(m);
        fidgeted = m->animating != 0;
    }
    ASSERT_TRUE(fidgeted);
    EXPECT_TRUE(m->action == 5 || m->action == 6);
    EXPECT_EQ(m->lastUpdate, mainLoopTime) << "a fidget is an update";
    m->StopAnimation();
    m->lastUpdate = mainLoopTime - 15000;
    // As many tries as above, so the missing fidget comes from the limit and not from bad luck.
    for (int tick = 0; tick < 3000; ++tick)
        IdleChance(m);
    EXPECT_EQ(m->animating, 0) << "15 seconds exactly are not enough";
    std::vector<CMobile*> crowd;
    // The count includes the player and the mobile under test, so 19 more bring it to 21, the
    // first number that is too many.
    for (std::uint32_t i = 0; CObjectManager::mobileCount <= 20; ++i)
        crowd.push_back(At(0x300 + i, 2, 0));
    for (int tick = 0; tick < 3000; ++tick) {
        m->lastUpdate = mainLoopTime - 15001;
        IdleChance(m);
    }
    EXPECT_EQ(m->animating, 0) << "with 21 mobiles nobody fidgets";
    for (CMobile* other : crowd)
        other->Release();
    m->Release();
}

TEST_F(MobileMotion, SomeBodiesAnimateWhileTheyStand)
{
    CMobile* spirit = At(0x200, 0, 0, 0, 15);
    CMobile* torchBearer = At(0x201, 1, 0);
    // The torch borrows the campfire's art. Its light source flag, set here, is what makes a human
    // body holding it animate while standing.
    CObjectManager::itemTileData[datagen::world::item::CAMPFIRE].flags |= flag::LIGHT_SOURCE;
    CDynamicObj* torch = NewDynamicObj(ItemSerial(1), datagen::world::item::CAMPFIRE, 0);
    ASSERT_TRUE(torch->ToEquipped(torchBearer, CMobile::LAYER_LEFT_HAND));
    EXPECT_TRUE(AnimatesAlways(*spirit));
    EXPECT_TRUE(AnimatesAlways(*torchBearer));
    // Both are idle, so their walk frames can only move because these bodies always animate: two
    // ticks take them from 3 to 5.
    spirit->idle = torchBearer->idle = 1;
    spirit->walkFrame = torchBearer->walkFrame = 3;
    Tick();
    Tick();
    EXPECT_EQ(spirit->walkFrame, 5);
    EXPECT_EQ(torchBearer->walkFrame, 5);
    pPlayerObject->ToWorld(Coords(CX, CY, 0));
    pPlayerObject->objectType = 574;
    pPlayerObject->idle = 1;
    // The player's frame is kept in MoveManager and not read from walkFrame, so it is compared
    // with its value before the tick.
    const int frame = MoveManager::MoveFrame;
    Tick();
    EXPECT_EQ(MoveManager::MoveFrame, frame + 1) << "the standing player too";
    pPlayerObject->objectType = HUMAN_BODY;
    spirit->Release();
    torchBearer->Release();
}

TEST_F(MobileMotion, CombatFacingTurnsTowardsTheSignsOfTheDistance)
{
    struct Case {
        int x, y, direction;
    };
    // Only the signs count: (3, -1) gives the same 1 as any cell east and north. No distance at
    // all falls through to 7.
    const Case cases[] = {{0, -1, 0}, {3, -1, 1}, {1, 0, 2}, {2, 5, 3}, {0, 4, 4},
                          {-1, 1, 5}, {-6, 0, 6}, {-1, -1, 7}, {0, 0, 7}};
    for (const Case& c : cases)
        EXPECT_EQ(CombatFaceDirection(c.x, c.y), c.direction) << c.x << "," << c.y;
}

TEST_F(MobileMotion, NotorietyGivesTheHighlightAndWhatThePlayerMayDo)
{
    CMobile* m = At(0x200, 0, 0);
    m->SetNotoriety(4);
    EXPECT_EQ(m->GetHighlightType(), 4);
    EXPECT_TRUE(m->CanFreelyHurt());
    EXPECT_FALSE(m->CanFreelyHelp());
    EXPECT_TRUE(newNotorietySystem);
    // Under the old system 101 comes out as highlight 1, which may not be attacked freely.
    m->SetNotoriety(101);
    EXPECT_EQ(m->GetHighlightType(), 1);
    EXPECT_FALSE(m->CanFreelyHurt());
    EXPECT_FALSE(newNotorietySystem) << "a value above 99 means the old system";
    // Written straight to the field, so SetNotoriety cannot change the system again. The player
    // may do both to itself, although highlight 1 protected the other mobile just above.
    pPlayerObject->notoriety = 1;
    EXPECT_TRUE(pPlayerObject->CanFreelyHurt());
    EXPECT_TRUE(pPlayerObject->CanFreelyHelp());
    m->Release();
}

// Sounds the footsteps play, with every sound of the index present.
class Footsteps : public MobileMotion {
protected:
    Footsteps() : savedOn(SoundManager::isSoundOn), savedWorld(SoundManager::world)
    {
        SoundManager::isSoundOn = true;
        // The lambda returns the same entry for every sound number, so no footstep is refused for
        // want of a sound. The entry is static because the caller receives a pointer to it.
        SoundManager::world = {[](int) -> const std::uint8_t* {
                                   static const std::uint8_t entry[12] = {0, 0, 0, 0, 100, 0, 0, 0, 0, 0, 0, 0};
                                   return entry;
                               },
                               nullptr, nullptr};
    }
    ~Footsteps() override
    {
        SoundManager::isSoundOn = savedOn;
        SoundManager::world = savedWorld;
        // One test turns footsteps off, and a failed assertion there could otherwise leave them
        // off.
        glb_fPlayFootsteps = true;
    }

    // The sound the mobile's current frame plays, or -1.
    static int Played(CMobile* m)
    {
        // Every stream is freed first, so a busy one found afterwards can only come from this
        // call.
        for (StreamBuf& stream : SoundManager::streams)
            stream.soundId = StreamBuf::FREE;
        m->PlaySoundForCurFrame();
        for (const StreamBuf& stream : SoundManager::streams)
            if (stream.soundId != StreamBuf::FREE)
                return stream.soundId;
        return -1;
    }

    bool savedOn;
    SoundWorld savedWorld;
};

TEST_F(Footsteps, PeopleStepAtTheFramesOfTheirWalk)
{
    CMobile* m = At(0x200, 0, 0);
    struct Case {
        const char* what;
        int walkFrame;
        int running;
        bool mounted;
        int sound;
    };
    // Running on foot uses the same frames as walking, while riding fast has its own sounds and a
    // shorter cycle in which frame 5 counts as 1. The rows on foot must come first, because the
    // horse stays equipped once a mounted row has put it on.
    const Case cases[] = {
        {"frame 1", 1, 0, false, 299},       {"frame 6", 6, 1, false, 300},
        {"frame 10 is 1 again", 10, 0, false, 299}, {"frame 3", 3, 0, false, -1},
        {"riding at frame 1", 1, 0, true, 299}, {"riding fast at 1", 5, 1, true, 297},
        {"riding fast at 3", 3, 1, true, 298},  {"riding fast at 2", 2, 1, true, -1},
    };
    CDynamicObj* horse = NewDynamicObj(ItemSerial(1), datagen::world::item::HORSE, 0);
    for (const Case& c : cases) {
        // Mounts only once, at the first mounted row.
        if (c.mounted && m->equippedItem[CMobile::LAYER_MOUNT] == nullptr) {
            ASSERT_TRUE(horse->ToEquipped(m, CMobile::LAYER_MOUNT));
        }
        m->walkFrame = c.walkFrame;
        m->running = c.running;
        EXPECT_EQ(Played(m), c.sound) << c.what;
    }
    m->Release();
}

TEST_F(Footsteps, StillHiddenGhostlyAndSmallBodiesAndTheOptionMakeNoSound)
{
    CMobile* m = At(0x200, 0, 0);
    m->walkFrame = 1;
    // Proves that this frame does make a sound. Each state below is changed alone and put back, so
    // a silence has just one cause.
    ASSERT_EQ(Played(m), 299);
    m->idle = 1;
    EXPECT_EQ(Played(m), -1);
    m->idle = 0;
    m->status = CDynamicObj::STATUS_HIDDEN;
    EXPECT_EQ(Played(m), -1);
    m->status = 0;
    m->objectType = 402;
    EXPECT_EQ(Played(m), -1);
    m->objectType = 201;
    EXPECT_EQ(Played(m), -1);
    m->objectType = HUMAN_BODY;
    glb_fPlayFootsteps = false;
    EXPECT_EQ(Played(m), -1);
    glb_fPlayFootsteps = true;
    m->StartAnimation(5, 5, 0, 1, 0, 0);  // an action animation steps at its own frames
    m->curFrame = 1;
    EXPECT_EQ(Played(m), 299);
    m->Release();
}

// The walk of the dynamic list remembers the next object; what it releases waits until it ends.
TEST_F(MobileMotion, WhatGoesOutOfRangeIsReleasedAfterTheWalkWithWhatItHolds)
{
    // The list runs from the newest: near, far, its shirt and hat (made before their wearer),
    // then a mobile made before them all. Released on the spot, far's items would lead the walk
    // into the pool's free objects and the last mobile would be missed.
    CMobile* last = At(0x202, -1, 0);
    CDynamicObj* hat = NewDynamicObj(ItemSerial(1), datagen::world::item::HAT, 0);
    CDynamicObj* shirt = NewDynamicObj(ItemSerial(2), datagen::world::item::SHIRT, 0);
    CMobile* far = At(0x200, 0, 0);
    ASSERT_TRUE(hat->ToEquipped(far, 6));
    ASSERT_TRUE(shirt->ToEquipped(far, 5));
    CMobile* near = At(0x201, 1, 0);
    // Taken off the map and put down again 25 cells away, out of range, without being made anew;
    // the assertion below confirms that the list still begins with near.
    far->ToVoid();
    far->ToWorld(Coords(CX + 25, CY, 0));
    ASSERT_EQ(CObjectManager::masterDynamicObjectList, near);
    // Just past the two seconds after which a standing mobile idles, so the idle flag shows which
    // mobiles the walk has reached.
    Tick(2001);
    // Looked up by number, since the pointers to far and its clothes are no longer valid after the
    // tick.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(0x200), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(2)), nullptr);
    EXPECT_EQ(near->idle, 1);
    EXPECT_EQ(last->idle, 1) << "the walk went on to the end of the list";
    EXPECT_TRUE(WorldListsConsistent());
    near->Release();
    last->Release();
}

TEST_F(MobileMotion, ADyingMobileThatStepsIsHandedToItsCorpseAfterTheWalk)
{
    auto* corpse = EK_NEW CCorpse(ItemSerial(0x50), CORPSE_OBJ);
    corpse->ToWorld(Coords(CX, CY + 1, 0));
    CDynamicObj* hat = NewDynamicObj(ItemSerial(1), datagen::world::item::HAT, 0);
    CMobile* dying = At(0x200, 0, 0);
    ASSERT_TRUE(hat->ToEquipped(dying, 6));
    CMobile* watcher = At(0x201, 1, 0);
    dying->HandleDeathAnim(corpse->serial, 0);
    // updateMobileAnims is never called here, so it is this step, played by the tick, that ends
    // the death early.
    Step(dying, 1, 1, 0, 3);
    Tick(2001);
    // The death has set the top bit of serial 0x200, so the mobile has to be looked up under the
    // new number.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(0x80000200), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(ItemSerial(1)), nullptr);
    // The dying mobile was the only one animating and held the first slot, which must not keep
    // pointing at it.
    EXPECT_EQ(animatingMobiles[0], nullptr);
    EXPECT_EQ(watcher->idle, 1);
    EXPECT_TRUE(WorldListsConsistent());
    watcher->Release();
    corpse->Release();
}

}  // namespace
