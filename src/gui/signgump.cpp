/*
 * Paints a sign into its frame bitmap when the gump is built; after that, drawing just shows the
 * finished frame while the gump is active. The mouse handlers work together through dragging,
 * pressX and pressY: a press notes the grabbed point, captured moves shift the gump by the
 * distance from it, and a release ends the drag.
 */
#include "gui/signgump.h"

#include <cstdio>

#include "app/app.h"
#include "foundation/assertion.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"

namespace {

constexpr int SIGN_FRAMES = 1;

CDynamicObj* ServerObject(CObj* object)
{
    return object != nullptr && object->IsDynamic() ? static_cast<CDynamicObj*>(object) : nullptr;
}

}  // namespace

CSignGump::CSignGump(int theX, int theY, int art, const char* theTitle, const char* text, CObj* object)
    : CGump(theX, theY, nullptr, ServerObject(object), SIGN_FRAMES, GumpArtSize(art).width, GumpArtSize(art).height)
{
    name = NAME;
    gumpArt = art;
    std::snprintf(title, sizeof title, "%s", theTitle != nullptr ? theTitle : "");
    EK_ASSERT(width);
    AllocateFrameBitmaps(FRAME_TAG);
    std::uint16_t* pixels = BitmapPixels(frames[0].pBMP);
    // The art goes in first because the text is drawn over it in the same pixels.
    CopyGumpToBuf(tp_pixcpy, art, 0, 0, pixels, width, height);
    RECT area{};
    CGumpManager::GetGumpClientRect(art, &area);
    // The area's right edge counts as inside, hence the + 1: left 20 and right 119 give a wrap
    // width of 100.
    FontManager::DrawStringBufWrap(area.left, area.top, TEXT_FONT, TEXT_HUE, text != nullptr ? text : "",
                                   area.right - area.left + 1, pixels, width, &area, 0, 0);
}

bool CSignGump::InThisGump(int px, int py)
{
    return InFrame(px, py);
}

void CSignGump::DrawGump(RECT* clip)
{
    if (active != 0)
        DrawFrameAtWindowSize(clip);
}

void CSignGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    dragging = 1;
    pressX = px;
    pressY = py;
}

void CSignGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CSignGump::HandleCapturedMouseMove(int px, int py)
{
    if (dragging != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CSignGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
}

void CSignGump::HandleRButtonUp(int, int)
{
    // The capture is given up before the delete, as the object must not be used after it.
    MouseManager::SetCapture(nullptr);
    delete this;
}
