#include "frontend/frontendgump.h"

#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"

namespace {

constexpr int SCREEN_FRAMES = 1;

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

}  // namespace

CFrontEndGump::CFrontEndGump(int art, int theX, int theY, const char* theName)
    : CGump(theX, theY, nullptr, nullptr, SCREEN_FRAMES, ArtWidth(art), ArtHeight(art))
{
    name = theName;
    gumpArt = art;
    const int frame_width = width;
    EK_ASSERT(frame_width);
    normalX = minX = x;
    normalY = minY = y;
    AllocateFrameBitmaps(FRAME_TAG);
    if (std::uint16_t* pixels = FramePixels())
        CopyGumpToBuf(pixcpy, art, 0, 0, pixels, width, height);
}

bool CFrontEndGump::InThisGump(int px, int py)
{
    return active != 0 && px >= 0 && px < width && py >= 0 && py < height;
}

void CFrontEndGump::HandleLButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

void CFrontEndGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
}

CButtonGump* CFrontEndGump::AddButton(int screenX, int screenY, int upArt, CButtonGump::Action action)
{
    auto* button = EK_NEW CButtonGump(screenX - x, screenY - y, this, CButtonGump::PUSH, 0, action, upArt, upArt + 1, 0);
    button->PutInGump(this);
    button->hoverArt = upArt + 2;
    return button;
}

std::uint16_t* CFrontEndGump::FramePixels()
{
    std::uint16_t* frame = CurrentFrame();
    return frame != nullptr ? BitmapPixels(frame) : nullptr;
}

int CFrontEndGump::FrameWidth()
{
    const std::uint16_t* frame = CurrentFrame();
    return frame != nullptr ? BitmapWidth(frame) : 0;
}
