#pragma once
// The pixel layout that every drawing routine shares: 16-bit 555 pixels (red in bits 10-14,
// green 5-9, blue 0-4).

#include <cstdint>

extern std::int32_t rshift;          // shift of the red component
extern std::int32_t gshift;          // shift of the green component
extern std::uint16_t mask1ColorBit;  // every component without its lowest bit (halving mask)
extern std::uint16_t mask2ColorBit;  // every component without its two lowest bits
extern std::uint16_t mask3ColorBit;  // mask1ColorBit shifted right by one
extern std::uint16_t chunkBoundaryColor;

// The colour that replaces blood-red pixels while blood is censored.
extern std::int32_t censoredBloodColor;

// Sets the 555 layout's constants.
void ResetPixelLayout555();
