/*
 * Allocates 16-bit pixel buffers that carry their width and height in words ahead of the pixels,
 * and copies pixel rectangles with clipping. BitmapDrawArea takes a pointer to the pixels and
 * steps back over the header to learn how much the buffer holds. Both copy functions end in one
 * row loop, which gets its visible part from ClipBlit and leaves the treatment of the pixels to
 * the PixelOp.
 */
#include "render/bitmapbuffer.h"

#include <algorithm>
#include <cstdint>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

namespace {
// The largest side a 16-bit header word can hold.
constexpr int MAX_BITMAP_SIDE = 65535;
}  // namespace

std::uint16_t* CreateBitmapBuffer(int width, int height, const char* tag)
{
    const int w = std::clamp(width, 0, MAX_BITMAP_SIDE), h = std::clamp(height, 0, MAX_BITMAP_SIDE);
    const std::size_t bytes = (BITMAP_HEADER_WORDS + static_cast<std::size_t>(w) * static_cast<std::size_t>(h)) *
                              sizeof(std::uint16_t);
    // The allocator takes its size as an int, so a larger byte count could not be passed on
    // intact.
    if (bytes > static_cast<std::size_t>(INT32_MAX)) {
        EKReport::error("CreateBitmapBuffer: a buffer of %d x %d pixels is too large.\n", w, h);
        return nullptr;
    }
    auto* buffer = static_cast<std::uint16_t*>(MemoryManager::GetZeroedMem(static_cast<int>(bytes), tag));
    buffer[0] = static_cast<std::uint16_t>(w);
    buffer[1] = static_cast<std::uint16_t>(h);
    return buffer;
}

void ReleaseBitmapBuffer(std::uint16_t* buffer, const char* tag)
{
    MemoryManager::ReleaseMem(buffer, tag);
}

RECT BitmapDrawArea(const std::uint16_t* pixels, int pitch, const RECT* clip)
{
    if (pixels == nullptr || pitch <= 0)
        return {};
    const std::uint16_t* buffer = pixels - BITMAP_HEADER_WORDS;
    const std::int64_t held = static_cast<std::int64_t>(BitmapWidth(buffer)) * BitmapHeight(buffer);
    // The row count follows from the pixels held, not the stored height: 640 x 480 pixels at a
    // pitch of 320 give 960 rows.
    const RECT whole = {0, 0, pitch, static_cast<std::int32_t>(std::min<std::int64_t>(held / pitch, INT32_MAX))};
    if (clip == nullptr)
        return whole;
    return {std::max(clip->left, whole.left), std::max(clip->top, whole.top), std::min(clip->right, whole.right),
            std::min(clip->bottom, whole.bottom)};
}

// src serves only as a mask: where it is 0 the dst pixel keeps its value, elsewhere dst's own
// colour is converted in place.
void convertOpaque555To565(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    for (int i = 0; i < count; ++i)
        if (src[i] != 0)
            dst[i] = convert555To565(dst[i]);
}

// Worked in 64 bits so that no position a caller passes can overflow.
bool ClipBlit(const RECT& clip, int x, int y, int w, int h, int dstW, int dstH, BlitSpan& span)
{
    const std::int64_t left = std::max(clip.left, 0), top = std::max(clip.top, 0);
    const std::int64_t right = std::min(clip.right, dstW), bottom = std::min(clip.bottom, dstH);
    const std::int64_t x0 = x, y0 = y;
    // A rectangle that merely touches the left or top edge passes here and is turned away by the
    // span tests below.
    if (x0 >= right || y0 >= bottom || x0 + w < left || y0 + h < top)
        return false;
    const std::int64_t leftSkip = left > x0 ? left - x0 : 0;
    // Source column where the visible part stops, exclusive: x 90, w 20 and right 100 give 10.
    const std::int64_t end = x0 + w > right ? right - x0 : w;
    if (leftSkip >= end)
        return false;
    const std::int64_t firstRow = y0 < top ? top - y0 : 0;
    // The last row is inclusive, hence the - 1: y 95, h 10 and bottom 100 give rows 0 to 4.
    const std::int64_t lastRow = y0 + h > bottom ? bottom - y0 - 1 : h - 1;
    if (firstRow > lastRow)
        return false;
    span = {static_cast<int>(leftSkip), static_cast<int>(end - leftSkip), static_cast<int>(firstRow),
            static_cast<int>(lastRow)};
    return true;
}

void CopyBufToBuf(PixelOp op, const std::uint16_t* src, int srcW, int srcH, int x, int y, std::uint16_t* dst, int dstW,
                  int dstH)
{
    const RECT whole = {0, 0, dstW, dstH};
    CopyBufToBufClip(op, src, &whole, srcW, srcH, x, y, dst, dstW, dstH);
}

void CopyBufToBufClip(PixelOp op, const std::uint16_t* src, const RECT* clip, int srcW, int srcH, int x, int y,
                      std::uint16_t* dst, int dstW, int dstH)
{
    BlitSpan span;
    if (src == nullptr || dst == nullptr || !ClipBlit(*clip, x, y, srcW, srcH, dstW, dstH, span))
        return;
    for (int r = span.firstRow; r <= span.lastRow; ++r) {
        // x or y may be negative; the skipped columns and rows bring the offset back inside dst.
        const std::ptrdiff_t dstAt = static_cast<std::ptrdiff_t>(y + r) * dstW + x + span.leftSkip;
        const std::ptrdiff_t srcAt = static_cast<std::ptrdiff_t>(r) * srcW + span.leftSkip;
        op(dst + dstAt, src + srcAt, span.count);
    }
}
