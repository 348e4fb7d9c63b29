/*
 * Runs the picture effects of the game view: flights to a place, flights that follow a mobile,
 * animations at a place or on a mobile, and lightning. A constructor sets position, art and
 * lifetime; HandleAnimate then does one tick, moving or ageing the effect, changing its art and
 * destroying it when done. An effect fixed on a mobile hangs on that mobile's chain, while the
 * others own a CMissileItem that stands for them in the draw list. Destroying an effect continues
 * the sequence attached to it, except during teardown.
 */
#include "gui/missilegump.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/missileitem.h"
#include "gui/sequence.h"
#include "render/effectart.h"
#include "world/animcrap.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/tiledata.h"
#include "world/worldview.h"

namespace {

// Half a cell in view pixels: one step in map x moves 22 right and 22 down, one step in map y 22
// left and 22 down.
constexpr int CELL_HALF = 22;
constexpr int ALTITUDE_PIXELS = 4;
constexpr int VIEW_POINT_DROP = 43;
constexpr std::uint8_t HALF_TURN = 128;

// A flight covers 2 x speed + 10 view pixels per step to a place; a homing flight 2 x speed + 6.
int FlightStepPixels(int speed)
{
    return 2 * speed + 10;
}

int HomingStepPixels(int speed)
{
    return 2 * speed + 6;
}

// The explosions that end a flight with its explosion set.
struct EXPLOSION {
    std::uint16_t graphic;
    std::uint8_t speed;
    std::uint8_t duration;
    std::int16_t raise;
};
constexpr EXPLOSION PLACE_EXPLOSION{14001, 10, 13, 0};
constexpr EXPLOSION MOBILE_EXPLOSION{14027, 10, 9, 1};

Coords MobilePosition(const CMobile* mobile)
{
    return Coords(mobile->locX, mobile->locY, mobile->locZ);
}

bool SamePosition(Coords a, Coords b)
{
    return a.x == b.x && a.y == b.y && a.z == b.z;
}

// Off the draw list and on again, so that the mobile is redrawn with its effects; nothing for a
// mobile that is not listed (one being released is already out).
void RedrawMobile(CMobile* mobile)
{
    if (mobile->inList == 0)
        return;
    mobile->RemoveFromDrawList();
    mobile->AddToDrawList();
}

// A mobile's fixed effects: a list headed by the mobile, chained through the effects.
void AppendToMobile(CMobile* mobile, CMissileGump* effect)
{
    if (mobile->pEffects == nullptr) {
        mobile->pEffects = effect;
        return;
    }
    CMissileGump* last = static_cast<CMissileGump*>(mobile->pEffects);
    while (last->nextOnMobile != nullptr)
        last = last->nextOnMobile;
    last->nextOnMobile = effect;
}

void RemoveFromMobile(CMobile* mobile, CMissileGump* effect)
{
    if (mobile->pEffects == effect) {
        mobile->pEffects = effect->nextOnMobile;
        return;
    }
    for (CMissileGump* at = static_cast<CMissileGump*>(mobile->pEffects); at != nullptr; at = at->nextOnMobile) {
        if (at->nextOnMobile == effect) {
            at->nextOnMobile = effect->nextOnMobile;
            return;
        }
    }
}

// The mobile being released while its effects are destroyed, so that a sequence continued by
// their destruction does not start anything on it.
const CMobile* dyingMobile = nullptr;

}  // namespace

// Projects a map position to pixels measured from the screen origin, so scrolling changes the
// result for the same place. Altitude lifts the point: z 10 lies 40 pixels higher than z 0.
void MapToViewPoint(Coords at, int* x, int* y)
{
    *x = (at.x - at.y + MapManager::mapWidth) * CELL_HALF - theScreenX;
    *y = (at.x + at.y) * CELL_HALF - ALTITUDE_PIXELS * at.z + VIEW_POINT_DROP - theScreenY;
}

void MobileViewPoint(const CMobile* mobile, int* x, int* y)
{
    *x = ((mobile->rect.left + mobile->rect.right) >> 1) - theScreenX;
    *y = ((mobile->rect.top + mobile->rect.bottom) >> 1) - theScreenY;
}

