#pragma once
// "gumpidx.mul" / "gumpart.mul": entry n is gump art n, its extra word width << 16 | height.
// A record is a table of u32 row offsets (in 32-bit words from the record's start) followed by
// each row's runs, u32 {count << 16 | colour}, covering exactly the width; colour 0 is
// transparent.

#include "datagen/bytewriter.h"
#include "datagen/canvas.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"

namespace datagen {

Canvas GumpPicture(const world::Gump& gump);
Bytes EncodeGump(const Canvas& picture);

void WriteGumps(OutputDir& out);

}  // namespace datagen
