/*
 * Runs the world tick for dynamic objects. UpdateMovement walks the master list, culls what is out
 * of range and gives each placed mobile other than the player to MoveMobile, which plays queued
 * steps or lets it idle; an idle player goes to IdlePlayer. A mobile's cell changes at the start
 * of a step, and shrinking pixel offsets draw it back towards the old cell until framesLeft
 * reaches 0. Whatever must be released is noted during the walk and dealt with after it.
 */
#include "world/mobilemotion.h"

#include <cstdlib>
#include <vector>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "world/animcrap.h"
#include "world/combatmanager.h"
#include "world/directions.h"
#include "world/dynamicobj.h"
#include "world/expectedcorpse.h"
#include "world/mobile.h"
#include "world/mobileanims.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"
#include "world/player.h"
#include "world/tiledata.h"

namespace {

constexpr int IDLE_AFTER_MS = 2000;
constexpr int FIDGET_AFTER_MS = 15000;
constexpr int MOST_MOBILES_FOR_FIDGETS = 20;
constexpr int IDLE_WALK_FRAME = 3;
constexpr int FALLING_DROP = 21;
constexpr std::time_t COMBAT_FACE_AFTER_SECONDS = 3;
constexpr std::uint16_t AT_ONCE_IDLE_BODIES[] = {80, 81};
constexpr std::uint16_t ALWAYS_ANIMATED_BODIES[] = {13, 15, 16, 574};

template <std::size_t N>
bool Contains(const std::uint16_t (&list)[N], std::uint16_t value)
{
    for (const std::uint16_t entry : list)
        if (entry == value)
            return true;
    return false;
}

int Sign(int value)
{
    return (value > 0) - (value < 0);
}

// Reports a bad object by name and lets the walk skip it; a null object is passed on with a
// validity word of 0 instead of being read.
bool Validated(const CDynamicObj* object, const char* name)
{
    if (MemoryManager::validateRawPointer(object, object != nullptr ? object->validWord : 0, __FILE__, __LINE__))
        return true;
    EKReport::error("CObjectManager::UpdateMovement: either pointer '%s' is not valid, or the data it points to is "
                    "not valid. the program may crash!\n",
                    name);
    return false;
}

// Components of multis leave the world beyond 18 cells and come back within them.
void CullMultiComponents()
{
    for (CObj* component = CObjectManager::masterMultiCompList; component != nullptr;) {
        CObj* const next = component->pNextMultiComp;
        if (!MemoryManager::validateRawPointer(component, component->validWord, __FILE__, __LINE__)) {
            EKReport::error("CObjectManager::UpdateMovement: either pointer 'pMyObj' is not valid, or the data it "
                            "points to is not valid. the program may crash!\n");
        } else if (!component->InRange(CObjectManager::CULL_RANGE)) {
            if (component->inVoid == 0)
                component->ToVoid();
        } else if (component->inVoid != 0) {
            component->ToWorld(Coords(component->locX, component->locY, component->locZ));
        }
        component = next;
    }
}

// Sets left only when it took the mobile off, so MoveMobile does not list one that was not listed
// before.
void LeaveDrawList(CMobile* mobile, bool& left)
{
    if (mobile->inList == 0)
        return;
    mobile->RemoveFromDrawList();
    left = true;
}

// The first queued step becomes the mobile's position; a step to a neighbouring cell is played
// frame by frame, a longer one shows the mobile on its new cell at once.
void TakeStep(CMobile* mobile)
{
    const MOBILE_STEP step = mobile->steps[0];
    const int cellsX = std::abs(mobile->locX - step.x), cellsY = std::abs(mobile->locY - step.y);
    mobile->direction = step.direction & CMobile::DIRECTION_MASK;
    // Positive when going down. With the limit of 21, a drop of 22 is the first that counts as a
    // fall; otherwise fallHeight keeps its former value.
    const int drop = mobile->locZ - step.z;
    mobile->falling = drop > FALLING_DROP ? 1 : 0;
    if (mobile->falling != 0)
        mobile->fallHeight = drop;
    mobile->running = (step.direction & CMobile::RUN_BIT) != 0 ? 1 : 0;
    mobile->objectType = step.graphic & CObj::GRAPHIC_MASK;
    mobile->prevX = mobile->locX;
    mobile->prevY = mobile->locY;
    mobile->prevZ = mobile->locZ;
    mobile->locX = step.x;
    mobile->locY = step.y;
    mobile->locZ = step.z;
    mobile->TakeStatus(step.flags);
    // framesLeft is 0 on entry, so a longer step, or one that stays on the same cell, has no
    // frames to play. With 4 moves per tile a step to a neighbour leaves 3, since this tick
    // already shows the first.
    if (cellsX <= 1 && cellsY <= 1 && (cellsX != 0 || cellsY != 0))
        mobile->framesLeft = mobile->MovesPerTile() - 1;
    for (int i = 1; i < mobile->numSteps; ++i)
        mobile->steps[i - 1] = mobile->steps[i];
    --mobile->numSteps;
}

// The tick of a mobile other than the player. True when its death hand-over is due: the caller
// hands it over after the walk of the list.
bool MoveMobile(CMobile* mobile)
{
    bool left = false;
    if (mobile->framesLeft != 0 || mobile->numSteps > 0) {
        mobile->lastUpdate = mainLoopTime;
        // Lights are marked at the old place before the position changes, and again at the new one
        // below.
        if (mobile->inList != 0)
            mobile->DirtyLights();
        LeaveDrawList(mobile, left);
        // Walking cuts an explicit animation short. When that was a death, the mobile takes no
        // step and is not listed again here, as it is about to be released.
        if (mobile->animating != 0 && EndMobileAnim(mobile))
            return true;
        ++mobile->walkFrame;
    } else if (mobile->idle == 0) {
        // Bodies 80 and 81 skip the wait of more than 2000 ms. Fidgets become possible from the
        // next tick on, through the idle branch below.
        if (mainLoopTime - mobile->lastUpdate > static_cast<std::uint32_t>(IDLE_AFTER_MS) ||
            Contains(AT_ONCE_IDLE_BODIES, mobile->objectType)) {
            mobile->idle = 1;
            mobile->walkFrame = IDLE_WALK_FRAME;
            LeaveDrawList(mobile, left);
        }
    } else {
        if (mobile->warMode == 0 && mobile->animating == 0)
            IdleChance(mobile);
        if (AnimatesAlways(*mobile)) {
            LeaveDrawList(mobile, left);
            ++mobile->walkFrame;
        }
    }

    bool moved = false;
    if (mobile->framesLeft != 0) {
        --mobile->framesLeft;
        moved = true;
    }
    // Checked after the decrement, so the next queued step starts in the tick that finishes the
    // last one, and a walk has no resting frame between cells.
    if (mobile->framesLeft == 0 && mobile->numSteps > 0) {
        TakeStep(mobile);
        moved = true;
    }
    mobile->drawOffsetX = mobile->drawOffsetY = 0;
    if (mobile->framesLeft != 0)
        StepOffsets(mobile->direction & 7, mobile->framesLeft, mobile->MovesPerTile(), mobile->drawOffsetX,
                    mobile->drawOffsetY);

    if (left) {
        mobile->FixDrawVals();
        mobile->AddToDrawList();
        if (moved) {
            mobile->DirtyLights();
            ObjectTexts::FollowObject(mobile);
        }
    }
    return false;
}

// The tick of the player standing idle in the world.
void IdlePlayer(CPlayer* player)
{
    if (AnimatesAlways(*player)) {
        const bool listed = player->inList != 0;
        if (listed)
            player->RemoveFromDrawList();
        // The player's frames run on MoveFrame, where other mobiles use walkFrame.
        ++MoveManager::MoveFrame;
        if (listed)
            player->AddToDrawList();
    }
    if (player->warMode == 0 && player->animating == 0)
        IdleChance(player);
    else if (player->warMode != 0)
        CombatFace();
}

}  // namespace

