/*
 * Defines the shared pixel-layout variables, which start with the 555 constants; the reset assigns
 * the same six values again, whatever was set since.
 */
#include "platform/pixellayout.h"

std::int32_t rshift = RSHIFT_555;
std::int32_t gshift = GSHIFT_555;
std::uint16_t mask1ColorBit = MASK1_555;
std::uint16_t mask2ColorBit = MASK2_555;
std::uint16_t mask3ColorBit = MASK3_555;
std::uint16_t chunkBoundaryColor = CHUNK_BOUNDARY_555;

void ResetPixelLayout555()
{
    rshift = RSHIFT_555;
    gshift = GSHIFT_555;
    mask1ColorBit = MASK1_555;
    mask2ColorBit = MASK2_555;
    mask3ColorBit = MASK3_555;
    chunkBoundaryColor = CHUNK_BOUNDARY_555;
}
