#pragma once
// The frame as a ring: the picture of W x H pixels starts at pixel (x, y) of the frame and goes on
// in row order, wrapping from the frame's last pixel to its first. Shown unrolled, it is made of
// at most four rectangles of the frame.

#include <array>
#include <cstddef>

// One rectangle of the frame and where it goes in the window.
struct BlitPiece {
    int sourceX;
    int sourceY;
    int width;
    int height;
    int windowX;
    int windowY;

    bool operator==(const BlitPiece&) const = default;
};

struct RingPieces {
    std::array<BlitPiece, 4> pieces;
    std::size_t count = 0;
};

// The pieces of a W x H ring whose picture starts at (x, y), 0 <= x < W, 0 <= y < H; empty
// rectangles are left out. At (0, 0) the one piece is the whole frame.
RingPieces SplitRing(int x, int y, int width, int height);
