#include "render/pixelops.h"

namespace {
constexpr std::int32_t RSHIFT_555 = 10;
constexpr std::int32_t GSHIFT_555 = 5;
constexpr std::uint16_t MASK1_555 = 0x7BDE;
constexpr std::uint16_t MASK2_555 = 0x739C;
constexpr std::uint16_t MASK3_555 = 0x3DEF;
constexpr std::uint16_t CHUNK_BOUNDARY_555 = 0x781F;
}  // namespace

std::int32_t rshift = RSHIFT_555;
std::int32_t gshift = GSHIFT_555;
std::uint16_t mask1ColorBit = MASK1_555;
std::uint16_t mask2ColorBit = MASK2_555;
std::uint16_t mask3ColorBit = MASK3_555;
std::uint16_t chunkBoundaryColor = CHUNK_BOUNDARY_555;
std::int32_t censoredBloodColor = 0x03E0;

void ResetPixelLayout555()
{
    rshift = RSHIFT_555;
    gshift = GSHIFT_555;
    mask1ColorBit = MASK1_555;
    mask2ColorBit = MASK2_555;
    mask3ColorBit = MASK3_555;
    chunkBoundaryColor = CHUNK_BOUNDARY_555;
}
