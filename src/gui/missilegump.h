#pragma once
// CMissileGump: a graphical effect, an invisible top-level window that lives only to receive the
// window manager's per-tick HandleAnimate. What the player sees is drawn by its draw-list item
// (CMissileItem: flights, stationary effects at a place, lightning) or, for an effect fixed on a
// mobile, by that mobile's drawing, which walks the mobile's list of fixed effects (pEffects,
// chained through nextOnMobile).
//
// Kinds: a flight to a place (counts its steps down), a homing flight to a mobile (ends within
// 24 pixels of the mobile's centre), a stationary effect at a place or on a mobile (counts its
// life down), lightning on a mobile (a random bolt picture each tick, six ticks). A flight that
// ends with its explosion set makes the explosion as a new effect.
//
// The window's position is the effect's view point (truncated). A destroyed effect takes its
// item with it, leaves its mobile's list and continues the effect sequence that waits for it.
// Mobiles that an effect holds are valid while it lives: a mobile's release destroys the effects
// on it and aimed at it first (ObjectWindows::DeleteEffectWindows).

#include <cstdint>

#include "gui/gump.h"
#include "world/coords.h"

class CMissileItem;
class CMobile;
class CSequence;

class CMissileGump : public CGump {
public:
    static constexpr const char* NAME = "missile gump";

    // Flights: from a place or a mobile to a place or a mobile (the homing forms), with the
    // effect's graphic, speed, fixed direction (the art is never turned) and explosion.
    CMissileGump(Coords from, Coords to, std::uint16_t graphic, std::uint8_t speed, std::uint8_t fixedDirection,
                 std::uint8_t explode);
    CMissileGump(Coords from, CMobile* to, std::uint16_t graphic, std::uint8_t speed, std::uint8_t fixedDirection,
                 std::uint8_t explode);
    CMissileGump(CMobile* from, Coords to, std::uint16_t graphic, std::uint8_t speed, std::uint8_t fixedDirection,
                 std::uint8_t explode);
    CMissileGump(CMobile* from, CMobile* to, std::uint16_t graphic, std::uint8_t speed, std::uint8_t fixedDirection,
                 std::uint8_t explode);
    // Stationary at a place for `duration` ticks.
    CMissileGump(Coords at, std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration, std::uint8_t backwards,
                 std::uint8_t bounce);
    // Stationary on a mobile for `duration` ticks: appended to the end of its fixed effects.
    CMissileGump(CMobile* on, std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration,
                 std::uint8_t backwards, std::uint8_t bounce);
    // Lightning on a mobile.
    explicit CMissileGump(CMobile* on);
    // Destroys the item, leaves the mobile's list (redrawing the mobile) and continues the waiting
    // sequence; while the windows are torn down the sequence is freed instead.
    ~CMissileGump() override;

    void PreDrawGump(RECT*) override {}
    void DrawGump(RECT*) override {}
    bool InThisGump(int, int) override { return false; }
    // One tick of the effect; may delete the window.
    void HandleAnimate() override;
    bool IsDisposable() override { return false; }
    bool IsMissileGump() override { return true; }

    // The view scrolled by (dx, dy): the effect keeps its map place.
    void Shift(int dx, int dy);
    // The item was released by someone else: the effect ends at its next tick.
    void ForgetItem() { pItem = nullptr; }
    // True when the effect sits on, or flies to, the mobile.
    bool InvolvesMobile(const CMobile* mobile) const { return pTarget == mobile; }

    // Lightning bolts are gump art 20000-20009.
    static constexpr std::uint16_t FIRST_BOLT_ART = 20000;
    static constexpr std::uint16_t LAST_BOLT_ART = 20009;
    static constexpr std::int32_t BOLT_TICKS = 6;
    // A homing flight arrives within this many view pixels of its target's centre on both axes.
    static constexpr int ARRIVAL_PIXELS = 24;

    Coords targetPos;
    CMobile* pTarget = nullptr;
    CMissileItem* pItem = nullptr;
    std::int32_t aimX = 0;
    std::int32_t aimY = 0;
    double velX = 0.0;
    double velY = 0.0;
    double posX = 0.0;
    double posY = 0.0;
    std::uint8_t angle = 0;
    // Counters wide enough for any speed and flight length.
    std::int32_t ticksLeft = 0;
    std::int32_t frameInterval = 1;
    std::int32_t frameTick = 0;
    std::int32_t step = 0;
    std::uint16_t firstArt = 0;
    std::uint16_t frameOrLastArt = 0;
    std::uint16_t art = 0;
    std::int32_t explode = 0;
    std::int32_t turns = 0;
    std::int32_t stationary = 0;
    std::int32_t backwards = 0;
    std::int32_t bounce = 0;
    std::int32_t animated = 0;
    std::int32_t lightning = 0;
    CMissileGump* nextOnMobile = nullptr;
    CSequence* pSequence = nullptr;

private:
    CMissileGump();
    void SetUpArt(std::uint16_t graphic, bool fixedDirection);
    void StartFlight(Coords from, int fromViewX, int fromViewY, Coords to, std::uint8_t speed,
                     std::uint8_t fixedDirection, std::uint8_t explode);
    void StartHoming(Coords from, int fromViewX, int fromViewY, CMobile* to, std::uint8_t speed,
                     std::uint8_t fixedDirection, std::uint8_t explode);
    void StartStationary(std::uint16_t graphic, std::uint8_t speed, std::uint8_t duration, std::uint8_t backwards,
                         std::uint8_t bounce);
    void MakeItem(Coords at);
    void MoveTo(double x, double y);
    void TurnTowards(double dx, double dy);
    void AimAtTarget();
    // The per-tick steps; false when the effect destroyed itself.
    bool FlyHoming();
    bool FlyToPlace();
    bool ChangeArt();
    void CycleArt();
    bool CountDownLife(bool artChanged);
    void Explode(Coords at, bool atMobile);
    void LeaveMobile();
};

// The effect's view point of a map position: the cell's top corner, 43 pixels down.
void MapToViewPoint(Coords at, int* x, int* y);
// The view point of a mobile: the centre of its rectangle.
void MobileViewPoint(const CMobile* mobile, int* x, int* y);

// The kinds of CGumpManager::DoEffect; other values do nothing.
enum EffectKind : std::uint8_t {
    EFFECT_FLIGHT = 0,
    EFFECT_LIGHTNING = 1,
    EFFECT_AT_PLACE = 2,
    EFFECT_ON_MOBILE = 3,
};

// Destroys the effects fixed on the mobile and every effect aimed at it (the mobile is being
// released); a sequence continued meanwhile starts nothing on that mobile.
void DeleteEffectsOf(const CMobile* mobile);
// The mobile whose effects DeleteEffectsOf is destroying, or null.
const CMobile* DyingEffectMobile();
