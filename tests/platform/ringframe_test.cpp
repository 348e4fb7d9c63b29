/*
 * Tests SplitRing, which cuts a frame stored as a ring into rectangles that can be copied to the
 * window. One test compares fixed tables at 640 by 480, the other checks each pixel for each start
 * in a tiny frame.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/ringframe.h"

namespace {

std::vector<BlitPiece> pieces(int x, int y, int width = 640, int height = 480)
{
    const RingPieces ring = SplitRing(x, y, width, height);
    // Only the first count entries are in use; copying just those lets the comparison check their
    // number too.
    return {ring.pieces.begin(), ring.pieces.begin() + static_cast<std::ptrdiff_t>(ring.count)};
}

TEST(RingFrame, TheTableOfPiecesForTheEdgeStarts)
{
    EXPECT_EQ(pieces(0, 0), (std::vector<BlitPiece>{{0, 0, 640, 480, 0, 0}}));
    // Each piece lists source x and y, width and height, then window x and y. From column 10, a
    // window row has 630 pixels of its own frame row and ends with 10 of the next one; the last
    // window row has no next one, so it ends with frame row 0.
    EXPECT_EQ(pieces(10, 0), (std::vector<BlitPiece>{{10, 0, 630, 480, 0, 0},
                                                     {0, 1, 10, 479, 630, 0},
                                                     {0, 0, 10, 1, 630, 479}}));
    EXPECT_EQ(pieces(0, 5), (std::vector<BlitPiece>{{0, 5, 640, 475, 0, 0}, {0, 0, 640, 5, 0, 475}}));
    EXPECT_EQ(pieces(630, 479), (std::vector<BlitPiece>{{630, 479, 10, 1, 0, 0},
                                                        {630, 0, 10, 479, 0, 1},
                                                        {0, 0, 630, 480, 10, 0}}));
}

// Unrolling the ring through the pieces gives, at every window pixel, the frame pixel that lies
// that far after the start, wrapping at the frame's end.
TEST(RingFrame, ThePiecesTileTheWindowWithTheUnrolledRing)
{
    // Small enough to try all 35 starts.
    const int width = 7;
    const int height = 5;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // -1 marks a cell that no piece has covered yet, which exposes overlaps here and gaps
            // in the last loop.
            std::vector<int> shown(width * height, -1);
            for (const BlitPiece& piece : pieces(x, y, width, height)) {
                for (int row = 0; row < piece.height; ++row) {
                    for (int column = 0; column < piece.width; ++column) {
                        int& cell = shown[(piece.windowY + row) * width + piece.windowX + column];
                        ASSERT_EQ(cell, -1) << "covered twice";
                        cell = (piece.sourceY + row) * width + piece.sourceX + column;
                    }
                }
            }
            // Start 6,4 is pixel 34, the frame's last: window pixel 0 shows 34 and window pixel 1
            // wraps to 0.
            for (int i = 0; i < width * height; ++i)
                ASSERT_EQ(shown[i], (y * width + x + i) % (width * height)) << "start " << x << "," << y << " at " << i;
        }
    }
}

}  // namespace
