#pragma once
// CMobile: a creature or person, a container with 30 equipment layers (1 and 2 the hands, 25 the
// mount), the server's queued steps (at most four) and the motion and animation state that the
// motion code and the renderer keep. Every mobile is linked at the head of
// CObjectManager::masterMobileList while it exists.
//
// Virtual operations added after CObj's, in slot order: GetSittingPixel, GetCurFrame,
// FixDrawVals, IsGhost, PlaySoundForCurFrame, SetNotoriety, CanFreelyHurt, CanFreelyHelp, and
// the seated drawing's CalcRectSitting and DrawClipSitting.

#include <cstdint>

#include "world/containerobj.h"

class CSequence;

// Body graphics below this are creatures (large ones drawn in bands); from it on, people, who
// have their own part of the animation file.
constexpr int FIRST_HUMAN_BODY = 400;

// One step the server reported for a mobile.
struct MOBILE_STEP {
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    std::uint16_t graphic;
    std::uint8_t direction;  // bit 7: running
    std::uint8_t flags;
};

class CMobile : public CContainerObj {
public:
    static constexpr int NUM_LAYERS = 30;
    static constexpr int LAYER_RIGHT_HAND = 1;
    static constexpr int LAYER_LEFT_HAND = 2;
    static constexpr int LAYER_BACKPACK = 21;
    static constexpr int LAYER_HEAD = 22;
    static constexpr int LAYER_ROBE = 24;
    static constexpr int LAYER_MOUNT = 25;
    static constexpr int MAX_STEPS = 4;
    static constexpr std::uint8_t RUN_BIT = 0x80;
    static constexpr std::uint8_t DIRECTION_MASK = 0x7F;
    static constexpr int MOBILE_HEIGHT = 15;

    CMobile();
    CMobile(std::uint32_t serial, std::uint16_t body, std::int8_t increment);
    ~CMobile() override;

    // Drawing (src/render/mobiledrawing.cpp): the shadow, the mount, the body and the worn items
    // in the order of the facing, or the seated picture while the mobile sits.
    void DrawClip(RECT* clip) override;
    void CalcRect() override;
    // Listed in the cell it is leaving while a step is animated, with bands for bodies below
    // FIRST_HUMAN_BODY.
    void AddToDrawList() override;
    // Nothing when unlisted; the bands go first.
    void RemoveFromDrawList() override;
    bool IsMobile() const override { return true; }
    // Above the pop altitude, under hidden land, or inside a roofed building (src/render/popping.cpp).
    bool IsPopped() const override;
    std::uint32_t GetFlags() const override { return 0; }
    bool IsMoveable() const override { return false; }
    int GetHeight() const override { return MOBILE_HEIGHT; }
    int GetValue() const override { return 1; }
    // A small figure for 16 bodies (where a mobile is shown as an item), else null.
    const std::uint16_t* GetArt() const override;

    // The seated picture's pixel at a world point, 0 where it is empty or when the mobile was
    // measured standing.
    virtual std::uint16_t GetSittingPixel(int x, int y);
    // The current frame of the action animation, or -1 when none runs.
    virtual int GetCurFrame() const;
    // The drawn height (drawZ) for the step state: up and down stairs by the stage of the step,
    // and through a fall (src/world/drawnheight.cpp).
    virtual void FixDrawVals();
    // Bodies 402 and 403.
    virtual bool IsGhost() const;
    virtual void PlaySoundForCurFrame();
    // Stores the notoriety and marks the mobile for repainting.
    virtual void SetNotoriety(int value);
    // True unless the highlight type is 1 (innocent).
    virtual bool CanFreelyHurt() const;
    // True unless the highlight type is 4, 5 or 6.
    virtual bool CanFreelyHelp() const;

    // The notoriety modulo 100.
    int GetHighlightType() const;
    // Repaints the light areas of the lights the mobile wears, and the player's circle of
    // transparency (src/render/thelightthingie.cpp).
    void DirtyLights();
    // The small-figure art number of the body, or -1.
    int GetFigureArtNumber() const;
    // Registers the corpse this mobile's death leaves (see expectedcorpse.h) and starts the
    // death animation.
    void HandleDeathAnim(std::uint32_t corpseSerial, int form);
    // Starts an action animation and gives the mobile an animating slot (see mobileanims.h). A
    // count of 0 frames or repetitions counts as 1.
    void StartAnimation(std::uint16_t theAction, std::uint16_t frames, std::uint16_t theDelay,
                        std::uint16_t theRepetitions, std::uint16_t isBackwards, std::uint16_t doesBounce);
    // Ends a running action animation (the player's step stops it).
    void StopAnimation();
    // One step of the action animation: the next frame, repetition or bounce, or its end. The
    // end of a death animation may release the mobile: nothing may touch it afterwards.
    void AnimUpdate();
    // Frames per cell of the step being made: the body's walk or run, a fall lengthened by two per
    // 11 units of its height; at least 1, and 3 for a fall (whose drawn height is interpolated over
    // the frames after the second). A body the animation info does not cover walks at the default.
    int MovesPerTile() const;

