#include "render/gumpart.h"

#include <algorithm>
#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <vector>

#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "foundation/littleendian.h"
#include "render/reportfilter.h"
#include "world/dhdcache.h"

namespace {

constexpr std::size_t WORD_BYTES = 4;
constexpr int RUN_COUNT_SHIFT = 16;
constexpr std::uint32_t RUN_COLOUR_MASK = 0xFFFF;

std::size_t RowStart(const GumpImage& image, int row)
{
    return WORD_BYTES * LoadU32LE(image.record + WORD_BYTES * static_cast<std::size_t>(row));
}

// Calls visit(count, colour) for each run of a row, in order, while it answers true, until a run
// of count 0 or less or the end of the record.
template <typename Visit>
void ForEachRun(const GumpImage& image, int row, Visit visit)
{
    for (std::size_t at = RowStart(image, row); at <= image.length && image.length - at >= WORD_BYTES;
         at += WORD_BYTES) {
        const std::uint32_t run = LoadU32LE(image.record + at);
        const int count = static_cast<std::int16_t>(run >> RUN_COUNT_SHIFT);
        if (count <= 0 || !visit(count, static_cast<std::uint16_t>(run & RUN_COLOUR_MASK)))
            return;
    }
}

// Calls visit(from, to, colour) for each run of a row cut at the image's width, in order, the
// run covering columns from to to - 1; answers the columns the runs cover.
template <typename Visit>
int ForEachRunInWidth(const GumpImage& image, int row, Visit visit)
{
    int covered = 0;
    ForEachRun(image, row, [&](int count, std::uint16_t colour) {
        const int n = std::min(count, image.width - covered);
        visit(covered, covered + n, colour);
        covered += n;
        return covered < image.width;
    });
    return covered;
}

std::uint16_t DisplayColour(std::uint16_t colour)
{
    return use565 && colour != 0 ? convert555To565(colour) : colour;
}

// The pixels of a row, `image.width` of them; what no run covers is 0.
void ExpandRow(const GumpImage& image, int row, std::uint16_t* pixels)
{
    const int covered = ForEachRunInWidth(
        image, row, [&](int from, int to, std::uint16_t colour) { std::fill(pixels + from, pixels + to, colour); });
    std::fill(pixels + covered, pixels + image.width, std::uint16_t{0});
}

// The plain and the transparent copy take each run of a row straight into the buffer, as
// ExpandRow and the copy would leave it: a run is one fill, a transparent run in the transparent
// copy is nothing at all, and the pixels past the last run are 0 (left alone by the transparent
// copy). `dst` is the buffer's pixel under the row's first shown pixel.
template <bool transparent>
void CopyRunsOfRow(const GumpImage& image, int row, const BlitSpan& span, std::uint16_t* dst)
{
    const int first = span.leftSkip, end = span.leftSkip + span.count;
    const int covered = ForEachRunInWidth(image, row, [&](int runFrom, int runTo, std::uint16_t colour) {
        const int from = std::max(runFrom, first), to = std::min(runTo, end);
        if (from < to && (colour != 0 || !transparent))
            std::fill_n(dst + (from - first), to - from, DisplayColour(colour));
    });
    if (!transparent && covered < end) {
        const int from = std::max(covered, first);
        std::fill_n(dst + (from - first), end - from, std::uint16_t{0});
    }
}

ReportFilter refusedGumps;

void ReportRefusedGump(int id)
{
    if (refusedGumps.IsNew(id))
        EKReport::warning("FetchGumpImage: the record of gump art %d is damaged; it is not drawn.\n", id);
}

// A frame whose middle pieces after the first are missing would never grow: refused whole.
bool MiddlePiecesExist(int id, int middleCount)
{
    if (middleCount < 1)
        return false;
    for (int i = 2; i <= middleCount; ++i)
        if (GumpArtSize(id + i).height == 0)
            return false;
    return true;
}

// Records decoded, by art number, two for each remainder of the number by the sets' count, the one
// used longer ago giving way. While the gump files are read straight from their mappings, a record
// stays where it was found until the gump files or the patches change (their generation) or
// the patches are switched on or off, so a window that draws the same art again (the message
// boxes, the book, the hue picker, every frame opened anew) copies its decoded rows. A record is
// decoded when it is drawn the second time: its first drawing only notes it, so art drawn once
// (the screens of the start) costs no decoding besides its copy. Art read through the disk
// cache, and art past the pixels kept, is drawn from its record each time.
constexpr std::size_t DECODED_ART_SETS = 64;
constexpr std::size_t DECODED_ART_WAYS = 2;
constexpr std::int64_t MAX_DECODED_ART_PIXELS = 4 * 1024 * 1024;

std::uint32_t GumpGeneration()
{
    return CDHDCache::Generation(GUMPIDX_MUL, GUMPART_MUL);
}

struct DECODED_ART {
    int id = -1;
    const std::uint8_t* record = nullptr;
    std::size_t length = 0;
    std::uint32_t generation = 0;
    bool patched = false;
    bool in565 = false;
    int width = 0;
    int height = 0;
    std::uint64_t lastUse = 0;
    // False while the record has been drawn once only: `decoded` is then null.
    bool kept = false;
    std::shared_ptr<const DecodedGumpImage> decoded;

