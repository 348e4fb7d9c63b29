#pragma once
// Window pictures built from pieces of gump art, into bitmap buffers (see render/bitmapbuffer.h).
//
// A nine-piece frame of base art a: a top-left corner, a + 1 top edge, a + 2 top-right corner,
// a + 3 left edge, a + 4 centre, a + 5 right edge, a + 6 bottom-left corner, a + 7 bottom edge,
// a + 8 bottom-right corner; the edges and the centre are tiled. Its ornaments are the pairs
// a + 11 and a + 12 (top edge), a + 13 and a + 14 (left), a + 15 and a + 16 (right), a + 17 and
// a + 18 (bottom), each placed at random along its edge.

#include <cstdint>

// Fills `bitmap` with the nine-piece frame of base art `art`; ornaments only when `plain` is 0,
// so that only a plain frame looks the same every time it is built. A missing top edge leaves
// the top-left corner alone.
void DrawResized(int art, std::uint16_t* bitmap, int plain);
// Fills the width of `bitmap` with a three-piece field: left piece `art`, middle art + 1 tiled,
// right art + 2; nothing when a piece is missing.
void DrawField(int art, std::uint16_t* bitmap);
// Brightens a bar `width` pixels wide at (x, y) of `bitmap`, halfway to white: a left cap shaped
// like art `art`, a straight middle, a right cap shaped like art + 1. Pixels outside the bitmap
// are left alone.
void BrightenArea(int x, int y, int width, int art, std::uint16_t* bitmap);
