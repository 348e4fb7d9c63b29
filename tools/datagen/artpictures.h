#pragma once
// The pictures of the sample art, drawn procedurally: land tiles as 44 x 44 diamonds, land
// textures, and item art seen from above at the map's angle (boxes whose faces are shaded by
// side), with a few cursors and small figures. Each kind has its own clear colour so that a
// screenshot can be judged by eye.

#include <cstdint>
#include <string_view>
#include <vector>

#include "datagen/canvas.h"

namespace datagen {

constexpr int LAND_TILE_SIZE = 44;

// The pixels of row `row` of a land tile's diamond: 2, 4, ..., 44, 44, ..., 2, centred.
constexpr int LandRowWidth(int row)
{
    return row < LAND_TILE_SIZE / 2 ? 2 * (row + 1) : 2 * (LAND_TILE_SIZE - row);
}

// Every land tile and item graphic that has art in the sample set.
std::vector<std::uint16_t> LandArtTiles();
std::vector<std::uint16_t> ItemArtGraphics();

// A 44 x 44 picture whose diamond holds the tile (pixels outside it are 0).
Canvas LandTilePicture(std::uint16_t tile);
// A square texture of 64 or 128 pixels.
Canvas TexturePicture(std::uint16_t texture);
// The art of an item graphic, its bottom row on the bottom corner of its cell's diamond.
Canvas ItemPicture(std::uint16_t graphic);

// The versions of the patched sign's art: in "art.mul", in the first patch entry, in the later
// one (the one the client must show).
enum class SignArt { File, FirstPatch, LatestPatch };
Canvas PatchedSignPicture(SignArt version);

// A cursor picture (k = 0-38, art 24659 + k) with its hot spot. Its top row and left column
// are markers: pure green (0x03E0) at the hot spot's column in the top row and as the first pixel
// of the hot spot's row; the picture itself never uses that colour.
struct CursorArt {
    Canvas picture;
    int hotX;
    int hotY;
};
CursorArt CursorPicture(int k);

constexpr std::uint16_t CURSOR_MARKER = 0x03E0;

}  // namespace datagen
