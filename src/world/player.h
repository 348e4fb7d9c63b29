#pragma once
// CPlayer: the player's own mobile, one object (pPlayerObject) made at start-up that lives for
// the whole run; it only leaves and re-enters the world.

#include <cstdint>

#include "world/mobile.h"

class CPlayer : public CMobile {
public:
    static constexpr int NUM_RESERVED_WORDS = 3;

    CPlayer();
    CPlayer(std::uint32_t serial, std::uint16_t body, std::int8_t increment);
    ~CPlayer() override;

    // Drawn at the anchor of its own step in progress, never highlighted; a hidden player is drawn
    // in the grey hue (src/render/mobiledrawing.cpp, src/render/sitdrawer.cpp).
    void CalcRect() override;
    void DrawClip(RECT* clip) override;
    std::uint16_t GetSittingPixel(int x, int y) override;
    void CalcRectSitting() override;
    void DrawClipSitting(RECT* clip) override;
    // Listed in the cell ahead while the own step is animated (src/render/drawlist.cpp).
    void AddToDrawList() override;
    void RemoveFromDrawList() override;
    bool IsPlayer() const override { return true; }
    // The drawn height for the own step (MoveManager's state) and the view position that follows
    // it: theScreenX, theScreenY (src/world/drawnheight.cpp).
    void FixDrawVals() override;
    // Only when unlisted.
    bool IsPopped() const override { return inList == 0; }
    // Stores the notoriety and repaints every mobile (their highlights follow the player's own).
    void SetNotoriety(int value) override;
    bool CanFreelyHurt() const override { return true; }
    bool CanFreelyHelp() const override { return true; }

    std::int32_t hitPoints = 0;
    std::int32_t maxHitPoints = 0;
    std::int32_t mana = 0;
    std::int32_t maxMana = 0;
    std::int32_t stamina = 0;
    std::int32_t maxStamina = 0;
    std::int32_t spareWord = 0;
    std::int32_t following = 0;
    std::uint32_t followSerial = 0;
    // The serial of the object the server accepted as the player's opponent, 0 for none; kept as
    // a serial, so that the opponent's release leaves nothing dangling.
    std::uint32_t opponentSerial = 0;
    std::int32_t reserved[NUM_RESERVED_WORDS] = {};
};

// The player; null before the start-up makes it and after the program entry deletes it.
extern CPlayer* pPlayerObject;

// God mode does not exist in this client: every god-mode branch (windows, drawing, picking,
// collision) stays inactive.
inline bool IsInGodMode()
{
    return false;
}