const CMobile* DyingEffectMobile()
{
    return dyingMobile;
}

CMissileGump::CMissileGump()
{
    name = NAME;
}

CMissileGump::CMissileGump(Coords from, Coords to, std::uint16_t graphic, std::uint8_t speed,
                           std::uint8_t fixedDirection, std::uint8_t doesExplode)
    : CMissileGump()
{
    SetUpArt(graphic, fixedDirection != 0);
    int vx = 0, vy = 0;
    MapToViewPoint(from, &vx, &vy);
    StartFlight(from, vx, vy, to, speed, fixedDirection, doesExplode);
}

CMissileGump::CMissileGump(Coords from, CMobile* to, std::uint16_t graphic, std::uint8_t speed,
                           std::uint8_t fixedDirection, std::uint8_t doesExplode)
    : CMissileGump()
{
    SetUpArt(graphic, fixedDirection != 0);
    int vx = 0, vy = 0;
    MapToViewPoint(from, &vx, &vy);
    StartHoming(from, vx, vy, to, speed, fixedDirection, doesExplode);
}

CMissileGump::CMissileGump(CMobile* from, Coords to, std::uint16_t graphic, std::uint8_t speed,
                           std::uint8_t fixedDirection, std::uint8_t doesExplode)
    : CMissileGump()
{
    SetUpArt(graphic, fixedDirection != 0);
    int vx = 0, vy = 0;
    MobileViewPoint(from, &vx, &vy);
    StartFlight(MobilePosition(from), vx, vy, to, speed, fixedDirection, doesExplode);
}

CMissileGump::CMissileGump(CMobile* from, CMobile* to, std::uint16_t graphic, std::uint8_t speed,
                           std::uint8_t fixedDirection, std::uint8_t doesExplode)
    : CMissileGump()
{
    SetUpArt(graphic, fixedDirection != 0);
    int vx = 0, vy = 0;
    MobileViewPoint(from, &vx, &vy);
    StartHoming(MobilePosition(from), vx, vy, to, speed, fixedDirection, doesExplode);
}

CMissileGump::CMissileGump(Coords at, std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration,
                           std::uint8_t isBackwards, std::uint8_t doesBounce)
    : CMissileGump()
{
    int vx = 0, vy = 0;
    MapToViewPoint(at, &vx, &vy);
    MoveTo(vx, vy);
    targetPos = at;
    StartStationary(graphic, speed, duration, isBackwards, doesBounce);
    MakeItem(at);
}

// Makes no item: the effect joins the mobile's chain and is redrawn with it. HandleAnimate knows
// this kind by a null pItem together with pTarget and stationary.
CMissileGump::CMissileGump(CMobile* on, std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration,
                           std::uint8_t isBackwards, std::uint8_t doesBounce)
    : CMissileGump()
{
    int vx = 0, vy = 0;
    MobileViewPoint(on, &vx, &vy);
    MoveTo(vx, vy);
    pTarget = on;
    targetPos = MobilePosition(on);
    StartStationary(graphic, speed, duration, isBackwards, doesBounce);
    AppendToMobile(on, this);
    RedrawMobile(on);
}

// Strikes where the mobile stands now: pTarget stays unset, so the bolt neither follows the mobile
// nor joins its chain.
CMissileGump::CMissileGump(CMobile* on) : CMissileGump()
{
    targetPos = MobilePosition(on);
    int vx = 0, vy = 0;
    MapToViewPoint(targetPos, &vx, &vy);
    MoveTo(vx, vy - VIEW_POINT_DROP);
    ticksLeft = BOLT_TICKS;
    frameInterval = 1;
    firstArt = FIRST_BOLT_ART;
    frameOrLastArt = LAST_BOLT_ART;
    art = static_cast<std::uint16_t>(FIRST_BOLT_ART + random(LAST_BOLT_ART - FIRST_BOLT_ART + 1));
    stationary = 1;
    lightning = 1;
    MakeItem(targetPos);
}

