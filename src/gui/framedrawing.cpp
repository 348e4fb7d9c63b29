#include "gui/framedrawing.h"

#include <cstdlib>

#include "app/app.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"

namespace {

// Each ornament of a pair stands apart from the first by at least its width and this much.
constexpr int ORNAMENT_GAP = 10;
// A pair is placed only where both fit with this much between them.
constexpr int ORNAMENT_ROOM = 80;
// Ornaments keep this far from the corners.
constexpr int ORNAMENT_MARGIN = 10;
// A second ornament that finds no place apart from the first in this many tries is left out,
// with its partner.
constexpr int ORNAMENT_TRIES = 64;

class FrameCanvas {
public:
    explicit FrameCanvas(std::uint16_t* bitmap)
        : pixels(BitmapPixels(bitmap)), width(BitmapWidth(bitmap)), height(BitmapHeight(bitmap))
    {
    }

    void Piece(PixelOp op, int art, int x, int y, const RECT& clip) const
    {
        CopyGumpToBufClip(op, art, &clip, x, y, pixels, width, height);
    }
    void Piece(PixelOp op, int art, int x, int y) const { Piece(op, art, x, y, Whole()); }
    // Transparent copies of a piece side by side and row under row from (x, y) on, over the clip.
    void TileOver(const DecodedGumpImage& piece, int x, int y, const RECT& clip) const
    {
        piece.TileToBufClip(true, &clip, x, y, pixels, width, height);
    }
    // Transparent copies of a piece from (x, y) along a row (or down a column) while they start
    // before `end`, over the clip.
    void TileRun(const DecodedGumpImage& piece, bool vertical, int x, int y, int end, const RECT& clip) const
    {
        piece.TileRunToBufClip(true, vertical, &clip, x, y, end, pixels, width, height);
    }
    RECT Whole() const { return {0, 0, width, height}; }

    std::uint16_t* pixels;
    int width;
    int height;
};

// An edge tiled with `art` from `start` while before `end` along x (or y), at `across` on the
// other axis, every piece cut to `clip`. An edge piece of no length draws nothing.
void TileEdge(const FrameCanvas& canvas, int art, bool horizontal, int start, int end, int across, const RECT& clip)
{
    const auto fetched = DecodedGumpImage::Fetch(art);
    canvas.TileRun(*fetched, !horizontal, horizontal ? start : across, horizontal ? across : start, end, clip);
}

void TileCentre(const FrameCanvas& canvas, int art, const RECT& area)
{
    const auto fetched = DecodedGumpImage::Fetch(art);
    canvas.TileOver(*fetched, area.left, area.top, area);
}

// Two places along an edge of `length` for pieces of extents `first` and `second`; false when
// no place for the second lies apart from the first within the tries.
bool PlacePair(int length, int first, int second, int& a, int& b)
{
    a = ORNAMENT_MARGIN + random(length - first - 2 * ORNAMENT_MARGIN);
    for (int tries = 0; tries < ORNAMENT_TRIES; ++tries) {
        b = ORNAMENT_MARGIN + random(length - second - 2 * ORNAMENT_MARGIN);
        if (std::abs(a - b) >= first + ORNAMENT_GAP)
            return true;
    }
    return false;
}

enum class EdgeSide { Top, Bottom, Left, Right };

void Ornaments(const FrameCanvas& canvas, int p, int q, EdgeSide side)
{
    const GumpSize sp = GumpArtSize(p), sq = GumpArtSize(q);
    if (sp.width == 0 || sq.width == 0)
        return;
    const bool horizontal = side == EdgeSide::Top || side == EdgeSide::Bottom;
    const int length = horizontal ? canvas.width : canvas.height;
    const int first = horizontal ? sp.width : sp.height, second = horizontal ? sq.width : sq.height;
    int a = 0, b = 0;
    if (first + ORNAMENT_ROOM + second >= length || !PlacePair(length, first, second, a, b))
        return;
    const auto place = [&](int art, const GumpSize& size, int along) {
        switch (side) {
        case EdgeSide::Top:
            canvas.Piece(pixcpy, art, along, 0);
            break;
        case EdgeSide::Bottom:
            canvas.Piece(pixcpy, art, along, canvas.height - size.height);
            break;
        case EdgeSide::Left:
            canvas.Piece(pixcpy, art, 0, along);
            break;
        case EdgeSide::Right:
            canvas.Piece(pixcpy, art, canvas.width - size.width, along);
            break;
        }
    };
    place(p, sp, a);
    place(q, sq, b);
}

std::uint16_t Brightened(std::uint16_t pixel)
{
    return static_cast<std::uint16_t>(mask3ColorBit + ((pixel & mask1ColorBit) >> 1));
}

void BrightenPixel(std::uint16_t* bitmap, int x, int y)
{
    if (x < 0 || y < 0 || x >= BitmapWidth(bitmap) || y >= BitmapHeight(bitmap))
        return;
    std::uint16_t& pixel = BitmapPixels(bitmap)[static_cast<std::size_t>(y) * BitmapWidth(bitmap) + x];
    pixel = Brightened(pixel);
}

}  // namespace

