// The action animations of mobiles: the frames, repetitions and bounces an animation plays, its
// delay, the 20 animating slots, the end of a death handing the mobile to its corpse (and nothing
// touching it afterwards), a dying mobile deleted before its death ends, and the effect sequence
// waiting for an animation.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "world/corpse.h"
#include "world/mobileanims.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

class MobileAnims : public WorldTest {
protected:
    // Clears the hook that the last test installs, so that no later test calls into it when an
    // animation ends.
    ~MobileAnims() override { continueWaitingSequence = nullptr; }

    // Makes a mobile and puts it on the start cell. The caller owns it and has to call Release, as
    // the slot table and the world lists are shared by the whole program.
    static CMobile* Standing(std::uint32_t serial, std::uint16_t body = HUMAN_BODY)
    {
        auto* mobile = EK_NEW CMobile(serial, body, 0);
        mobile->ToWorld(Coords(datagen::world::START_X, datagen::world::START_Y, 0));
        return mobile;
    }

    // The (repetition, frame) shown at the start and after every step until the animation ends.
    static std::vector<std::pair<int, int>> Played(CMobile* m)
    {
        // The first entry is read before any AnimUpdate, so it holds what StartAnimation itself
        // chose: frame 0 when playing forwards, frame 2 of 3 when playing backwards.
        std::vector<std::pair<int, int>> shown{{m->curRepetition, m->curFrame}};
        // The guard ends an animation that never finishes after 100 steps, so the comparison fails
        // instead of the test hanging.
        for (int guard = 0; m->animating != 0 && guard < 100; ++guard) {
            m->AnimUpdate();
            // The step that ends the animation shows no new frame and is left out.
            if (m->animating != 0)
                shown.emplace_back(m->curRepetition, m->curFrame);
        }
        return shown;
    }
};

TEST_F(MobileAnims, AnAnimationPlaysItsFramesRepetitionsAndBounces)
{
    using Shown = std::vector<std::pair<int, int>>;
    struct Case {
        const char* what;
        std::uint16_t frames;
        std::uint16_t repetitions;
        std::uint16_t backwards;
        std::uint16_t bounce;
        Shown shown;
    };
    // A bounce turns round without showing the end frame twice: three frames give 0 1 2 1 0.
    // Playing backwards counts the repetitions down as well, so two repetitions of two frames
    // start at (1, 1) and finish at (0, 0). Zero frames and zero repetitions still show one frame.
    const Case cases[] = {
        {"forwards", 3, 1, 0, 0, {{0, 0}, {0, 1}, {0, 2}}},
        {"two repetitions", 2, 2, 0, 0, {{0, 0}, {0, 1}, {1, 0}, {1, 1}}},
        {"a bounce", 3, 1, 0, 1, {{0, 0}, {0, 1}, {0, 2}, {0, 1}, {0, 0}}},
        {"backwards", 3, 1, 1, 0, {{0, 2}, {0, 1}, {0, 0}}},
        {"backwards twice", 2, 2, 1, 0, {{1, 1}, {1, 0}, {0, 1}, {0, 0}}},
        {"backwards with a bounce", 2, 1, 1, 1, {{0, 1}, {0, 0}, {0, 1}}},
        {"no frames counts as one", 0, 0, 0, 0, {{0, 0}}},
        {"no frames backwards", 0, 0, 1, 0, {{0, 0}}},
    };
    std::uint32_t serial = 0x200;
    for (const Case& c : cases) {
        CMobile* m = Standing(serial++);
        m->StartAnimation(10, c.frames, 0, c.repetitions, c.backwards, c.bounce);
        EXPECT_EQ(Played(m), c.shown) << c.what;
        // An animation that has ended must give its slot back, or twenty finished ones would keep
        // every other mobile from animating.
        EXPECT_EQ(m->animSlot, -1) << c.what;
        m->Release();
    }
}

TEST_F(MobileAnims, AFrameStaysForTheDelayAndTwoCallsMore)
{
    // With delay 0 the second call moves to the next frame, and with delay 3 the fifth does. The
    // other tests rely on the first of these: at delay 0 a frame lasts two calls.
    for (const std::uint16_t delay : {0, 1, 3}) {
        CMobile* m = Standing(0x200);
        m->StartAnimation(10, 5, delay, 1, 0, 0);
        int calls = 0;
        // Stops after 50 calls if the frame never changes.
        while (m->curFrame == 0 && calls < 50) {
            updateMobileAnims();
            ++calls;
        }
        EXPECT_EQ(calls, delay + 2) << "delay " << delay;
        m->Release();
    }
}

