/*
 * Plays explicit animations from a fixed table of slots. updateMobileAnims counts up the delay of
 * each mobile in the table and lets AnimUpdate step its frame; when no frame is left, the
 * animation ends through stopMobileAnim, which may release the mobile. The table and a mobile's
 * animSlot mirror each other, so addMobileAnim and EndMobileAnim change both together.
 */
#include "world/mobileanims.h"

#include "world/expectedcorpse.h"
#include "world/mobile.h"
#include "world/player.h"

CMobile* animatingMobiles[MAX_ANIMATING_MOBILES] = {};
void (*continueWaitingSequence)(CSequence* sequence) = nullptr;

namespace {

constexpr std::uint16_t DEATH_ACTION_BIT = 0x80;

// Off the draw list and on again, so that the mobile is redrawn with what changed.
void Refresh(CMobile* m)
{
    if (m->inList == 0)
        return;
    m->RemoveFromDrawList();
    m->AddToDrawList();
}

}  // namespace

void initMobileAnims()
{
    for (CMobile*& slot : animatingMobiles)
        slot = nullptr;
}

void addMobileAnim(CMobile* m)
{
    if (m->animSlot >= 0)
        return;
    for (int i = 0; i < MAX_ANIMATING_MOBILES; ++i) {
        if (animatingMobiles[i] == nullptr) {
            animatingMobiles[i] = m;
            m->animSlot = i;
            return;
        }
    }
}

bool EndMobileAnim(CMobile* m)
{
    if (m->animating != 0) {
        m->animating = 0;
        Refresh(m);
    }
    if (m->animSlot >= 0) {
        // The pointer is cleared before the call, so the sequence is continued once even if that
        // call leads back here.
        if (CSequence* waiting = m->pWaitingSequence) {
            m->pWaitingSequence = nullptr;
            if (continueWaitingSequence != nullptr)
                continueWaitingSequence(waiting);
        }
        animatingMobiles[m->animSlot] = nullptr;
        m->animSlot = -1;
    }
    return (m->action & DEATH_ACTION_BIT) != 0 && m != pPlayerObject;
}

int stopMobileAnim(CMobile* m)
{
    if (!EndMobileAnim(m))
        return 0;
    UnexpectCorpse(0, m->serial, 0);
    return 1;
}

void updateMobileAnims()
{
    for (CMobile* m : animatingMobiles) {
        if (m == nullptr)
            continue;
        // The old count is compared and AnimUpdate resets it to 0, so a step comes every delay + 2
        // calls: with delay 1 the old counts are 0, 1, 2 and the third call steps.
        const std::uint16_t old = m->delayCounter++;
        if (old > m->delay)
            m->AnimUpdate();
    }
}

// With 3 frames, one repetition and bounce set, the frames run 0, 1, 2, 1, 0 and then false is
// returned. Going backwards, the repetitions are counted down again.
bool CMobile::NextAnimFrame()
{
    if (backwards != 0) {
        if (curFrame != 0 && curFrame <= frameCount) {
            --curFrame;
        } else if (curRepetition != 0) {
            --curRepetition;
            curFrame = static_cast<std::uint16_t>(frameCount - 1);
        } else if (bounce != 0) {
            backwards = bounce = 0;
            ++curFrame;
        } else {
            return false;
        }
        return true;
    }
    if (curFrame < frameCount - 1) {
        ++curFrame;
    } else if (curRepetition != repetitions - 1) {
        ++curRepetition;
        curFrame = 0;
    } else if (bounce != 0) {
        backwards = 1;
        bounce = 0;
        --curFrame;
    } else {
        return false;
    }
    return true;
}

void CMobile::AnimUpdate()
{
    if (!NextAnimFrame()) {
        // A death hands the mobile over to its corpse, which releases it.
        stopMobileAnim(this);
        return;
    }
    delayCounter = 0;
    Refresh(this);
}

void CMobile::StopAnimation()
{
    if (animating != 0)
        stopMobileAnim(this);
}
