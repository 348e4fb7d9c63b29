/*
 * Holds a mobile's life cycle and the rules for its state: what its destruction undoes, how a
 * status report or a queued step is taken in, and when an action animation or a footstep sound
 * starts. Reported steps wait in a short queue, and a repeat of the newest known state is dropped.
 * Body numbers select the behaviour through small tables and ranges, for figure art, death
 * animations and footsteps. The player differs in places: its running flag and step counter come
 * from MoveManager, not from the mobile's own fields.
 */
#include "world/mobile.h"

#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/pointermanager.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "world/combatmanager.h"
#include "world/expectedcorpse.h"
#include "world/mobileanims.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

constexpr std::uint16_t GHOST_BODIES[] = {402, 403};
constexpr int HIGHLIGHT_TYPES = 100;
constexpr int HIGHLIGHT_INNOCENT = 1;
constexpr int HIGHLIGHT_CRIMINAL = 4;
constexpr int HIGHLIGHT_MURDERER = 6;

// The small figures of the bodies that can be shown as an item.
struct FIGURE_ART {
    std::uint16_t body;
    std::int32_t art;
};
constexpr FIGURE_ART FIGURES[] = {
    {5, 24861},   {6, 24858},   {200, 24863}, {201, 24859}, {204, 24868}, {205, 24869},
    {211, 24856}, {212, 24862}, {214, 24857}, {217, 24860}, {225, 24866}, {226, 24864},
    {228, 24865}, {238, 24867}, {291, 24870}, {292, 24871},
};
static_assert(std::size(FIGURES) == 16);

// The death animation of a body: action (second action for a form other than 0) and frames.
struct DEATH_ANIMATION {
    std::uint16_t lastBody;
    std::uint16_t action;
    std::uint16_t secondAction;
    std::uint16_t frames;
};
// Searched from the top for the first row whose lastBody is not below the body, so the rows must
// stay in ascending order. Body 150 passes the first row and takes 136 with 15 frames; the last
// row catches everything from 400 up.
constexpr DEATH_ANIMATION DEATH_ANIMATIONS[] = {
    {149, 131, 130, 5},
    {199, 136, 136, 15},
    {399, 140, 136, 5},
    {0xFFFF, 150, 149, 5},
};

// Without a pointer manager there is nothing to ask, and the pointer counts as registered.
bool Registered(const void* pointer)
{
    return PointerManager == nullptr || PointerManager->PtrExists(pointer);
}

constexpr std::uint16_t FIRST_PERSON_BODY = 400;
constexpr std::uint16_t NO_ANIMATION_BODY = 1000;

// The footsteps of people: the sound at a frame of the walking actions.
struct FOOTSTEP {
    int frame;
    int sound;
};
constexpr FOOTSTEP WALKING_STEPS[] = {{1, 299}, {6, 300}};
constexpr FOOTSTEP RIDING_FAST_STEPS[] = {{1, 297}, {3, 298}};
constexpr int LAST_WALKING_ACTION = 7;
constexpr int RIDING_ACTION = 23;
constexpr int RIDING_FAST_ACTION = 24;

// The walking action of a person's footsteps and the frames of its cycle.
struct WALK_ACTION {
    int action;
    int cycle;
};

WALK_ACTION FootstepAction(const CMobile& m)
{
    const bool running = (m.IsPlayer() ? MoveManager::fRunning : m.running) != 0;
    if (m.equippedItem[CMobile::LAYER_MOUNT] != nullptr)
        return {running ? RIDING_FAST_ACTION : RIDING_ACTION, 5};
    // Only the player's footsteps know a light source in the hand.
    const CDynamicObj* hand = m.equippedItem[CMobile::LAYER_RIGHT_HAND];
    const bool light = m.IsPlayer() && hand != nullptr && (hand->GetFlags() & TileFlag::LIGHT_SOURCE) != 0;
    // On foot this gives 0 for walking, 2 for walking with a light, 4 for running and 6 for
    // running with a light, all within LAST_WALKING_ACTION.
    return {(running ? 4 : 0) + (light ? 2 : 0), 10};
}

// The footstep sound of an action at a frame, or -1.
int FootstepSound(int action, int frame)
{
    const auto find = [frame](const auto& steps) {
        for (const FOOTSTEP& step : steps)
            if (step.frame == frame)
                return step.sound;
        return -1;
    };
    if ((action >= 0 && action <= LAST_WALKING_ACTION) || action == RIDING_ACTION)
        return find(WALKING_STEPS);
    if (action == RIDING_FAST_ACTION)
        return find(RIDING_FAST_STEPS);
    return -1;
}

}  // namespace

CMobile::CMobile()
{
    InitMobile();
}

CMobile::CMobile(std::uint32_t theSerial, std::uint16_t body, std::int8_t theIncrement)
{
    // The identity is set before InitMobile puts the mobile into the master list.
    Identify(theSerial, body, theIncrement);
    InitMobile();
}