// Bodies 21 and 5 lie below 150, so their tests must come before the range tests. Body 160 with
// draw 0 gets action 4 with 20 frames.
FIDGET FidgetOf(std::uint16_t body, int draw)
{
    const bool first = draw == 0;
    if (body == 21)
        return {static_cast<std::uint16_t>(first ? 18 : 17), 5, 1};
    if (body == 5)
        return {17, 5, 0};
    if (body < 150)
        return {static_cast<std::uint16_t>(first ? 18 : 17), 5, 0};
    if (body < 200)
        return first ? FIDGET{4, 20, 0} : FIDGET{3, 15, 0};
    if (body < 400)
        return first ? FIDGET{10, 3, 0} : FIDGET{9, 5, 0};
    return first ? FIDGET{6, 5, 0} : FIDGET{5, 5, 1};
}

void IdleChance(CMobile* mobile)
{
    if (mobile->equippedItem[CMobile::LAYER_MOUNT] != nullptr ||
        CObjectManager::mobileCount > MOST_MOBILES_FOR_FIDGETS ||
        mainLoopTime - mobile->lastUpdate <= static_cast<std::uint32_t>(FIDGET_AFTER_MS))
        return;
    // The range grows with the crowd: with 10 mobiles it is 160, so a tick starts a fidget with a
    // chance of 2 in 160. The draw that starts it, 0 or 1, also picks which fidget.
    const int draw = std::rand() % (4 * CObjectManager::mobileCount + 120);
    if (draw > 1)
        return;
    const FIDGET fidget = FidgetOf(mobile->objectType, draw);
    mobile->StartAnimation(fidget.action, fidget.frames, 0, 1, 0, fidget.bounce);
}

