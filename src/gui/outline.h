#pragma once
// The one-pixel outline of drawn text: what tool tips and overhead texts put around their letters
// so that they read over any background.

#include <cstdint>

// Every 0 pixel next to (in the 8 directions) an inner pixel of a width x height block that is
// neither 0 nor `colour` becomes `colour`; pixels of that colour, the outline written so far
// included, spread no further. The block's border pixels do not spread.
void DoOutline(std::uint16_t* pixels, int width, int height, std::uint16_t colour);
