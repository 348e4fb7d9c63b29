#pragma once
// The pictures of graphical effects that the renderer draws itself: an effect fixed on a mobile
// is drawn by the mobile's own drawing through DrawMissile. Flying and stationary effects draw
// through their draw-list item (src/gui/missileitem.h).

#include <cstdint>

#include "foundation/rect.h"

// An angle in 256 steps to the turn: radians x 128 / 3.14152, truncated towards zero, kept to
// 8 bits.
std::uint8_t degrees(float radians);

// Draws the item art of `graphic` (an effect fixed on a mobile) with its top-left at the world
// rectangle's top-left, clipped to `clip` (view pixels). Effects on mobiles are never turned:
// `angle` is carried but not applied. A missing art draws nothing.
void DrawMissile(std::uint16_t graphic, std::uint8_t angle, const RECT* rect, const RECT* clip);