void DrawResized(int a, std::uint16_t* bitmap, int plain)
{
    if (bitmap == nullptr)
        return;
    const FrameCanvas canvas(bitmap);
    const int W = canvas.width, H = canvas.height;
    GumpSize piece[9];
    for (int i = 0; i < 9; ++i)
        piece[i] = GumpArtSize(a + i);
    canvas.Piece(tp_pixcpy, a, 0, 0);
    if (piece[1].width == 0)
        return;
    TileEdge(canvas, a + 1, true, piece[0].width, W - piece[2].width, 0, {piece[0].width, 0, W - piece[2].width, H});
    canvas.Piece(tp_pixcpy, a + 2, W - piece[2].width, 0);
    TileEdge(canvas, a + 3, false, piece[0].height, H - piece[6].height, 0,
             {0, piece[0].height, W, H - piece[6].height});
    canvas.Piece(tp_pixcpy, a + 6, 0, H - piece[6].height);
    TileEdge(canvas, a + 5, false, piece[2].height, H - piece[8].height, W - piece[5].width,
             {0, piece[2].height, W, H - piece[8].height});
    canvas.Piece(tp_pixcpy, a + 8, W - piece[8].width, H - piece[8].height);
    TileEdge(canvas, a + 7, true, piece[6].width, W - piece[8].width, H - piece[7].height,
             {piece[6].width, 0, W - piece[8].width, H});
    TileCentre(canvas, a + 4, {piece[3].width, piece[1].height, W - piece[5].width, H - piece[7].height});
    if (plain != 0)
        return;
    Ornaments(canvas, a + 11, a + 12, EdgeSide::Top);
    Ornaments(canvas, a + 17, a + 18, EdgeSide::Bottom);
    Ornaments(canvas, a + 13, a + 14, EdgeSide::Left);
    Ornaments(canvas, a + 15, a + 16, EdgeSide::Right);
}

void DrawField(int a, std::uint16_t* bitmap)
{
    if (bitmap == nullptr)
        return;
    const GumpSize left = GumpArtSize(a), middle = GumpArtSize(a + 1), right = GumpArtSize(a + 2);
    if (left.width == 0 || middle.width == 0 || right.width == 0)
        return;
    const FrameCanvas canvas(bitmap);
    canvas.Piece(tp_pixcpy, a, 0, 0);
    TileEdge(canvas, a + 1, true, left.width, canvas.width - right.width, 0, canvas.Whole());
    canvas.Piece(tp_pixcpy, a + 2, canvas.width - right.width, 0);
}

void BrightenArea(int x, int y, int width, int a, std::uint16_t* bitmap)
{
    if (bitmap == nullptr)
        return;
    const GumpSize leftCap = GumpArtSize(a);
    const int rightWidth = GumpArtSize(a + 1).width;
    const int middle = width - leftCap.width - rightWidth;
    for (int j = 0; j < leftCap.height; ++j) {
        for (int i = 0; i < leftCap.width; ++i)
            if (GetGumpPixelAt(a, i, j) != 0)
                BrightenPixel(bitmap, x + i, y + j);
        for (int i = 0; i < middle; ++i)
            BrightenPixel(bitmap, x + leftCap.width + i, y + j);
        for (int i = 0; i < rightWidth; ++i)
            if (GetGumpPixelAt(a + 1, i, j) != 0)
                BrightenPixel(bitmap, x + leftCap.width + middle - 1 + i, y + j);
    }
}
