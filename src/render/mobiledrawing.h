#pragma once
// What the drawing of mobiles (the CalcRect and DrawClip bodies of CMobile and CPlayer in
// mobiledrawing.cpp) shares with seated drawing and picking: where a mobile's picture is
// anchored, which frame shows a body or a worn item in its present state, and which items are
// drawn on it.
//
// A looked-up frame points into the data files and is valid only until the next lookup: each
// piece is drawn or tested right after it is found.

#include <cstdint>

#include "render/animframe.h"

class CDynamicObj;
class CMobile;
class CObj;

constexpr int FIRST_PERSON_BODY = 400;
constexpr int NO_ANIMATION_BODY = 1000;

// Where a mobile is drawn: the anchor of its frames (world pixels), the start of its bands, and
// the step frame and running flag that choose its walking frame. The player's come from its own
// step in progress (GraphicManager::x_offset, y_offset, MoveManager).
struct MOBILE_ANCHOR {
    int ax;
    int ay;
    int bandStart;
    int stepFrame;
    int running;
};
MOBILE_ANCHOR MobileAnchor(const CMobile& m);

// The outcome of looking up a piece of a mobile's picture.
enum class PieceLookup {
    NoEntry,       // the animation entry is missing
    PastCount,     // the frame number is not below the entry's frame count
    EmptyFrame,    // the frame's offset is 0, or the frame is damaged
    Found,
};
struct MOBILE_PIECE {
    PieceLookup state = PieceLookup::NoEntry;
    ANIM_FRAME frame;
    int frameCount = 0;  // of the entry, 0 without one
};
// The frame that shows `body` (the mobile's body, a mount's or a worn item's animation number) in
// the mobile's present state (facing, step frame, explicit animation).
MOBILE_PIECE LookUpPiece(const CMobile& m, int body, const MOBILE_ANCHOR& anchor);

// The body a mobile's frames are looked up with: ghosts (402, 403) take the living body's (400, 401).
int DrawnBody(const CMobile& m);
// The animation a worn item is drawn with on a body: its tile data animation number (538 on body
// 401 becomes 986); -1 outside 400-999.
int WornAnimation(const CDynamicObj& item, int body);
// The item drawn on a layer: what the mobile wears there or, when `corpseFallback` is set and a
// dead mobile wears nothing there, what its expected corpse holds for that layer; null for none.
const CDynamicObj* LayerItem(const CMobile& m, int layer, bool corpseFallback);
// True when the object's item tile data layer is 11 or 16 (hair and beard); false for null.
bool IsHair(const CObj* object);
// True when the head layer holds graphic 8270, which covers the hair.
bool HairIsCovered(const CMobile& m);
// Bodies drawn without a shadow.
bool HasShadow(int body);
// The hue word of a worn item: the highlight hue while highlighted, else its own; the grey hue
// while the player is a ghost; the partial flag added for tile data that asks for it.
int WornItemHue(const CDynamicObj& item, bool highlighted, int highlightHue, bool greyed);
// True when the mobile's rectangle was measured seated; the seated drawing then takes the seat
// it was measured on.
bool SeatedAsMeasured(const CMobile& m);
