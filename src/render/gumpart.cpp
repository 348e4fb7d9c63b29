#include "render/gumpart.h"

#include <algorithm>

#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/littleendian.h"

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

// The pixels of a row, `image.width` of them; what no run covers is 0.
void ExpandRow(const GumpImage& image, int row, std::uint16_t* pixels)
{
    int covered = 0;
    ForEachRun(image, row, [&](int count, std::uint16_t colour) {
        const int n = std::min(count, image.width - covered);
        std::fill_n(pixels + covered, n, colour);
        covered += n;
        return covered < image.width;
    });
    std::fill(pixels + covered, pixels + image.width, std::uint16_t{0});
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
    std::uint16_t row[MAX_GUMP_WIDTH];
    for (int r = span.firstRow; r <= span.lastRow; ++r) {
        ExpandRow(image, r, row);
        std::uint16_t* dst = pixels + static_cast<std::ptrdiff_t>(y + r) * bufW + x + span.leftSkip;
        op(dst, row + span.leftSkip, span.count);
        if (use565)
            convertOpaque555To565(dst, row + span.leftSkip, span.count);
    }
}