void CMobile::InitMobile()
{
    CObjectManager::PushMobile(this);
    lastUpdate = mainLoopTime;
    ++CObjectManager::mobileCount;
}

CMobile::~CMobile()
{
    releasing = 1;
    if (programShutdown == 0) {
        UnexpectCorpse(0, serial, 1);
        RemoveFromDrawList();
        // The hand-over to a corpse is done above; this mobile is being released already.
        (void)EndMobileAnim(this);
        ObjectWindows::DeleteEffectWindows(this);
        if (pTradeGump != nullptr)
            ObjectWindows::CancelTrade(this);
        CombatManager::EndFightOf(this);
        if (pPlayerObject != nullptr && pPlayerObject->following != 0 && pPlayerObject->followSerial == serial)
            pPlayerObject->following = 0;
        if (inVoid == 0)
            ToVoid();
        ReleaseEquipment();
    }
    // Runs during shutdown as well, unlike the block above, and pairs with the PushMobile and the
    // count in InitMobile.
    CObjectManager::RemoveMobile(this);
    --CObjectManager::mobileCount;
}

void CMobile::ReleaseEquipment()
{
    for (CDynamicObj*& worn : equippedItem) {
        // The registry is asked before the item is touched, since the slot may hold a pointer that
        // is no longer registered; such a pointer is only cleared.
        if (worn != nullptr && Registered(worn))
            worn->Release();
        worn = nullptr;
    }
}

const std::uint16_t* CMobile::GetArt() const
{
    const int number = GetFigureArtNumber();
    return number >= 0 ? WorldView::GetArtAddress(number) : nullptr;
}

int CMobile::GetFigureArtNumber() const
{
    for (const FIGURE_ART& figure : FIGURES)
        if (figure.body == objectType)
            return figure.art;
    return -1;
}

int CMobile::GetCurFrame() const
{
    return animating != 0 ? curFrame : -1;
}

bool CMobile::IsGhost() const
{
    for (const std::uint16_t body : GHOST_BODIES)
        if (objectType == body)
            return true;
    return false;
}

void CMobile::PlaySoundForCurFrame()
{
    // Only bodies 400 to 999 have footsteps, and ghosts, idle or hidden mobiles make none.
    if (objectType < FIRST_PERSON_BODY || objectType >= NO_ANIMATION_BODY || IsGhost() || idle != 0 ||
        (status & STATUS_HIDDEN) != 0 || !glb_fPlayFootsteps)
        return;
    int shownAction = 0, frame = 0;
    if (animating != 0) {
        // A running action animation replaces the walk: its repetition number is added to the
        // action, and the sum is kept to 7 bits before the sound lookup.
        shownAction = (action + curRepetition) & 0x7F;
        frame = curFrame;
    } else {
        const WALK_ACTION walk = FootstepAction(*this);
        const int counter = IsPlayer() ? MoveManager::MoveFrame : walkFrame;
        const int frames = walk.cycle - 1;
        shownAction = walk.action;
        // Brings the counter into 0 to frames - 1, also when it is negative. On foot the cycle of
        // 10 leaves 9 frames: counter 10 gives frame 1, which sounds, and -1 gives 8. Mounted, the
        // frames are 0 to 3, so the slower ride reaches only the step at frame 1, while the fast
        // one sounds at 1 and 3.
        frame = frames > 0 ? ((counter % frames) + frames) % frames : 0;
    }
    const int sound = FootstepSound(shownAction, frame);
    if (sound < 0)
        return;
    // The player's own steps are played without a position, those of others at their cell.
    if (IsPlayer())
        SoundManager::PlaySound(sound, 0, -1000, 0, 14, 1);
    else
        SoundManager::PlayLocalizedSound(sound, locX, locY, 1.0f, 0, 14, 1);
}

void CMobile::SetNotoriety(int value)
{
    notoriety = value;
    Dirty();
}

int CMobile::GetHighlightType() const
{
    // A value of 100 or more also switches newNotorietySystem off for the whole client, so this
    // query has a side effect. A notoriety of 106 gives type 6.
    if (notoriety >= HIGHLIGHT_TYPES)
        newNotorietySystem = false;
    return notoriety % HIGHLIGHT_TYPES;
}

bool CMobile::CanFreelyHurt() const
{
    return GetHighlightType() != HIGHLIGHT_INNOCENT;
}

bool CMobile::CanFreelyHelp() const
{
    const int type = GetHighlightType();
    return type < HIGHLIGHT_CRIMINAL || type > HIGHLIGHT_MURDERER;
}

void CMobile::HandleDeathAnim(std::uint32_t corpseSerial, int form)
{
    // The serial changes first, so the ExpectCorpse call below reads the member after SetSerial
    // has run.
    CObjectManager::SetSerial(this, serial | DEAD_SERIAL_BIT);
    ExpectCorpse(corpseSerial, serial, direction, form);
    for (const DEATH_ANIMATION& death : DEATH_ANIMATIONS) {
        if (objectType <= death.lastBody) {
            StartAnimation(form != 0 ? death.secondAction : death.action, death.frames, 0, 1, 0, 0);
            return;
        }
    }
}

