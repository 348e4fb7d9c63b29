/*
 * Turns window drawing in screen coordinates into writes to the ring-shaped frame buffer.
 * BeginPass stores an area and its ring index, which the drawing calls read until EndPass. A
 * drawing call takes the ring address of the area's corner from Origin, narrows the caller's clip
 * with LocalClip and shifts its position by that corner before handing over to a pixel routine.
 * Passes do not nest, because the state is one set of statics.
 */
#include "gui/gumpscreen.h"

#include <algorithm>

#include "platform/platform.h"
#include "render/gumpart.h"
#include "render/graphicmanager.h"
#include "render/skipdrawhandler.h"

RECT GumpScreen::area{};
std::int64_t GumpScreen::first = 0;
bool GumpScreen::inPass = false;

bool RectsMeet(const RECT& a, const RECT& b)
{
    return a.right > b.left && a.left < b.right && a.bottom > b.top && a.top < b.bottom;
}

void GetRectIntersection(const RECT* a, const RECT* b, RECT* out)
{
    // Built apart from the inputs, so out may point to a or b. For a spanning 0..10 and b spanning
    // 5..20, left becomes 5 and right 10.
    RECT result;
    result.left = b->left <= a->left && a->left < b->right ? a->left : b->left;
    result.top = b->top <= a->top && a->top < b->bottom ? a->top : b->top;
    result.right = b->left < a->right && a->right <= b->right ? a->right : b->right;
    result.bottom = b->top < a->bottom && a->bottom <= b->bottom ? a->bottom : b->bottom;
    *out = result;
}

void DrawTrans(int rows, int width, std::uint16_t* destination, const std::uint16_t* source, int destinationStride,
               int sourceStride)
{
    for (int row = 0; row < rows; ++row)
        tp_pixcpy(destination + static_cast<std::ptrdiff_t>(row) * destinationStride,
                  source + static_cast<std::ptrdiff_t>(row) * sourceStride, width);
}

void GumpScreen::BeginPass(const RECT& passArea, std::int64_t firstIndex)
{
    area = passArea;
    first = firstIndex;
    inPass = true;
}

void GumpScreen::EndPass()
{
    inPass = false;
}

const RECT& GumpScreen::Area()
{
    // Outside a pass the area is rewritten on each call, so it follows the current screen size.
    if (!inPass)
        area = {0, 0, screenWidth, screenHeight};
    return area;
}

std::int64_t GumpScreen::RingIndex(int x, int y)
{
    const RECT& a = Area();
    // With rows 800 wide, first at 5000 and the area's corner at (0, 10), pixel (3, 12) gives 5000
    // + 2 * 800 + 3 = 6603.
    return (inPass ? first : 0) + static_cast<std::int64_t>(y - a.top) * screenWidth + (x - a.left);
}

std::uint16_t* GumpScreen::Origin()
{
    if (GraphicManager::pMainBitmap == nullptr)
        return nullptr;
    return GraphicManager::pMainBitmap + RingIndex(Area().left, Area().top);
}

bool GumpScreen::LocalClip(const RECT* clip, RECT& local)
{
    const RECT& a = Area();
    const RECT cut{std::max(clip->left, a.left), std::max(clip->top, a.top), std::min(clip->right, a.right),
                   std::min(clip->bottom, a.bottom)};
    if (cut.right <= cut.left || cut.bottom <= cut.top)
        return false;
    local = {cut.left - a.left, cut.top - a.top, cut.right - a.left, cut.bottom - a.top};
    return true;
}

void GumpScreen::CopyGump(PixelOp op, int art, const RECT* clip, int x, int y)
{
    RECT local;
    std::uint16_t* origin = Origin();
    if (origin == nullptr || !LocalClip(clip, local))
        return;
    const RECT& a = Area();
    CopyGumpToBufClip(op, art, &local, x - a.left, y - a.top, origin, screenWidth, a.bottom - a.top);
}

void GumpScreen::CopyPixels(PixelOp op, const std::uint16_t* pixels, int stride, int w, int h, const RECT* clip, int x,
                            int y)
{
    RECT local;
    std::uint16_t* origin = Origin();
    if (origin == nullptr || pixels == nullptr || !LocalClip(clip, local))
        return;
    const RECT& a = Area();
    // With the area starting at x 100 and the block at x 90, the block starts at -10 in pass
    // coordinates; left becomes 0 and each source row is read from its pixel 10.
    const int left = std::max(local.left, x - a.left), right = std::min(local.right, x - a.left + w);
    const int top = std::max(local.top, y - a.top), bottom = std::min(local.bottom, y - a.top + h);
    // Only the width needs this test: op must not get a negative count, while an empty row range
    // just skips the loop.
    if (right <= left)
        return;
    for (int row = top; row < bottom; ++row) {
        const std::ptrdiff_t sourceRow = static_cast<std::ptrdiff_t>(row - (y - a.top)) * stride;
        op(origin + static_cast<std::ptrdiff_t>(row) * screenWidth + left, pixels + sourceRow + (left - (x - a.left)),
           right - left);
    }
}

void GumpScreen::DrawSkip(PixelOp op, const std::uint16_t* art, const RECT* clip, int x, int y)
{
    RECT local;
    std::uint16_t* origin = Origin();
    if (origin == nullptr || art == nullptr || !LocalClip(clip, local))
        return;
    const RECT& a = Area();
    // DoDrawSkip takes no destination, so it must be set first.
    SetSkipDest(origin, screenWidth);
    DoDrawSkip(op, art, &local, x - a.left, y - a.top);
}
