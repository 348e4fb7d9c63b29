#pragma once
// "multi.idx" / "multi.mul": item n is multi n, a run of 12-byte pieces {u16 graphic,
// i16 x, i16 y, i16 z, u32 flags}.

#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t MULTI_PIECE_BYTES = 12;

void WriteMultis(OutputDir& out);

}  // namespace datagen
