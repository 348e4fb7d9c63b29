#include "world/mobile.h"

#include <algorithm>
#include <iterator>

#include "app/app.h"
#include "foundation/pointermanager.h"
#include "platform/platform.h"
#include "world/combatmanager.h"
#include "world/expectedcorpse.h"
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
constexpr DEATH_ANIMATION DEATH_ANIMATIONS[] = {
    {149, 131, 130, 5},
    {199, 136, 136, 15},
    {399, 140, 136, 5},
    {0xFFFF, 150, 149, 5},
};

bool Registered(const void* pointer)
{
    return PointerManager == nullptr || PointerManager->PtrExists(pointer);
}

}  // namespace

CMobile::CMobile()
{
    InitMobile();
}

CMobile::CMobile(std::uint32_t theSerial, std::uint16_t body, std::int8_t theIncrement)
{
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
    if (programShutdown == 0) {
        UnexpectCorpse(0, serial, 1);
        RemoveFromDrawList();
        animating = 0;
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
    CObjectManager::RemoveMobile(this);
    --CObjectManager::mobileCount;
}

void CMobile::ReleaseEquipment()
{
    for (CDynamicObj*& worn : equippedItem) {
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

std::uint16_t CMobile::GetSittingPixel(int, int)
{
    return 0;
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

void CMobile::PlaySoundForCurFrame() {}

void CMobile::SetNotoriety(int value)
{
    notoriety = value;
    Dirty();
}

int CMobile::GetHighlightType() const
{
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
    serial |= DEAD_SERIAL_BIT;
    ExpectCorpse(corpseSerial, serial, direction, form);
    for (const DEATH_ANIMATION& death : DEATH_ANIMATIONS) {
        if (objectType <= death.lastBody) {
            StartAnimation(form != 0 ? death.secondAction : death.action, death.frames, 0, 1, 0, 0);
            return;
        }
    }
}

void CMobile::StopAnimation()
{
    animating = 0;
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
    lastUpdate = mainLoopTime;
    const bool wasListed = inList != 0;
    if (wasListed)
        RemoveFromDrawList();
    animating = 1;
    action = theAction;
    curFrame = isBackwards != 0 ? static_cast<std::uint16_t>(frames - 1) : 0;
    curRepetition = isBackwards != 0 ? static_cast<std::uint16_t>(theRepetitions - 1) : 0;
    backwards = isBackwards;
    bounce = doesBounce;
    repetitions = theRepetitions;
    delay = theDelay;
    delayCounter = 0;
    frameCount = frames;
    if (wasListed)
        AddToDrawList();
}

bool CMobile::SameAsCurrentState(const MOBILE_STEP& step) const
{
    return step.x == locX && step.y == locY && step.z == locZ &&
           (step.direction & DIRECTION_MASK) == direction && running == ((step.direction & RUN_BIT) != 0 ? 1 : 0) &&
           step.graphic == objectType && step.flags == status;
}

void CMobile::QueueStep(const MOBILE_STEP& step)
{
    if (numSteps >= MAX_STEPS)
        return;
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
    if (numSteps > 0)
        return Coords(steps[numSteps - 1].x, steps[numSteps - 1].y, steps[numSteps - 1].z);
    return Coords(locX, locY, locZ);
}
