#pragma once
// "map0.mul" (the land of 393,216 blocks of 196 bytes, written sparse) and the statics pair
// "staidx0.mul" / "statics0.mul" (one index entry per map block; 7-byte records
// {u16 graphic, i8 x, i8 y, i8 height, u16 hue}). The index is written sparse too: the entries
// of block columns without land or statics are holes and read as entries of length 0, which
// hold no statics; the written columns mark empty blocks with offset -1.

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

// The 196 bytes of one map block: a 4-byte header (0) and 64 cells {u16 tile, i8 height} in
// rows. `patched` gives the patch file's version of the block.
Bytes MapBlockBytes(int column, int row, bool patched = false);

void WriteMapFiles(OutputDir& out);

}  // namespace datagen
