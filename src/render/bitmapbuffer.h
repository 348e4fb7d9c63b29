#pragma once
// Bitmap buffers, the pixels of a window: a u16 width, a u16 height, then width x height pixels
// row by row, in the display's format (555, or 565 when `use565` is on). 0 is transparent
// wherever a buffer is the source of a transparent operation.
//
// File pixels (gump art, glyphs, cursor art) are 555. Whatever draws them into a buffer on a 565
// display converts every destination pixel whose source pixel was not 0, right after the pixel
// operation wrote it; copies from buffer to buffer convert nothing.

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "render/pixelops.h"
#include "foundation/rect.h"

constexpr int BITMAP_HEADER_WORDS = 2;

inline int BitmapWidth(const std::uint16_t* buffer)
{
    return buffer[0];
}
inline int BitmapHeight(const std::uint16_t* buffer)
{
    return buffer[1];
}
inline std::uint16_t* BitmapPixels(std::uint16_t* buffer)
{
    return buffer + BITMAP_HEADER_WORDS;
}
// `count` pixels from `pixels` on set to 0 (transparent), in one clear of memory; nothing for a
// count of 0 or less.
inline void ClearPixels(std::uint16_t* pixels, std::ptrdiff_t count)
{
    if (count > 0)
        std::memset(pixels, 0, static_cast<std::size_t>(count) * sizeof(std::uint16_t));
}
// Every pixel of a bitmap buffer set to 0; nothing for a null buffer.
inline void ClearBitmap(std::uint16_t* buffer)
{
    if (buffer != nullptr)
        ClearPixels(BitmapPixels(buffer), static_cast<std::ptrdiff_t>(BitmapWidth(buffer)) * BitmapHeight(buffer));
}
// The pixel (x, y) of a bitmap buffer, 0 outside it (and for a null buffer).
inline std::uint16_t BitmapPixel(const std::uint16_t* buffer, int x, int y)
{
    if (buffer == nullptr || x < 0 || y < 0 || x >= BitmapWidth(buffer) || y >= BitmapHeight(buffer))
        return 0;
    return buffer[BITMAP_HEADER_WORDS + static_cast<std::size_t>(y) * BitmapWidth(buffer) + x];
}

// A cleared buffer from MemoryManager::GetZeroedMem under `tag`; sizes are cut to 0-65535. Null, with
// an error line, when the pixels would not fit 2 GB. Released with ReleaseBitmapBuffer under the
// same tag.
std::uint16_t* CreateBitmapBuffer(int width, int height, const char* tag);
void ReleaseBitmapBuffer(std::uint16_t* buffer, const char* tag);

// The part of `clip` (the whole buffer when null) that lies inside the bitmap buffer whose pixels
// begin at `pixels` (BitmapPixels of it), taken as rows of `pitch` pixels: as many whole rows as
// its width x height pixels hold. Empty (right <= left or bottom <= top) when nothing does.
// Drawers that are handed only a buffer's pixels and a pitch keep inside the buffer with it.
RECT BitmapDrawArea(const std::uint16_t* pixels, int pitch, const RECT* clip);

// 555 to 565: red and green move up one bit, the lowest green bit becomes 0.
constexpr std::uint16_t convert555To565(std::uint16_t v)
{
    return static_cast<std::uint16_t>((v & 0x001F) | ((v & 0x7FE0) << 1));
}

// Converts dst[i] to 565 for every i whose src[i] is not 0.
void convertOpaque555To565(std::uint16_t* dst, const std::uint16_t* src, int count);

// The part of a w x h picture placed at (x, y) that shows inside `clip` and inside a destination
// of dstW x dstH: `count` columns from picture column `leftSkip`, picture rows `firstRow` to
// `lastRow`.
struct BlitSpan {
    int leftSkip;
    int count;
    int firstRow;
    int lastRow;
};
// False when nothing of the picture shows.
[[nodiscard]] bool ClipBlit(const RECT& clip, int x, int y, int w, int h, int dstW, int dstH, BlitSpan& span);

// Copies a srcW x srcH block of pixels to (x, y) of a dstW x dstH destination through op, cut at
// the destination's edges.
void CopyBufToBuf(PixelOp op, const std::uint16_t* src, int srcW, int srcH, int x, int y, std::uint16_t* dst, int dstW,
                  int dstH);
// As CopyBufToBuf, and only inside `clip` (destination coordinates).
void CopyBufToBufClip(PixelOp op, const std::uint16_t* src, const RECT* clip, int srcW, int srcH, int x, int y,
                      std::uint16_t* dst, int dstW, int dstH);
