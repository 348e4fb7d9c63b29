#include "platform/ringframe.h"

namespace {

void add(RingPieces& ring, const BlitPiece& piece)
{
    if (piece.width > 0 && piece.height > 0)
        ring.pieces[ring.count++] = piece;
}

}  // namespace

RingPieces SplitRing(int x, int y, int width, int height)
{
    RingPieces ring;
    // The rows from the start row down, left of where they wrap into the next row.
    add(ring, {x, y, width - x, height - y, 0, 0});
    if (x > 0)  // their wrapped right ends, which begin one row lower
        add(ring, {0, y + 1, x, height - y - 1, width - x, 0});
    if (y > 0)  // the rows above the start, shown below
        add(ring, {x, 0, width - x, y, 0, height - y});
    if (x > 0)  // their right ends, and that of the last row, which wraps to the frame's start
        add(ring, {0, 0, x, y + 1, width - x, height - y - 1});
    return ring;
}