    // Seated drawing (src/render/sitdrawer.cpp).
    // True when the mobile stands still on a seat of the chair table: a person (body 400-999,
    // no ghost, not mounted) with no step in progress, on an item of its cell at its height.
    // Remembers the seat for the drawing.
    bool IsSitting() const;
    virtual void CalcRectSitting();
    virtual void DrawClipSitting(RECT* clip);
    // The status flags of a report or a step: a mobile other than the player that becomes hidden
    // closes its windows; a ghost is never in war mode; the mobile stops idling.
    void TakeStatus(std::uint8_t flags);
    // Queues a reported step unless it equals the last queued one (or the current state).
    void QueueStep(const MOBILE_STEP& step);
    // The cell the mobile will stand on: its last queued step, else its own.
    Coords DestinationCell() const;

    CMobile* pNextMobile = nullptr;
    CMobile* pPrevMobile = nullptr;
    CDynamicObj* equippedItem[NUM_LAYERS] = {};
    std::int32_t framesLeft = 0;
    std::int32_t walkFrame = 0;
    std::int32_t running = 0;
    std::int32_t idle = 0;
    std::uint32_t lastUpdate = 0;
    std::int32_t warMode = 0;
    MOBILE_STEP steps[MAX_STEPS] = {};
    std::int16_t prevX = 0;
    std::int16_t prevY = 0;
    std::int16_t prevZ = 0;
    std::int32_t numSteps = 0;
    std::int32_t drawOffsetX = 0;
    std::int32_t drawOffsetY = 0;
    std::int32_t drawZ = 0;
    std::int32_t mounted = 0;
    std::int32_t falling = 0;
    std::int32_t fallHeight = 0;
    std::int32_t armed = 0;
    std::int32_t animating = 0;
    std::uint16_t curFrame = 0;
    std::uint16_t frameCount = 0;
    std::uint16_t action = 0;
    std::uint16_t delayCounter = 0;
    std::uint16_t delay = 0;
    std::uint16_t backwards = 0;
    std::uint16_t bounce = 0;
    std::uint16_t repetitions = 0;
    std::uint16_t curRepetition = 0;
    std::int32_t inCombat = 0;
    CGump* pEffects = nullptr;
    CSequence* pWaitingSequence = nullptr;
    std::int32_t rectWiden = 0;
    std::int32_t rectRaise = 0;
    std::int32_t animSlot = -1;
    CGump* pTradeGump = nullptr;
    std::int32_t notoriety = 0;
    // The row of the seat table the mobile sat on when its rectangle was last computed, -1 while
    // it stood: its picture and picking follow the rectangle, so that what is drawn is what was
    // measured even when a seat comes or goes in its cell in between.
    std::int32_t seatRow = -1;

protected:
    // Lists the mobile in cell (x, y) after its sort key and screen cell are set: shifted, with
    // its bands, its footstep sounded.
    void ListMobileAt(int x, int y);
    // Takes a listed mobile and its bands out of the list; the warnings name `who`.
    void UnlistMobile(const char* who);

private:
    // The next frame of the action animation; false when it has played out.
    bool NextAnimFrame();
    void InitMobile();
    bool SameAsCurrentState(const MOBILE_STEP& step) const;
    void ReleaseEquipment();
};

// True when a worn layer is covered by another worn item: layers 3 and 4 under a robe (layer
// 24), layer 11 under the head item of graphic 8270 (layer 22), layers 13 and 19 under any head
// item. `equipped` is a mobile's 30 layers.
bool IsWearableHidden(int layer, const CDynamicObj* const* equipped);

// The worn layers in the order a paperdoll lays them on, the first lowest: a doll draws them
// first to last and finds the item under a point from the last back. Layers left out (0, the
// held item, and 26 to 29: vendor stock, the bank box) are never shown on a doll.
inline constexpr int NUM_SORTED_LAYERS = 25;
inline constexpr int eqSorted[NUM_SORTED_LAYERS] = {20, 5,  4,  3,  24, 13, 17, 8,  9, 14, 15, 19, 7,
                                                    23, 22, 12, 10, 11, 16, 18, 6,  1, 2,  21, 25};