TEST_F(MobileAnims, TwentyMobilesAnimateAtATimeAndTheTwentyFirstWaits)
{
    std::vector<CMobile*> mobiles;
    // One mobile more than there are slots, so the last one started finds the table full.
    for (std::uint32_t i = 0; i < MAX_ANIMATING_MOBILES + 1; ++i) {
        mobiles.push_back(Standing(0x200 + i));
        mobiles.back()->StartAnimation(10, 5, 0, 1, 0, 0);
    }
    // Slots are handed out from the lowest, in the order the animations start.
    for (int i = 0; i < MAX_ANIMATING_MOBILES; ++i)
        EXPECT_EQ(mobiles[static_cast<std::size_t>(i)]->animSlot, i);
    CMobile* waiting = mobiles.back();
    EXPECT_EQ(waiting->animSlot, -1);
    // At two calls per frame, six calls bring the first mobile to frame 3 of its five, so it is
    // still playing and still holds slot 0.
    for (int call = 0; call < 6; ++call)
        updateMobileAnims();
    EXPECT_EQ(mobiles.front()->curFrame, 3);
    EXPECT_EQ(waiting->curFrame, 0) << "without a slot it shows its first frame";
    EXPECT_EQ(waiting->animating, 1);
    mobiles.front()->StopAnimation();
    EXPECT_EQ(animatingMobiles[0], nullptr);
    // The animation is started again to claim the slot that StopAnimation has just emptied.
    waiting->StartAnimation(10, 5, 0, 1, 0, 0);
    EXPECT_EQ(waiting->animSlot, 0) << "a freed slot is taken again";
    for (CMobile* m : mobiles)
        m->Release();
    // A slot holds a plain pointer, so a released mobile left in the table would be touched by the
    // next updateMobileAnims.
    for (CMobile* slot : animatingMobiles)
        EXPECT_EQ(slot, nullptr) << "a released mobile leaves its slot";
}

TEST_F(MobileAnims, TheEndOfADeathHandsTheMobileToItsCorpseAndLeavesItAlone)
{
    auto* corpse = EK_NEW CCorpse(ItemSerial(0x50), CORPSE_OBJ);
    corpse->ToWorld(Coords(datagen::world::START_X + 1, datagen::world::START_Y, 0));
    CMobile* dying = Standing(0x200);
    dying->direction = 5;
    CMobile* other = Standing(0x201);
    // The death takes the mobile's serial away from it: 0x200 becomes 0x80000200, with the top bit
    // set.
    dying->HandleDeathAnim(corpse->serial, 1);
    other->StartAnimation(10, 3, 0, 1, 0, 0);
    ASSERT_LT(dying->animSlot, other->animSlot) << "the dying mobile advances first in each call";
    // Copied now because the loop below releases the dying mobile. After that its pointer must not
    // be read, and only a lookup by serial can tell whether it is gone.
    const std::uint32_t deadSerial = dying->serial;
    EXPECT_EQ(deadSerial, 0x80000200u);
    EXPECT_EQ(dying->action, 149);
    // 5 frames at 2 calls each: the ninth call steps the last frame, the tenth ends the death.
    for (int call = 0; call < 10; ++call)
        updateMobileAnims();
    EXPECT_EQ(CObjectManager::GetDynamicObjById(deadSerial), nullptr) << "the dead mobile is released";
    EXPECT_EQ(corpse->direction, 5) << "its corpse lies as it died";
    EXPECT_TRUE(expectedCorpses.empty());
    EXPECT_EQ(other->animating, 0) << "the other mobile went on playing in the same calls";
    EXPECT_TRUE(WorldListsConsistent());
    other->Release();
    corpse->Release();
}

TEST_F(MobileAnims, TheDeathOfThePlayerEndsWithoutReleasingIt)
{
    pPlayerObject->ToWorld(Coords(datagen::world::START_X, datagen::world::START_Y, 0));
    // No corpse with this serial is made here, so the death has to end without one.
    pPlayerObject->HandleDeathAnim(ItemSerial(0x50), 0);
    for (int call = 0; call < 20; ++call)
        updateMobileAnims();
    EXPECT_EQ(pPlayerObject->animating, 0);
    // The serial is read after the death, so the lookup uses whatever number the player carries by
    // then.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(pPlayerObject->serial), pPlayerObject);
}

// A dying mobile that the server deletes before its death ends stops its animation in its
// destructor; that must not release it a second time.
TEST_F(MobileAnims, AMobileDeletedWhileDyingIsReleasedOnce)
{
    auto* corpse = EK_NEW CCorpse(ItemSerial(0x50), CORPSE_OBJ);
    CMobile* dying = Standing(0x200);
    dying->HandleDeathAnim(corpse->serial, 0);
    ASSERT_GE(dying->animSlot, 0);
    // Released with its slot still taken and its death unfinished, since updateMobileAnims is
    // never called here.
    dying->Release();
    for (CMobile* slot : animatingMobiles)
        EXPECT_EQ(slot, nullptr);
    EXPECT_EQ(CObjectManager::mobileCount, 1) << "only the player is left";
    EXPECT_TRUE(WorldListsConsistent());
    corpse->Release();
}

// Set by the hook below, whose lambda captures nothing and so needs a variable outside the test to
// report through.
CSequence* continued = nullptr;

TEST_F(MobileAnims, TheEffectSequenceWaitingForAnAnimationGoesOnWhenItEnds)
{
    // Only the address is compared and nothing here reads through it, so eight aligned bytes are
    // enough to point at.
    alignas(8) static unsigned char sequence[8];
    auto* waitingFor = reinterpret_cast<CSequence*>(sequence);
    continueWaitingSequence = [](CSequence* s) { continued = s; };
    CMobile* m = Standing(0x200);
    m->StartAnimation(10, 1, 0, 1, 0, 0);
    m->pWaitingSequence = waitingFor;
    // A single frame at delay 0 lasts two calls: the first must leave the sequence waiting, the
    // second ends the animation and hands it on.
    updateMobileAnims();
    EXPECT_EQ(continued, nullptr);
    updateMobileAnims();
    EXPECT_EQ(continued, waitingFor);
    // The pointer is cleared when the sequence goes on, so the mobile no longer refers to it.
    EXPECT_EQ(m->pWaitingSequence, nullptr);
    m->Release();
}

}  // namespace