int CMobile::MovesPerTile() const
{
    constexpr int FALL_STEP = 11;
    constexpr int MIN_FALL_FRAMES = 3;
    const int walk = WorldView::WalkFrames(objectType);
    if (falling != 0)
        return std::max(walk + 2 * (fallHeight / FALL_STEP), MIN_FALL_FRAMES);
    return std::max(running != 0 ? WorldView::RunFrames(objectType) : walk, 1);
}

void CMobile::StartAnimation(std::uint16_t theAction, std::uint16_t frames, std::uint16_t theDelay,
                             std::uint16_t theRepetitions, std::uint16_t isBackwards, std::uint16_t doesBounce)
{
    // The server may send counts of 0: one frame, played once.
    frames = std::max<std::uint16_t>(frames, 1);
    theRepetitions = std::max<std::uint16_t>(theRepetitions, 1);
    lastUpdate = mainLoopTime;
    // A listed mobile leaves the draw list while its animation fields still have their old values
    // and is listed again once the new ones are set. An unlisted one stays unlisted.
    const bool wasListed = inList != 0;
    if (wasListed)
        RemoveFromDrawList();
    animating = 1;
    action = theAction;
    // A backwards animation starts at its end: 5 frames and 2 repetitions begin at frame 4 of
    // repetition 1. The counts were raised to at least 1 above, so the subtraction cannot wrap
    // below zero.
    curFrame = isBackwards != 0 ? static_cast<std::uint16_t>(frames - 1) : 0;
    curRepetition = isBackwards != 0 ? static_cast<std::uint16_t>(theRepetitions - 1) : 0;
    backwards = isBackwards;
    bounce = doesBounce;
    repetitions = theRepetitions;
    delay = theDelay;
    delayCounter = 0;
    frameCount = frames;
    addMobileAnim(this);
    if (wasListed)
        AddToDrawList();
}

void CMobile::TakeStatus(std::uint8_t flags)
{
    const bool nowHidden = (flags & STATUS_HIDDEN) != 0;
    // Must be read before status is overwritten below; the windows close only on the change from
    // visible to hidden, not on each report of a hidden mobile.
    const bool wasHidden = (status & STATUS_HIDDEN) != 0;
    if (this != pPlayerObject && nowHidden && !wasHidden)
        ObjectWindows::CloseTopLevelWindowsOf(this);
    warMode = (flags & STATUS_WAR_MODE) != 0 && !IsGhost() ? 1 : 0;
    status = flags;
    idle = 0;
}

bool CMobile::SameAsCurrentState(const MOBILE_STEP& step) const
{
    // The step packs running into bit 7 of its direction, while the mobile keeps the two apart. A
    // step direction of 0x82 matches direction 2 with running equal to 1; the comparison relies on
    // running being exactly 0 or 1.
    return step.x == locX && step.y == locY && step.z == locZ &&
           (step.direction & DIRECTION_MASK) == direction && running == ((step.direction & RUN_BIT) != 0 ? 1 : 0) &&
           step.graphic == objectType && step.flags == status;
}

void CMobile::QueueStep(const MOBILE_STEP& step)
{
    // With four steps waiting, a further one is dropped and the queue stays as it is.
    if (numSteps >= MAX_STEPS)
        return;
    // The newest queued step is the state to compare with, since the mobile's own fields lag
    // behind the queue. Only that one is checked, so a step back to an earlier cell is still
    // queued.
    if (numSteps > 0) {
        const MOBILE_STEP& last = steps[numSteps - 1];
        if (last.x == step.x && last.y == step.y && last.z == step.z && last.direction == step.direction &&
            last.graphic == step.graphic && last.flags == step.flags)
            return;
    } else if (SameAsCurrentState(step)) {
        return;
    }
    steps[numSteps++] = step;
}

Coords CMobile::DestinationCell() const
{
    // Steps are appended at the end, so the last entry is the furthest cell reported.
    if (numSteps > 0)
        return Coords(steps[numSteps - 1].x, steps[numSteps - 1].y, steps[numSteps - 1].z);
    return Coords(locX, locY, locZ);
}

bool IsWearableHidden(int layer, const CDynamicObj* const* equipped)
{
    constexpr std::uint16_t HAIR_HIDING_HEAD_ITEM = 8270;
    const CDynamicObj* head = equipped[CMobile::LAYER_HEAD];
    switch (layer) {
    case 3:
    case 4:
        return equipped[CMobile::LAYER_ROBE] != nullptr;
    case 11:
        return head != nullptr && head->objectType == HAIR_HIDING_HEAD_ITEM;
    case 13:
    case 19:
        return head != nullptr;
    default:
        return false;
    }
}
