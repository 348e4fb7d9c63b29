// Effect sequences over the sample world: recording, playing with repetitions, records of mobiles
// that left, the cap on records and the reset.

#include <gtest/gtest.h>

#include "effectworld.h"

namespace {

using namespace effecttest;
namespace effect = sample::effect;

int sequencesFreed = 0;

// A sequence that counts its destruction.
class CountedSequence : public CSequence {
public:
    ~CountedSequence() override { ++sequencesFreed; }
};

class SequenceTest : public EffectWorld {
protected:
    SequenceTest() { sequencesFreed = 0; }

    static animListType AtPlace(Coords at, std::uint8_t duration)
    {
        animListType r;
        r.type = SEQ_AT_PLACE;
        r.from = at;
        r.graphic = effect::FIREBALL;
        r.speed = 10;
        r.duration = duration;
        return r;
    }
    static animListType OnMobile(std::uint32_t serial, std::uint8_t duration)
    {
        animListType r = AtPlace(Coords(), duration);
        r.type = SEQ_ON_MOBILE;
        r.source = serial;
        return r;
    }
    static animListType Sound(std::uint16_t sound)
    {
        animListType r;
        r.type = SEQ_SOUND;
        r.sound = sound;
        return r;
    }
};

// Two repetitions of: 3 ticks at a place, a sound, 2 ticks on a mobile that has left (skipped),
// 2 ticks at another place. Each repetition plays 3 + 2 ticks of effects, one at a time.
TEST_F(SequenceTest, TwoRepetitionsSkipAMobileThatLeftAndFreeTheSequence)
{
    CMobile* gone = MobileAt(0x300, sample::START_X + 1, sample::START_Y, 0);
    const std::uint32_t goneSerial = gone->serial;
    delete gone;
    auto* sequence = EK_NEW CountedSequence();
    ASSERT_TRUE(sequence->AddAnimation(AtPlace(Start(1), 3)));
    ASSERT_TRUE(sequence->AddAnimation(Sound(10)));
    ASSERT_TRUE(sequence->AddAnimation(OnMobile(goneSerial, 2)));
    ASSERT_TRUE(sequence->AddAnimation(AtPlace(Start(2), 2)));
    sequence->repetitions = 2;
    sequence->StartAnimation(0);
    std::vector<int> places;
    for (int tick = 0; tick < 10; ++tick) {
        ASSERT_EQ(CountEffects(), 1) << "tick " << tick;
        ASSERT_EQ(sequencesFreed, 0);
        places.push_back(TopEffect()->pItem->locX - sample::START_X);
        Tick();
    }
    EXPECT_EQ(places, (std::vector<int>{1, 1, 1, 2, 2, 1, 1, 1, 2, 2}));
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_EQ(sequencesFreed, 1);
}

TEST_F(SequenceTest, ASequenceOfOnlyPassedRecordsFreesItselfAtOnce)
{
    auto* sequence = EK_NEW CountedSequence();
    for (int n = 0; n < 5; ++n)
        sequence->AddAnimation(Sound(20));
    sequence->AddAnimation(OnMobile(0x7777, 3));
    sequence->repetitions = 255;
    sequence->StartAnimation(0);
    EXPECT_EQ(sequencesFreed, 1);
    EXPECT_EQ(CountEffects(), 0);
}

TEST_F(SequenceTest, TenThousandRecordsKeepTheCap)
{
    CSequence sequence;
    int stored = 0;
    for (int n = 0; n < 10000; ++n)
        stored += sequence.AddAnimation(Sound(static_cast<std::uint16_t>(n % 600))) ? 1 : 0;
    EXPECT_EQ(stored, static_cast<int>(CSequence::MAX_RECORDS));
    EXPECT_EQ(sequence.NumRecords(), CSequence::MAX_RECORDS);
}

TEST_F(SequenceTest, EffectsAreRecordedAsTheirTypesWhileSequencing)
{
    CMobile* mobile = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0);
    fSequencing = 1;
    curSeq = EK_NEW CSequence();
    const Coords here = Start(1), there = Start(3);
    CGumpManager::DoEffect(EFFECT_FLIGHT, nullptr, nullptr, effect::FIREBALL, here, there, 1, 0, 0, 0, 1, 1);
    CGumpManager::DoEffect(EFFECT_FLIGHT, mobile, nullptr, effect::FIREBALL, here, there, 1, 0, 0, 0, 1, 1);
    CGumpManager::DoEffect(EFFECT_FLIGHT, nullptr, mobile, effect::FIREBALL, here, there, 1, 0, 0, 0, 1, 1);
    CGumpManager::DoEffect(EFFECT_FLIGHT, mobile, mobile, effect::FIREBALL, here, there, 1, 0, 0, 0, 1, 1);
    CGumpManager::DoEffect(EFFECT_LIGHTNING, mobile, nullptr, 0, here, there, 0, 0, 0, 0, 0, 0);
    CGumpManager::DoEffect(EFFECT_LIGHTNING, nullptr, nullptr, 0, here, there, 0, 0, 0, 0, 0, 0);
    CGumpManager::DoEffect(EFFECT_AT_PLACE, nullptr, nullptr, effect::FIREBALL, here, there, 5, 9, 1, 1, 0, 0);
    CGumpManager::DoEffect(EFFECT_ON_MOBILE, mobile, nullptr, effect::FIREBALL, here, there, 5, 9, 0, 0, 0, 0);
    CGumpManager::DoEffect(7, mobile, nullptr, effect::FIREBALL, here, there, 5, 9, 0, 0, 0, 0);
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_EQ(curSeq->NumRecords(), 7u);
    // Played once: the flights and stationary effects start one after another.
    CSequence* sequence = curSeq;
    fSequencing = 0;
    curSeq = nullptr;
    sequence->StartAnimation(0);
    ASSERT_EQ(CountEffects(), 1);
    EXPECT_EQ(TopEffect()->pSequence, sequence);
    EXPECT_EQ(TopEffect()->pTarget, nullptr);
    delete mobile;
}

