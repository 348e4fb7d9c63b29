#pragma once
// The layout of the frame's 16-bit pixels, 555 (red in bits 10-14, green 5-9, blue 0-4), as the
// constants every drawing routine shares. The platform shows the frame in this layout; the
// configuration resets it before it reads "use565".

#include <cstdint>

// The 555 layout's values, for loops that take the layout as fixed.
constexpr std::int32_t RSHIFT_555 = 10;
constexpr std::int32_t GSHIFT_555 = 5;
constexpr std::uint16_t MASK1_555 = 0x7BDE;
constexpr std::uint16_t MASK2_555 = 0x739C;
constexpr std::uint16_t MASK3_555 = 0x3DEF;
constexpr std::uint16_t CHUNK_BOUNDARY_555 = 0x781F;

extern std::int32_t rshift;          // shift of the red component
extern std::int32_t gshift;          // shift of the green component
extern std::uint16_t mask1ColorBit;  // every component without its lowest bit (halving mask)
extern std::uint16_t mask2ColorBit;  // every component without its two lowest bits
extern std::uint16_t mask3ColorBit;  // mask1ColorBit shifted right by one
extern std::uint16_t chunkBoundaryColor;

// Sets the 555 layout's constants.
void ResetPixelLayout555();