CMissileGump::~CMissileGump()
{
    if (pItem != nullptr) {
        // The link is cut first, so that unlisting or deleting the item cannot reach back through
        // it into an effect already being destroyed.
        pItem->owner = nullptr;
        if (pItem->inList != 0)
            pItem->RemoveFromDrawList();
        delete pItem;
        pItem = nullptr;
    }
    LeaveMobile();
    // The end of the effect is what moves its sequence on. During teardown the sequence is deleted
    // instead, so that it starts nothing more.
    if (CSequence* const sequence = pSequence) {
        pSequence = nullptr;
        if (GumpTearingDown())
            DeleteSequence(sequence);
        else
            sequence->ContinueSequence();
    }
}

// Chooses between two meanings of frameOrLastArt: with animation data it is the index of the
// current frame, otherwise the last art of the run that CycleArt steps through. Without data,
// graphic 100 with quality 5 runs from 100 to 104, while a fixed direction keeps it at 100.
void CMissileGump::SetUpArt(std::uint16_t graphic, bool fixedDirection)
{
    firstArt = graphic;
    const ANIMDATA* const anim = graphic < animCrap::NUM_RECORDS ? &animCrap::animData[graphic] : nullptr;
    if (anim != nullptr && anim->frameCount != 0) {
        animated = 1;
        frameInterval = std::max<int>(anim->startDelay, 1);
        frameOrLastArt = 0;
        art = static_cast<std::uint16_t>(graphic + anim->frameOffsets[0]);
        return;
    }
    art = graphic;
    // A quality of 0 would put the last art below the first: the cycle then keeps the one art.
    const int quality = std::max<int>(GetItemTile(graphic).quality, 1);
    frameOrLastArt = fixedDirection ? graphic : static_cast<std::uint16_t>(graphic + quality - 1);
}

// Divides the way into whole steps, so that the view and map velocities stay fixed for the flight
// and reach the goal together. At speed 5 and a distance of 310 pixels, 310 / 20 gives 15 steps of
// about 20.7 pixels each.
void CMissileGump::StartFlight(Coords from, int fromViewX, int fromViewY, Coords to, std::uint8_t speed,
                               std::uint8_t fixedDirection, std::uint8_t doesExplode)
{
    MoveTo(fromViewX, fromViewY);
    targetPos = to;
    MapToViewPoint(to, &aimX, &aimY);
    const double dx = aimX - posX, dy = aimY - posY;
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    // A place closer than one step is reached in one step.
    const int steps = std::max(distance / FlightStepPixels(speed), 1);
    velX = dx / steps;
    velY = dy / steps;
    turns = fixedDirection == 0 ? 1 : 0;
    TurnTowards(velX, velY);
    // One more than the steps, because FlyToPlace moves before it counts: with 15 steps the goal
    // is reached on tick 15 and the flight ends on tick 16.
    ticksLeft = steps + 1;
    step = HomingStepPixels(speed);
    explode = doesExplode;
    MakeItem(from);
    pItem->mapVelX = static_cast<double>(to.x - from.x) / steps;
    pItem->mapVelY = static_cast<double>(to.y - from.y) / steps;
    pItem->mapVelZ = static_cast<double>(to.z - from.z) / steps;
}

void CMissileGump::StartHoming(Coords from, int fromViewX, int fromViewY, CMobile* to, std::uint8_t speed,
                               std::uint8_t fixedDirection, std::uint8_t doesExplode)
{
    MoveTo(fromViewX, fromViewY);
    pTarget = to;
    targetPos = MobilePosition(to);
    turns = fixedDirection == 0 ? 1 : 0;
    step = HomingStepPixels(speed);
    explode = doesExplode;
    // The item must exist before AimAtTarget, which measures from its map position and writes the
    // map velocities into it.
    MakeItem(from);
    AimAtTarget();
    const double dx = aimX - posX, dy = aimY - posY;
    const int distance = static_cast<int>(std::sqrt(dx * dx + dy * dy));
    ticksLeft = std::max(distance / FlightStepPixels(speed), 1) + 1;
}