// Only the signs count: a target at (5, -2) is looked up as (1, -1), the same as one at (1, -9).
int CombatFaceDirection(int x, int y)
{
    const int sx = Sign(x), sy = Sign(y);
    for (int d = 0; d < 7; ++d)
        if (dx[d] == sx && dy[d] == sy)
            return d;
    return 7;
}

void CombatFace()
{
    // The times are in whole seconds, so a difference of 4 is the first that passes. Move_Player
    // renews lastMoveTime, which spaces the turns out.
    if (pPlayerObject == nullptr || waitingForMoveResponse != 0 ||
        mainLoopSecs - lastMoveTime <= COMBAT_FACE_AFTER_SECONDS)
        return;
    const CDynamicObj* target = CObjectManager::GetDynamicObjById(combatSwingFace);
    if (target == nullptr || !target->IsMobile())
        return;
    const int d = CombatFaceDirection(target->locX - pPlayerObject->locX, target->locY - pPlayerObject->locY);
    // Move_Player counts directions from 1, hence d + 1; the -1 leaves the pace to the pointer,
    // and the final 0 allows a turn but no step.
    if (d != pPlayerObject->direction)
        MoveManager::Move_Player(d + 1, -1, 0);
}

bool AnimatesAlways(const CMobile& mobile)
{
    if (Contains(ALWAYS_ANIMATED_BODIES, mobile.objectType))
        return true;
    const CDynamicObj* hand = mobile.equippedItem[CMobile::LAYER_LEFT_HAND];
    return mobile.objectType >= 400 && hand != nullptr && (hand->GetFlags() & TileFlag::LIGHT_SOURCE) != 0;
}

// With direction 1 and 3 of 4 frames left, b = 3 * 44 / 4 = 33 gives (33, 0); with 2 left it is
// (22, 0). framesPerCell must not be 0.
void StepOffsets(int direction, int framesLeft, int framesPerCell, int& x, int& y)
{
    const int a = framesLeft * 22 / framesPerCell, b = framesLeft * 44 / framesPerCell;
    const int offsets[8][2] = {{a, -a}, {b, 0}, {a, a}, {0, b}, {-a, a}, {-b, 0}, {-a, -a}, {0, -b}};
    x = offsets[direction & 7][0];
    y = offsets[direction & 7][1];
}

// The walk of the dynamic list remembers the next object before each visit; so nothing that visit
// does may release objects. What goes (objects out of range, mobiles handed over to their
// corpses) is collected and released after the walk.
void CObjectManager::UpdateMovement()
{
    // Static so that their storage is reused from tick to tick; both are emptied before use.
    static std::vector<CDynamicObj*> outOfRange;
    static std::vector<std::uint32_t> handedOver;
    outOfRange.clear();
    handedOver.clear();
    CullMultiComponents();
    for (CDynamicObj* object = masterDynamicObjectList; object != nullptr;) {
        CDynamicObj* next = object->pNextDynamic;
        // An object not yet placed (or whose placement was refused) waits for its report's handler.
        if (!Validated(object, "pObj") || (object != pPlayerObject && object->inVoid != 0)) {
            object = next;
            continue;
        }
        if (object->containedBy == nullptr && !object->InRange(CULL_RANGE)) {
            outOfRange.push_back(object);
            // What follows it and is held by something goes with its holder.
            while (next != nullptr && next->containedBy != nullptr)
                next = next->pNextDynamic;
        } else if (object == pPlayerObject) {
            if (pPlayerObject->idle != 0 && pPlayerObject->inVoid == 0)
                IdlePlayer(pPlayerObject);
        } else if (object->IsMobile() && MoveMobile(static_cast<CMobile*>(object))) {
            // The serial is kept, not the pointer, as UnexpectCorpse takes a serial and the
            // releases of outOfRange run first.
            handedOver.push_back(static_cast<CMobile*>(object)->serial);
        }
        object = next;
    }
    for (CDynamicObj* object : outOfRange)
        object->Release();
    // A corpse replaces each mobile whose death ended; the mobile is released.
    for (const std::uint32_t serial : handedOver)
        UnexpectCorpse(0, serial, 0);
    animCrap::Update();
}
