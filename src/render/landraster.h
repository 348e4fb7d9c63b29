#pragma once
// Land into the frame: flat cells copy their 44 x 44 diamond tile row by row (DrawTerrainTile);
// stretched cells are two textured, shaded triangles (DrawTriangle) in fixed point with 12
// fraction bits. The greyed variants map every pixel through GraphicManager::GrayPal. Both write
// GraphicManager::pMainBitmap (rows of screenWidth pixels), view coordinates, clipped to a
// rectangle of the view.
//
// The lower half of a tile is drawn one pixel narrower on each side than it is stored, so that
// neighbouring cells do not overwrite each other's edge pixels.

#include <cstdint>

#include "foundation/rect.h"

constexpr int LAND_ROWS = 44;

// Per row of the 44 x 44 cell: pixels drawn, first column drawn, start of the drawn pixels in the
// stored tile, and the column after the last one drawn.
extern std::int32_t tileLineWidth[LAND_ROWS];
extern std::int32_t tileScreenOffset[LAND_ROWS];
extern std::int32_t tileLineOffset[LAND_ROWS];
extern std::int32_t tso_tlw[LAND_ROWS];

// Texture coordinates of the diamond's corners, indexed 4 x size + corner - 1 (corners 1 top,
// 2 right, 3 bottom, 4 left; size 0 for 64 x 64, 1 for 128 x 128 textures).
extern std::int32_t texX[8];
extern std::int32_t texY[8];

// A triangle corner in view pixels with its texture corner (1-4).
struct Point2d {
    std::int32_t x;
    std::int32_t y;
    std::int32_t corner;
};

// The land tile of landId (or land tile 0 when it is missing) with the top-left of its cell at
// (x, y); nothing when neither tile exists.
void DrawTerrainTile(int landId, int x, int y, const RECT* clip);
void DrawTerrainTileGreyed(int landId, int x, int y, const RECT* clip);

// One lit, textured triangle into `dest` (rows of screenWidth pixels). The texture is a square of
// 64 << texSize pixels; lights are levels 0-31. Texture coordinates and levels are kept inside
// their ranges, so a triangle never reads outside its texture.
void DrawTriangle(std::uint16_t* dest, const std::uint16_t* texture, int texSize, const Point2d& a,
                  const Point2d& b, const Point2d& c, int lightA, int lightB, int lightC, const RECT* clip);
void DrawTriangleGreyed(std::uint16_t* dest, const std::uint16_t* texture, int texSize, const Point2d& a,
                        const Point2d& b, const Point2d& c, int lightA, int lightB, int lightC, const RECT* clip);

// For the corner heights (top, right, bottom, left) of a stretched cell: true when the cell is cut
// along its top-bottom diagonal (|top - bottom| <= |right - left|).
bool isVertical(const std::int8_t* corners);