TEST_F(SequenceTest, TheResetFreesTheRecordingAndThePlayingSequences)
{
    auto* playing = EK_NEW CountedSequence();
    playing->AddAnimation(AtPlace(Start(1), 50));
    playing->StartAnimation(0);
    fSequencing = 1;
    curSeq = EK_NEW CountedSequence();
    ResetSequenceRecorder();
    EXPECT_EQ(fSequencing, 0);
    EXPECT_EQ(curSeq, nullptr);
    EXPECT_EQ(sequencesFreed, 2);
    ASSERT_EQ(CountEffects(), 1);
    EXPECT_EQ(TopEffect()->pSequence, nullptr);
    // The effect ends without continuing anything.
    Tick(50);
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_EQ(sequencesFreed, 2);
}

// A recorded action plays once and forwards whatever the mobile did before (through the frames its
// animation has); its end lets the sequence play on at the next tick.
TEST_F(SequenceTest, AnActionWaitsForItsEndAndStartsFresh)
{
    CMobile* mobile = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0);
    mobile->backwards = 1;
    mobile->bounce = 1;
    mobile->repetitions = 5;
    auto* sequence = EK_NEW CountedSequence();
    animListType action;
    action.type = SEQ_MOBILE_ANIMATION;
    action.source = mobile->serial;
    action.action = 3;
    action.frameCount = 2;
    action.repeatCount = 4;
    action.animBackwards = 1;
    sequence->AddAnimation(action);
    sequence->AddAnimation(AtPlace(Start(1), 2));
    sequence->StartAnimation(0);
    EXPECT_EQ(mobile->animating, 1);
    EXPECT_EQ(mobile->action, 3);
    EXPECT_EQ(mobile->backwards, 0);
    EXPECT_EQ(mobile->bounce, 0);
    EXPECT_EQ(mobile->repetitions, 1);
    EXPECT_EQ(mobile->curFrame, 0);
    EXPECT_EQ(mobile->pWaitingSequence, sequence);
    EXPECT_EQ(CountEffects(), 0);
    for (int frame = 0; frame < 500 && mobile->animating != 0; ++frame)
        updateMobileAnims();
    EXPECT_EQ(mobile->animating, 0);
    EXPECT_EQ(CountEffects(), 0);
    Tick();
    EXPECT_EQ(CountEffects(), 1);
    Tick(2);
    EXPECT_EQ(sequencesFreed, 1);
    delete mobile;
}

// A mobile released while its recorded action plays ends the wait; the sequence plays on at the
// next tick and passes the records of that mobile.
TEST_F(SequenceTest, AMobileReleasedDuringItsActionLetsTheSequencePlayOn)
{
    CMobile* mobile = MobileAt(0x200, sample::START_X + 2, sample::START_Y, 0);
    auto* sequence = EK_NEW CountedSequence();
    animListType action;
    action.type = SEQ_MOBILE_ANIMATION;
    action.source = mobile->serial;
    action.frameCount = 5;
    sequence->AddAnimation(action);
    sequence->AddAnimation(action);
    sequence->AddAnimation(AtPlace(Start(1), 2));
    sequence->StartAnimation(0);
    delete mobile;
    EXPECT_EQ(animatingMobiles[0], nullptr);
    Tick();
    EXPECT_EQ(CountEffects(), 1);
    Tick(2);
    EXPECT_EQ(sequencesFreed, 1);
}

// Leaving the program with a sequence waiting on an effect frees the sequence instead of playing
// on while the windows are torn down.
TEST_F(SequenceTest, WindowsTornDownFreeTheirSequence)
{
    auto* playing = EK_NEW CountedSequence();
    playing->AddAnimation(AtPlace(Start(1), 50));
    playing->AddAnimation(AtPlace(Start(2), 50));
    playing->StartAnimation(0);
    ++gumpTearDownDepth;
    delete TopEffect();
    --gumpTearDownDepth;
    EXPECT_EQ(sequencesFreed, 1);
    EXPECT_EQ(CountEffects(), 0);
}

}  // namespace
