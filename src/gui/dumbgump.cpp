/*
 * Builds a passive picture window around one bitmap and paints either that bitmap or a piece of
 * world art. The constructor fills the bitmap in layers, raw pixels first and gump art over them.
 * DrawGump decides by flags at each draw what to paint, so the choice can still change after
 * construction.
 */
#include "gui/dumbgump.h"

#include <algorithm>

#include "gui/gumpscreen.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"

namespace {

constexpr int DUMB_FRAMES = 1;
constexpr int NO_GUMP_ART = -1;

}  // namespace

CDumbGump::CDumbGump(int theX, int theY, CGump*, int theWidth, int theHeight, int theWorldArt,
                     const std::uint16_t* pixels, int art)
    : CGump(theX, theY, nullptr, nullptr, DUMB_FRAMES, theWidth, theHeight), worldArt(theWorldArt)
{
    name = NAME;
    gumpArt = 0;
    minimized = 0;
    savedUnder = 0;
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* frame = frames[0].pBMP;
    // Without a bitmap there is nothing to fill, but the window can still show world art.
    if (frame == nullptr)
        return;
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    if (pixels != nullptr)
        std::copy_n(pixels, static_cast<std::size_t>(w) * h, BitmapPixels(frame));
    if (art != NO_GUMP_ART)
        CopyGumpToBuf(pixcpy, art, 0, 0, BitmapPixels(frame), w, h);
}

void CDumbGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const RECT rect = ScreenRect();
    if (!RectsMeet(rect, *clip))
        return;
    // World art takes the place of the bitmap: if no art is found, nothing is drawn, and the
    // bitmap does not step in.
    if (drawArt != 0) {
        if (const std::uint16_t* art = SkipDrawHandler::GetArtAddress(worldArt))
            GumpScreen::DrawSkip(pixcpy, art, clip, rect.left, rect.top);
        return;
    }
    const std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    GumpScreen::CopyPixels(translucent != 0 ? tp_pixcpy_tl : tp_pixcpy, frame + BITMAP_HEADER_WORDS,
                           BitmapWidth(frame), BitmapWidth(frame), BitmapHeight(frame), clip, rect.left, rect.top);
}