void CMissileGump::StartStationary(std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration,
                                   std::uint8_t isBackwards, std::uint8_t doesBounce)
{
    // A duration of 0 or 1 ends the effect on its first tick, since CountDownLife lowers the count
    // before testing it.
    ticksLeft = duration;
    // Speeds above 10 would give no interval at all: the art then changes every tick.
    frameInterval = std::max(11 - speed, 1);
    stationary = 1;
    backwards = isBackwards;
    bounce = doesBounce;
    // Called after the interval is set, because a graphic with animation data replaces that
    // interval with its own start delay.
    SetUpArt(graphic, false);
}

void CMissileGump::MakeItem(Coords at)
{
    pItem = EK_NEW CMissileItem(this, at.x, at.y, at.z);
    pItem->TakeMapPosition();
    pItem->AddToDrawList();
}

// posX and posY keep the fractions while x and y hold whole pixels, so small moves add up: from 0,
// ten moves of 2.5 pixels give 25, not 20.
void CMissileGump::MoveTo(double newX, double newY)
{
    posX = newX;
    posY = newY;
    x = static_cast<std::int32_t>(posX);
    y = static_cast<std::int32_t>(posY);
}

void CMissileGump::TurnTowards(double dx, double dy)
{
    angle = turns != 0 ? static_cast<std::uint8_t>(degrees(static_cast<float>(std::atan2(dy, dx))) + HALF_TURN) : 0;
}

// Aims at the target's centre; a target already reached (distance 0) gives no velocity, and the
// arrival test ends the flight.
void CMissileGump::AimAtTarget()
{
    MobileViewPoint(pTarget, &aimX, &aimY);
    const double dx = aimX - posX, dy = aimY - posY;
    const double distance = std::sqrt(dx * dx + dy * dy);
    if (distance == 0.0) {
        velX = velY = 0.0;
        pItem->mapVelX = pItem->mapVelY = pItem->mapVelZ = 0.0;
        return;
    }
    // Scales the way left to step pixels per tick and the map way by the same share: with 100
    // pixels to go and a step of 16, the item covers 16/100 of its remaining map distance per
    // tick.
    velX = dx / distance * step;
    velY = dy / distance * step;
    pItem->mapVelX = (targetPos.x - pItem->mapX) * step / distance;
    pItem->mapVelY = (targetPos.y - pItem->mapY) * step / distance;
    pItem->mapVelZ = (targetPos.z - pItem->mapZ) * step / distance;
    TurnTowards(velX, velY);
}

void CMissileGump::HandleAnimate()
{
    if (pItem == nullptr) {
        // Only an effect fixed on a mobile lives without an item; any other lost its item.
        if (pTarget == nullptr || stationary == 0) {
            delete this;
            return;
        }
    } else if (pItem->inList == 0) {
        // The draw list dropped the item with its cell (the map moved away from it).
        delete this;
        return;
    }
    if (stationary == 0) {
        // False means that the flight has already destroyed this object, so nothing of it may be
        // touched afterwards.
        if (!(pTarget != nullptr ? FlyHoming() : FlyToPlace()))
            return;
        ChangeArt();
        pItem->Advance();
        return;
    }
    // The art changes before the life is counted. CountDownLife may destroy the object, so this
    // must stay the last statement.
    CountDownLife(ChangeArt());
}

// Corrects the course only when the mobile's map position has changed, and tests for arrival
// before moving. The flight ends by nearness, within ARRIVAL_PIXELS of the aim on both axes, not
// by ticksLeft.
bool CMissileGump::FlyHoming()
{
    const Coords now = MobilePosition(pTarget);
    if (!SamePosition(now, targetPos)) {
        targetPos = now;
        AimAtTarget();
    }
    if (std::abs(aimX - x) <= ARRIVAL_PIXELS && std::abs(aimY - y) <= ARRIVAL_PIXELS) {
        if (explode != 0)
            Explode(targetPos, true);
        delete this;
        return false;
    }
    MoveTo(posX + velX, posY + velY);
    return true;
}

bool CMissileGump::FlyToPlace()
{
    MoveTo(posX + velX, posY + velY);
    if (--ticksLeft > 0)
        return true;
    // Must come before the delete, as targetPos is read from this object.
    if (explode != 0)
        Explode(targetPos, false);
    delete this;
    return false;
}