    bool Matches(int n, const GumpImage& image) const
    {
        return id == n && record == image.record && length == image.length && width == image.width &&
               height == image.height && generation == GumpGeneration() && patched == bUseVerData &&
               in565 == use565;
    }
    std::int64_t Pixels() const { return kept ? static_cast<std::int64_t>(width) * height : 0; }
};

struct DECODED_ART_TABLE {
    std::array<DECODED_ART, DECODED_ART_SETS * DECODED_ART_WAYS> slots;
    std::uint64_t uses = 0;
    std::int64_t keptPixels = 0;
};

// Never destroyed: the slots' pixels are blocks of the recorded heap, which closes before the
// program's statics are destroyed.
DECODED_ART_TABLE& DecodedArtTable()
{
    static auto* const table = EK_NEW DECODED_ART_TABLE;
    return *table;
}

// The decoded image of a slot that matches its record, decoded now when the record was drawn once
// before; null when it would hold more pixels than are kept.
const std::shared_ptr<const DecodedGumpImage>* KeptDecoded(DECODED_ART_TABLE& table, DECODED_ART& slot,
                                                           const GumpImage& image)
{
    slot.lastUse = ++table.uses;
    if (!slot.kept) {
        const std::int64_t pixels = static_cast<std::int64_t>(image.width) * image.height;
        if (table.keptPixels + pixels > MAX_DECODED_ART_PIXELS)
            return nullptr;
        slot.decoded = std::make_shared<const DecodedGumpImage>(image);
        slot.kept = true;
        table.keptPixels += pixels;
    }
    return &slot.decoded;
}

// The decoded image of art `id`, whose record `image` is, kept from its second drawing
// on; null when it is not kept.
const std::shared_ptr<const DecodedGumpImage>* DecodedArt(int id, const GumpImage& image)
{
    if (image.record == nullptr || !CDHDCache::IsHardDiskFile(GUMPIDX_MUL) || !CDHDCache::IsHardDiskFile(GUMPART_MUL))
        return nullptr;
    DECODED_ART_TABLE& table = DecodedArtTable();
    DECODED_ART* const set = &table.slots[static_cast<std::size_t>(id) % DECODED_ART_SETS * DECODED_ART_WAYS];
    DECODED_ART* oldest = set;
    for (DECODED_ART* way = set; way != set + DECODED_ART_WAYS; ++way) {
        if (way->Matches(id, image))
            return KeptDecoded(table, *way, image);
        if (way->lastUse < oldest->lastUse)
            oldest = way;
    }
    table.keptPixels -= oldest->Pixels();
    *oldest = {id, image.record, image.length, GumpGeneration(), bUseVerData, use565, image.width,
               image.height, ++table.uses, false, nullptr};
    return nullptr;
}

// `count` pixels of a decoded image's row into a bitmap that is not the image's.
void CopyPixelsOf(std::uint16_t* to, const std::uint16_t* from, int count)
{
    std::memcpy(to, from, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
}

bool IsDecodedCopy(PixelOp op)
{
    return op == pixcpy || op == tp_pixcpy;
}

}  // namespace

bool MakeGumpImage(const void* record, std::size_t length, std::uint32_t extra, GumpImage& image)
{
    image = {};
    const int width = static_cast<int>(extra >> 16), height = static_cast<int>(extra & 0xFFFF);
    if (record == nullptr || length == 0 || width == 0 || height == 0 || width > MAX_GUMP_WIDTH ||
        static_cast<std::size_t>(height) * WORD_BYTES > length)
        return false;
    image = {static_cast<const std::uint8_t*>(record), length, width, height};
    return true;
}

std::uint16_t GumpImagePixelAt(const GumpImage& image, int x, int y)
{
    if (image.record == nullptr || x < 0 || y < 0 || x >= image.width || y >= image.height)
        return 0;
    std::uint16_t pixel = 0;
    int covered = 0;
    ForEachRun(image, y, [&](int count, std::uint16_t colour) {
        covered += count;
        if (x < covered) {
            pixel = colour;
            return false;
        }
        return true;
    });
    return use565 ? convert555To565(pixel) : pixel;
}

void CopyGumpImageToBuf(PixelOp op, const GumpImage& image, int x, int y, std::uint16_t* pixels, int bufW, int bufH)
{
    const RECT whole = {0, 0, bufW, bufH};
    CopyGumpImageToBufClip(op, image, &whole, x, y, pixels, bufW, bufH);
}

void CopyGumpImageToBufClip(PixelOp op, const GumpImage& image, const RECT* clip, int x, int y,
                            std::uint16_t* pixels, int bufW, int bufH)
{
    BlitSpan span;
    if (image.record == nullptr || pixels == nullptr ||
        !ClipBlit(*clip, x, y, image.width, image.height, bufW, bufH, span))
        return;
    const auto rowStart = [&](int r) { return pixels + static_cast<std::ptrdiff_t>(y + r) * bufW + x + span.leftSkip; };
    if (op == pixcpy || op == tp_pixcpy) {
        for (int r = span.firstRow; r <= span.lastRow; ++r)
            (op == tp_pixcpy ? CopyRunsOfRow<true> : CopyRunsOfRow<false>)(image, r, span, rowStart(r));
        return;
    }
    std::uint16_t row[MAX_GUMP_WIDTH];
    for (int r = span.firstRow; r <= span.lastRow; ++r) {
        ExpandRow(image, r, row);
        std::uint16_t* dst = rowStart(r);
        op(dst, row + span.leftSkip, span.count);
        if (use565)
            convertOpaque555To565(dst, row + span.leftSkip, span.count);
    }
}

DecodedGumpImage::DecodedGumpImage(const GumpImage& image)
{
    if (image.record == nullptr)
        return;
    width = image.width;
    height = image.height;
    rowPixels.assign(static_cast<std::size_t>(width) * static_cast<std::size_t>(height), 0);
    rowStretches.reserve(static_cast<std::size_t>(height) + 1);
    for (int r = 0; r < height; ++r) {
        rowStretches.push_back(static_cast<std::int32_t>(stretches.size()));
        const std::size_t rowStart = static_cast<std::size_t>(r) * static_cast<std::size_t>(width);
        const std::size_t rowFirstStretch = stretches.size();
        ForEachRunInWidth(image, r, [&](int from, int to, std::uint16_t colour) {
            if (colour == 0 || from == to)
                return;
            std::fill(rowPixels.begin() + static_cast<std::ptrdiff_t>(rowStart + from),
                      rowPixels.begin() + static_cast<std::ptrdiff_t>(rowStart + to), DisplayColour(colour));
            // Opaque runs side by side make one stretch, copied in one go.
            if (stretches.size() > rowFirstStretch && stretches.back().to == from)
                stretches.back().to = to;
            else
                stretches.push_back({from, to});
        });
    }
    rowStretches.push_back(static_cast<std::int32_t>(stretches.size()));
    // A row holds at most one stretch across the whole width, and then no other.
    opaque = std::count_if(stretches.begin(), stretches.end(),
                           [this](const Stretch& s) { return s.from == 0 && s.to == width; }) == height;
}

std::shared_ptr<const DecodedGumpImage> DecodedGumpImage::Fetch(int id)
{
    const GumpImage image = FetchGumpImage(id);
    if (const auto* kept = DecodedArt(id, image))
        return *kept;
    return std::make_shared<const DecodedGumpImage>(image);
}

void DecodedGumpImage::CopyToBufClip(bool transparent, const RECT* clip, int x, int y, std::uint16_t* pixels,
                                     int bufW, int bufH) const
{
    BlitSpan span;
    if (width == 0 || pixels == nullptr || !ClipBlit(*clip, x, y, width, height, bufW, bufH, span))
        return;
    const int first = span.leftSkip, end = span.leftSkip + span.count;
    for (int r = span.firstRow; r <= span.lastRow; ++r) {
        // Both point at the row's first shown pixel. The image holds its own rows, so source and
        // destination never overlap: a plain copy of memory, not a move.
        const std::uint16_t* const src = rowPixels.data() + static_cast<std::ptrdiff_t>(r) * width + first;
        std::uint16_t* const dst = pixels + static_cast<std::ptrdiff_t>(y + r) * bufW + x + first;
        if (!transparent) {
            CopyPixelsOf(dst, src, span.count);
            continue;
        }
        for (std::int32_t s = rowStretches[r]; s < rowStretches[r + 1]; ++s) {
            const int from = std::max(stretches[s].from, first), to = std::min(stretches[s].to, end);
            if (from < to)
                CopyPixelsOf(dst + (from - first), src + (from - first), to - from);
        }
    }
}

void DecodedGumpImage::CopyToBuf(bool transparent, int x, int y, std::uint16_t* pixels, int bufW, int bufH) const
{
    const RECT whole = {0, 0, bufW, bufH};
    CopyToBufClip(transparent, &whole, x, y, pixels, bufW, bufH);
}

// Copies that cover what is under them each leave the same pixels, so from a first copy at the
// corner the rest is copied from what is already tiled: along the first row of copies twice as
// many pixels at each copy, then each row below from the row a copy's height above. Art with
// transparent pixels over a transparent copy, or a first copy cut by the clip or the buffer, is
// tiled one copy at a time.
void DecodedGumpImage::TileToBufClip(bool transparent, const RECT* clip, int x, int y, std::uint16_t* pixels,
                                     int bufW, int bufH) const
{
    if (width <= 0 || height <= 0 || pixels == nullptr)
        return;
    const RECT cut = {std::max(clip->left, 0), std::max(clip->top, 0), std::min(clip->right, bufW),
                      std::min(clip->bottom, bufH)};
    if (cut.left >= cut.right || cut.top >= cut.bottom)
        return;
    if ((transparent && !opaque) || cut.left != x || cut.top != y) {
        for (int copyY = y; copyY < cut.bottom; copyY += height)
            for (int copyX = x; copyX < cut.right; copyX += width)
                CopyToBufClip(transparent, clip, copyX, copyY, pixels, bufW, bufH);
        return;
    }
    CopyToBufClip(false, &cut, x, y, pixels, bufW, bufH);
    const auto row = [pixels, bufW, x](int r) { return pixels + static_cast<std::ptrdiff_t>(r) * bufW + x; };
    const int along = cut.right - x;
    for (int r = y; r < std::min(y + height, cut.bottom); ++r)
        for (int tiled = width; tiled < along; tiled *= 2)
            CopyPixelsOf(row(r) + tiled, row(r), std::min(tiled, along - tiled));
    for (int r = y + height; r < cut.bottom; ++r)
        CopyPixelsOf(row(r), row(r - height), along);
}

void DecodedGumpImage::TileRunToBufClip(bool transparent, bool vertical, const RECT* clip, int x, int y, int end,
                                        std::uint16_t* pixels, int bufW, int bufH) const
{
    const int step = vertical ? height : width;
    const int start = vertical ? y : x;
    if (step <= 0 || start >= end)
        return;
    const std::int64_t copies = (static_cast<std::int64_t>(end) - start + step - 1) / step;
    const int reach = static_cast<int>(std::min<std::int64_t>(start + copies * step, INT_MAX));
    const RECT run = vertical ? RECT{x, y, x + width, reach} : RECT{x, y, reach, y + height};
    const RECT cut = {std::max(run.left, clip->left), std::max(run.top, clip->top), std::min(run.right, clip->right),
                      std::min(run.bottom, clip->bottom)};
    TileToBufClip(transparent, &cut, x, y, pixels, bufW, bufH);
}

GumpImage FetchGumpImage(int id)
{
    GumpImage image;
    std::int32_t length = 0, extra = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(GUMPIDX_MUL, GUMPART_MUL, id, &length, &extra);
    if (record == nullptr || length <= 0)
        return image;
    if (!MakeGumpImage(record, static_cast<std::size_t>(length), static_cast<std::uint32_t>(extra), image))
        ReportRefusedGump(id);
    return image;
}

int GetGumpDimensions(int id, int* width, int* height)
{
    const GumpImage image = FetchGumpImage(id);
    *width = image.width;
    *height = image.height;
    return image.height;
}

GumpSize GumpArtSize(int id)
{
    const GumpImage image = FetchGumpImage(id);
    return {image.width, image.height};
}

std::uint16_t GetGumpPixelAt(int id, int x, int y)
{
    return GumpImagePixelAt(FetchGumpImage(id), x, y);
}

void CopyGumpToBuf(PixelOp op, int id, int x, int y, std::uint16_t* pixels, int bufW, int bufH)
{
    const RECT whole = {0, 0, bufW, bufH};
    CopyGumpToBufClip(op, id, &whole, x, y, pixels, bufW, bufH);
}

void CopyGumpToBufClip(PixelOp op, int id, const RECT* clip, int x, int y, std::uint16_t* pixels, int bufW, int bufH)
{
    const GumpImage image = FetchGumpImage(id);
    const auto* decoded = IsDecodedCopy(op) ? DecodedArt(id, image) : nullptr;
    if (decoded != nullptr)
        (*decoded)->CopyToBufClip(op == tp_pixcpy, clip, x, y, pixels, bufW, bufH);
    else
        CopyGumpImageToBufClip(op, image, clip, x, y, pixels, bufW, bufH);
}

void DrawBar(int x, int y, int id, std::uint16_t* buffer, const RECT* clip)
{
    const auto fetched = DecodedGumpImage::Fetch(id);
    const DecodedGumpImage& piece = *fetched;
    if (piece.Width() == 0 || x > clip->right)
        return;
    const int bufW = BitmapWidth(buffer), bufH = BitmapHeight(buffer);
    std::uint16_t* pixels = BitmapPixels(buffer);
    // Pieces wholly left of the buffer show nothing, and none starts beyond its right edge.
    const int pieceWidth = piece.Width();
    if (x < -pieceWidth)
        x += static_cast<int>((-static_cast<std::int64_t>(x) / pieceWidth - 1) * pieceWidth);
    const int last = std::min(clip->right, bufW);
    for (; x <= last; x += pieceWidth) {
        if (static_cast<std::int64_t>(x) + pieceWidth < clip->right)
            piece.CopyToBuf(true, x, y, pixels, bufW, bufH);
        else
            piece.CopyToBufClip(true, clip, x, y, pixels, bufW, bufH);
    }
}

void DrawVertResized(int id, int middleCount, std::uint16_t* buffer, int y, int bottomMargin)
{
    if (!MiddlePiecesExist(id, middleCount))
        return;
    const int bufW = BitmapWidth(buffer), bufH = BitmapHeight(buffer);
    std::uint16_t* pixels = BitmapPixels(buffer);
    const GumpSize top = GumpArtSize(id), middle = GumpArtSize(id + 1), bottom = GumpArtSize(id + middleCount + 1);
    const int bottomY = bufH - bottom.height - bottomMargin;
    CopyGumpToBuf(tp_pixcpy, id, 0, y, pixels, bufW, bufH);
    const int xOffset = middle.width < top.width ? (top.width - middle.width) / 2 : 0;
    if (middle.width == 0)
        return;
    // The first middle piece overlaps the last row of the top piece.
    int curY = y + top.height - 1;
    const RECT clip = {0, top.height, bufW, bottomY + 1};
    // The middle pieces repeat down the whole height: each is decoded once, when first drawn.
    std::vector<std::shared_ptr<const DecodedGumpImage>> pieces;
    for (int i = 0; curY < bottomY; i = (i + 1) % middleCount) {
        if (static_cast<int>(pieces.size()) == i)
            pieces.push_back(DecodedGumpImage::Fetch(id + 1 + i));
        const DecodedGumpImage& piece = *pieces[static_cast<std::size_t>(i)];
        if (curY + piece.Height() > bottomY)
            piece.CopyToBufClip(true, &clip, xOffset, curY, pixels, bufW, bufH);
        else
            piece.CopyToBuf(true, xOffset, curY, pixels, bufW, bufH);
        curY += piece.Height();
    }
    CopyGumpToBuf(tp_pixcpy, id + middleCount + 1, bottom.width == top.width ? 0 : xOffset, bottomY - 1, pixels, bufW,
                  bufH);
}
