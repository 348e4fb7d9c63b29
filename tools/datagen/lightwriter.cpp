/*
 * Computes round light maps and writes them with their index. WriteLights goes through the ids in
 * order, giving each a record and appending a map only for ids found in LIGHT_SHAPES.
 */
#include "datagen/lightwriter.h"

#include <cmath>

#include "datagen/bytewriter.h"
#include "datagen/sampleworld.h"

namespace datagen {

int LightValue(const LightShape& shape, int x, int y)
{
    const double radius = shape.size / 2.0;
    // The half pixel measures from pixel centres, which keeps the map symmetric. With size 64 and
    // peak 20 the pixel (32, 32) is 0.71 away and gets 19, as the cast drops the fraction.
    const double distance = std::hypot(x + 0.5 - radius, y + 0.5 - radius);
    return distance >= radius ? 0 : static_cast<int>(shape.peak * (1.0 - distance / radius));
}

void WriteLights(OutputDir& out)
{
    static_assert(LIGHT_SHAPES[0].id == world::light::LAMP && LIGHT_SHAPES[1].id == world::light::FIRE);
    ByteWriter index(world::light::COUNT * LIGHT_RECORD_BYTES);
    ByteWriter maps;
    for (int id = 0; id < world::light::COUNT; ++id) {
        const LightShape* found = nullptr;
        for (const LightShape& shape : LIGHT_SHAPES)
            if (shape.id == id)
                found = &shape;
        if (found == nullptr) {
            // An id without a shape still needs its record, or later ids would shift.
            index.Zeros(LIGHT_RECORD_BYTES);
            continue;
        }
        // The offset must be taken before the pixels are appended.
        index.U32(static_cast<std::uint32_t>(maps.Size()));
        index.U32(0);
        index.U16(static_cast<std::uint32_t>(found->size));
        index.U16(static_cast<std::uint32_t>(found->size));
        for (int y = 0; y < found->size; ++y)
            for (int x = 0; x < found->size; ++x)
                maps.I8(LightValue(*found, x, y));
    }
    out.Write("lightidx.mul", index.Data());
    out.Write("light.mul", maps.Data());
}

}  // namespace datagen
