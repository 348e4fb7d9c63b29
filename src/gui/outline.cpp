/*
 * Grows the outline in place in one pass; staying one pixel inside the block keeps all eight
 * neighbours within it.
 */
#include "gui/outline.h"

#include <cstddef>

void DoOutline(std::uint16_t* pixels, int width, int height, std::uint16_t colour)
{
    const auto at = [&](int x, int y) -> std::uint16_t& {
        return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
    };
    for (int y = 1; y < height - 1; ++y)
        for (int x = 1; x < width - 1; ++x) {
            const std::uint16_t p = at(x, y);
            // Outline pixels written earlier in this pass are met again here; skipping them keeps
            // the outline one pixel thick.
            if (p == 0 || p == colour)
                continue;
            for (int dy = -1; dy <= 1; ++dy)
                for (int dx = -1; dx <= 1; ++dx)
                    if (at(x + dx, y + dy) == 0)
                        at(x + dx, y + dy) = colour;
        }
}
