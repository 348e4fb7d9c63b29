#pragma once
// "map0.mul" (the land of 393,216 blocks of 196 bytes, written sparse) and the statics pair
// "staidx0.mul" / "statics0.mul" (one index entry per map block; 7-byte records).

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

// The 196 bytes of one map block: a 4-byte header (0) and 64 cells {u16 tile, i8 height} in
// rows. `patched` gives the patch file's version of the block.
Bytes MapBlockBytes(int column, int row, bool patched = false);

void WriteMapFiles(OutputDir& out);

}  // namespace datagen