// Answers whether a change was due this tick, which decides if CountDownLife redraws a standing
// effect. It is true even when the cycle lands on the same art.
bool CMissileGump::ChangeArt()
{
    if (++frameTick < frameInterval)
        return false;
    frameTick = 0;
    if (animated != 0) {
        const ANIMDATA& anim = animCrap::animData[firstArt];
        frameInterval = std::max<int>(anim.interval, 1);
        // Wraps to the start: with 4 frames, index 3 gives 3 + 1 = 4, which is not below 4, so
        // frame 0 follows.
        const int frame = frameOrLastArt + 1 < anim.frameCount ? frameOrLastArt + 1 : 0;
        frameOrLastArt = static_cast<std::uint16_t>(frame);
        art = static_cast<std::uint16_t>(firstArt + anim.frameOffsets[frame]);
    } else if (lightning != 0) {
        art = static_cast<std::uint16_t>(firstArt + random(frameOrLastArt - firstArt + 1));
    } else {
        CycleArt();
    }
    return true;
}

// The art runs from the first to the last art and back to the start, or reverses at the ends
// when it bounces; a cycle of one art keeps it.
void CMissileGump::CycleArt()
{
    const int first = firstArt, last = frameOrLastArt;
    if (last <= first) {
        art = firstArt;
        return;
    }
    int next = art;
    if (backwards != 0) {
        // An effect that starts backwards begins on its first art, so its first change already
        // passes this end: it jumps to the last art, or turns forwards if it bounces.
        if (--next < first) {
            if (bounce != 0) {
                backwards = 0;
                // The end art is not repeated: with arts 100 to 103 a bounce runs 102, 101, 100,
                // 101. The run has at least two arts here, so first + 1 lies within it.
                next = first + 1;
            } else {
                next = last;
            }
        }
    } else if (++next > last) {
        if (bounce != 0) {
            backwards = 1;
            next = last - 1;
        } else {
            next = first;
        }
    }
    art = static_cast<std::uint16_t>(next);
}

bool CMissileGump::CountDownLife(bool artChanged)
{
    if (--ticksLeft <= 0) {
        delete this;
        return false;
    }
    if (!artChanged)
        return true;
    // An effect without an item is redrawn through its mobile. HandleAnimate has already made sure
    // that pTarget is set in that case.
    if (pItem != nullptr)
        pItem->Relist();
    else
        RedrawMobile(pTarget);
    return true;
}

// Starts a separate standing effect, which runs on after the flight is destroyed.
void CMissileGump::Explode(Coords at, bool atMobile)
{
    const EXPLOSION& kind = atMobile ? MOBILE_EXPLOSION : PLACE_EXPLOSION;
    const Coords place(at.x, at.y, at.z + kind.raise);
    CMissileGump* const explosion = EK_NEW CMissileGump(place, kind.graphic, kind.speed, kind.duration, 0, 0);
    explosion->PutInGump(nullptr, 1);
}

// Acts only for effects fixed on a mobile. A homing flight has a pTarget too, and its pItem is
// already null when the destructor calls this, so the stationary test is what keeps it away from
// the chain.
void CMissileGump::LeaveMobile()
{
    if (pTarget == nullptr || pItem != nullptr || stationary == 0)
        return;
    RemoveFromMobile(pTarget, this);
    nextOnMobile = nullptr;
    RedrawMobile(pTarget);
}

// Keeps the effect at its place on the map when the view moves. The aim moves too, because a
// homing flight measures it again only when its mobile changes map position. Velocities are
// differences and need no change.
void CMissileGump::Shift(int dx, int dy)
{
    posX += dx;
    posY += dy;
    x += dx;
    y += dy;
    aimX += dx;
    aimY += dy;
}

// The effect destroys itself when its flight ends, so a caller may use the returned pointer only
// until then.
CMissileGump* CGumpManager::DoMissile(std::uint16_t graphic, Coords from, Coords to, std::uint8_t speed,
                                      std::uint8_t fixedDirection, std::uint8_t explode)
{
    CMissileGump* const effect = EK_NEW CMissileGump(from, to, graphic, speed, fixedDirection, explode);
    effect->PutInGump(nullptr, 1);
    return effect;
}

