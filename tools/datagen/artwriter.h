#pragma once
// "artidx.mul" / "art.mul": art numbers 0-16383 are land tiles (1012 raw pixels in 44 rows of
// 2, 4, ..., 44, 44, ..., 2, no header); 16384 and up are item art in run-length records:
// {u32 data length, u16 width, u16 height, u16 row offsets[height] in 16-bit units counted from
// the first word after the table, then per row runs {u16 skip, u16 count, u16 pixels[count]}
// ended by a run of count 0}. A skip counts from the end of the run before. Also
// "texidx.mul" / "texmaps.mul": square textures of 64 (extra 0) or 128 (extra 1) pixels.

#include <cstdint>

#include "datagen/bytewriter.h"
#include "datagen/canvas.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t ART_INDEX_ENTRIES = 32768;
constexpr std::size_t LAND_TILE_PIXELS = 1012;

// The 1012 pixels of a land tile's diamond, row by row.
Bytes EncodeLandTile(const Canvas& picture);
// A run-length item art record; pixel 0 of the picture is left out of every run.
Bytes EncodeItemArt(const Canvas& picture);
// The record of item::RUN_SAMPLE, built run by run: full rows, runs after skips and after runs,
// adjacent runs, an empty row, 0-valued pixels inside runs, a run ending on the right edge and an
// end marker whose skip is not 0.
Bytes RunSampleArt();

void WriteArt(OutputDir& out);
void WriteTextures(OutputDir& out);

}  // namespace datagen
