#pragma once
// The small fixed tables of the drawing: "palette.mul" (256 colours of three 8-bit components),
// "animinfo.mul" (1000 bodies x {u8 walking frames per cell, u8 running frames per cell}) and
// "radarcol.mul" (65,536 u16 555 colours: land tiles at 0-16383, item art n at 16384 + n, each the
// mean colour of its art).

#include "datagen/outputdir.h"

namespace datagen {

constexpr int ANIMINFO_BODIES = 1000;
constexpr int WALK_FRAMES = 4;
constexpr int RUN_FRAMES = 2;
// A body with frame counts of its own, so that a reader that swaps or shifts entries shows it.
constexpr int ANIMINFO_SPECIAL_BODY = 200;
constexpr int SPECIAL_WALK_FRAMES = 6;
constexpr int SPECIAL_RUN_FRAMES = 3;

void WritePalette(OutputDir& out);
void WriteAnimInfo(OutputDir& out);
void WriteRadarColours(OutputDir& out);

}  // namespace datagen