CMissileGump* CGumpManager::DoMissile(std::uint16_t graphic, Coords from, CMobile* to, std::uint8_t speed,
                                      std::uint8_t fixedDirection, std::uint8_t explode)
{
    CMissileGump* const effect = EK_NEW CMissileGump(from, to, graphic, speed, fixedDirection, explode);
    effect->PutInGump(nullptr, 1);
    return effect;
}

CMissileGump* CGumpManager::DoMissile(std::uint16_t graphic, CMobile* from, Coords to, std::uint8_t speed,
                                      std::uint8_t fixedDirection, std::uint8_t explode)
{
    CMissileGump* const effect = EK_NEW CMissileGump(from, to, graphic, speed, fixedDirection, explode);
    effect->PutInGump(nullptr, 1);
    return effect;
}

CMissileGump* CGumpManager::DoMissile(std::uint16_t graphic, CMobile* from, CMobile* to, std::uint8_t speed,
                                      std::uint8_t fixedDirection, std::uint8_t explode)
{
    CMissileGump* const effect = EK_NEW CMissileGump(from, to, graphic, speed, fixedDirection, explode);
    effect->PutInGump(nullptr, 1);
    return effect;
}

// Starts an effect, or only records the request while fSequencing is set. A flight prefers a
// mobile to a place at either end: with a source mobile but no target mobile it goes from the
// source to targetPos.
void CGumpManager::DoEffect(std::uint8_t kind, CMobile* source, CMobile* target, std::uint16_t graphic,
                            Coords sourcePos, Coords targetPos, std::uint8_t speed, std::uint8_t duration,
                            std::uint8_t backwards, std::uint8_t bounce, std::uint8_t fixedDirection,
                            std::uint8_t explode)
{
    const EFFECT_REQUEST request{kind,  source,   target,    graphic, sourcePos,      targetPos,
                                 speed, duration, backwards, bounce,  fixedDirection, explode};
    if (fSequencing != 0) {
        RecordEffect(request);
        return;
    }
    CMissileGump* effect = nullptr;
    switch (kind) {
    case EFFECT_FLIGHT:
        if (source != nullptr && target != nullptr)
            DoMissile(graphic, source, target, speed, fixedDirection, explode);
        else if (source != nullptr)
            DoMissile(graphic, source, targetPos, speed, fixedDirection, explode);
        else if (target != nullptr)
            DoMissile(graphic, sourcePos, target, speed, fixedDirection, explode);
        else
            DoMissile(graphic, sourcePos, targetPos, speed, fixedDirection, explode);
        return;
    case EFFECT_LIGHTNING:
        // Lightning strikes the source, not the target; without a source nothing starts.
        if (source != nullptr)
            effect = EK_NEW CMissileGump(source);
        break;
    case EFFECT_AT_PLACE:
        effect = EK_NEW CMissileGump(sourcePos, graphic, speed, duration, backwards, bounce);
        break;
    case EFFECT_ON_MOBILE:
        if (source != nullptr)
            effect = EK_NEW CMissileGump(source, graphic, speed, duration, backwards, bounce);
        break;
    default:
        break;
    }
    if (effect != nullptr)
        effect->PutInGump(nullptr, 1);
}

// Ends the missiles without their explosions, but each destructor still continues its attached
// sequence unless a teardown is under way.
void CGumpManager::ResetMissiles()
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next())
        if (window->IsMissileGump())
            delete window;
}

void CGumpManager::ChangeMissiles(int dx, int dy)
{
    GumpWalk walk(contains);
    while (CGump* window = walk.Next())
        if (window->IsMissileGump())
            static_cast<CMissileGump*>(window)->Shift(dx, dy);
}

// Must run while the mobile is still valid, because destroying an effect fixed on it unlinks the
// effect from the mobile's chain and checks whether to redraw the mobile.
void DeleteEffectsOf(const CMobile* mobile)
{
    // Kept and put back, so that a nested call for another mobile leaves the outer mark in force.
    const CMobile* const outer = dyingMobile;
    dyingMobile = mobile;
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (window->IsMissileGump() && static_cast<CMissileGump*>(window)->InvolvesMobile(mobile))
            delete window;
    dyingMobile = outer;
}
