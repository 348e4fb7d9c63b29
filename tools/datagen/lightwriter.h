#pragma once
// "lightidx.mul": 100 records of 12 bytes {u32 offset into "light.mul", u32 (0), u16 width,
// u16 height}, an empty record all zero; "light.mul": the light maps, width x height signed
// bytes row by row, each the number of light levels a pixel is brightened by.

#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t LIGHT_RECORD_BYTES = 12;

struct LightShape {
    int id;
    int size;  // width and height
    int peak;  // the brightening at the centre, falling to 0 at the edge
};
constexpr LightShape LIGHT_SHAPES[] = {{1, 64, 20}, {2, 96, 24}};

// The value of a light map at (x, y).
int LightValue(const LightShape& shape, int x, int y);

void WriteLights(OutputDir& out);

}  // namespace datagen
