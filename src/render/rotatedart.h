#pragma once
// Art turned by an angle, for effects that fly in a direction. Angles are bytes: 256 steps make a
// full turn, and an angle is taken modulo 256.

#include <array>
#include <cstdint>

#include "foundation/rect.h"

constexpr int NUM_ANGLES = 256;

// cos and sin of angle i x pi / 128 in 16.16 fixed point, truncated toward zero.
extern const std::array<std::int32_t, NUM_ANGLES> sintab;
extern const std::array<std::int32_t, NUM_ANGLES> costab;

// Replaces r by the bounding box of r turned by `angle` about its centre.
void GetRotatedRect(int angle, RECT* r);

// Draws run-length art turned by `angle` into GraphicManager::pMainBitmap (rows of screenWidth
// pixels). `box` is the area to fill in the art's own coordinates (the unturned picture's
// top-left at (0, 0), its centre at (width >> 1, height >> 1)); box point (bx, by) lands on
// (x + bx - box left, y + by - box top). Only pixels inside `clip` are written, and only where
// the turned picture has an opaque pixel.
void DrawSkipRotated(const std::uint16_t* art, const RECT* box, int x, int y, std::uint8_t angle, const RECT* clip);
