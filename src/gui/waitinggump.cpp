/*
 * Builds a message box around one frame bitmap and one button, and handles its drawing, dragging
 * and closing. The constructor fixes the position, takes the keyboard capture and only asks for
 * the face. DrawGump, Face and InThisGump then go through PaintIfAsked, so whichever comes first
 * paints the art and text once. Enter leads to WaitingCancel, the same action that the button is
 * given, which wakes the owner and deletes the box. The destructor undoes what construction
 * claimed: wait cursor, global window pointers and keyboard capture.
 */
#include "gui/waitinggump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app.h"
#include "foundation/assertion.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/unicodebarkgump.h"
#include "gui/windowhooks.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "render/unicodefont.h"

namespace {

constexpr int WAITING_FRAMES = 1;
constexpr int KEY_ENTER = 13;
constexpr int UNICODE_FONT = 0;
constexpr int UNICODE_SPACE_WIDTH = 6;

// A free function of the style argument, because the base class needs the art's size before the
// loginStyle member is set.
int ArtOf(int loginStyle)
{
    return loginStyle != 0 ? CWaitingGump::LOGIN_ART : CWaitingGump::PLAIN_ART;
}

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

CWaitingGump::CWaitingGump(int theX, int theY, const char* given, CGump* owner, int cancel, int theLoginStyle,
                           int toMainMenu, bool theUnicode)
    : CGump(theX, theY, nullptr, nullptr, WAITING_FRAMES, ArtWidth(ArtOf(theLoginStyle)),
            ArtHeight(ArtOf(theLoginStyle))),
      loginStyle(theLoginStyle),
      returnToMenu(toMainMenu),
      pOwner(owner),
      unicode(theUnicode)
{
    name = NAME;
    gumpArt = ArtOf(loginStyle);
    CopyText(given);
    // Must be read before the capture moves to this box, or the box would remember itself as the
    // former holder.
    pPreviousFocus = CGumpManager::pKybdCaptureGump;
    CGumpManager::EnableKybdCapture(this);
    const int frame_width = width;
    EK_ASSERT(frame_width);
    if (loginStyle != 0) {
        x = LOGIN_X;
        y = LOGIN_Y;
    } else if (theX == -1) {
        // With a width of 200, x becomes 320 - 100 = 220. A theX of -1 replaces theY as well.
        x = CENTRE_X - width / 2;
        y = CENTRE_Y - height / 2;
    }
    normalX = minX = x;
    normalY = minY = y;
    // A frame just made is clear; its face is painted when the box is first drawn or hit.
    AllocateFrameBitmaps(FRAME_TAG);
    faceAsked = true;
    // Comes after the position is final, since a login-style button is placed relative to x and y.
    AddButton(cancel);
}

// The caller's text may be as long as it likes; the box keeps what fits.
void CWaitingGump::CopyText(const char* given)
{
    if (given == nullptr)
        return;
    if (!unicode) {
        // Keeps at most 511 bytes; snprintf always ends the text with a zero.
        std::snprintf(text, sizeof text, "%s", given);
        return;
    }
    // Stops at 255 units, so the last element keeps its initial zero and ends the text even when
    // the input is cut.
    for (int i = 0; i < TEXT_UNITS - 1; ++i) {
        std::uint16_t unit = 0;
        // Copied bytewise because a char pointer need not be aligned for 16-bit units.
        std::memcpy(&unit, given + 2 * i, sizeof unit);
        if (unit == 0)
            break;
        wideText[i] = unit;
    }
}

void CWaitingGump::AddButton(int cancel)
{
    // The login constants are places in the game area while a child's position counts from the
    // box: 282 - 121 = 161 and 292 - 102 = 190.
    const int bx = loginStyle != 0 ? LOGIN_BUTTON_X - x : PLAIN_BUTTON_X;
    const int by = loginStyle != 0 ? LOGIN_BUTTON_Y - y : PLAIN_BUTTON_Y;
    // Each button has consecutive art ids starting at `up`: a plain OK uses 2074 and 2075, and
    // 2076 as its hover art.
    const int up = loginStyle != 0 ? (cancel != 0 ? LOGIN_CANCEL : LOGIN_OK) : (cancel != 0 ? PLAIN_CANCEL : PLAIN_OK);
    auto* button = EK_NEW CButtonGump(bx, by, this, CButtonGump::PUSH, 0, &CGump::WaitingCancel, up, up + 1, 0);
    button->PutInGump(this);
    button->hoverArt = up + 2;
    if (loginStyle != 0 && cancel != 0) {
        MouseManager::SetWait();
        MouseManager::SetMouseMode(MOUSE_POINTER);
        // Remembered so that the destructor releases the wait exactly when this box set it.
        waitCursor = 1;
    }
}

CWaitingGump::~CWaitingGump()
{
    if (waitCursor != 0) {
        MouseManager::ReleaseWait();
        MouseManager::SetMouseMode(MOUSE_POINTER);
    }
    // Any of these globals may still name the box; left alone they would dangle after the delete.
    for (CGump** held : {&CGumpManager::modalGump, &CGumpManager::pHintGump, &CGumpManager::pLoginStatusGump})
        if (*held == this)
            *held = nullptr;
    CGump* const previous = pPreviousFocus;
    // The former holder may have been deleted while the box was open, so it is tested before being
    // used.
    if (previous != nullptr && IsLiveGump(previous, __FILE__, __LINE__)) {
        CGumpManager::EnableKybdCapture(previous);
        if (previous->IsInputControl())
            static_cast<CInputControl*>(previous)->RedrawFrame();
    } else if (CGumpManager::pKybdCaptureGump == this) {
        CGumpManager::ReleaseKybdCapture();
    }
}

void CWaitingGump::ForgetOwner(CGump* dying)
{
    // Two separate tests, because the same window can be both the owner and the former focus
    // holder.
    if (pOwner == dying)
        pOwner = nullptr;
    if (pPreviousFocus == dying)
        pPreviousFocus = nullptr;
}

CButtonGump* CWaitingGump::Button()
{
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->IsButtonGump())
            return static_cast<CButtonGump*>(child);
    return nullptr;
}

void CWaitingGump::RedrawFrame()
{
    // Lowered first, as this full repaint also satisfies a pending request.
    faceAsked = false;
    std::uint16_t* const shown = frames[0].pBMP;
    if (shown == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(shown);
    // The frame may hold an earlier face, and PaintFace expects clear pixels.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(width) * height);
    PaintFace(pixels);
}

std::uint16_t* CWaitingGump::Face()
{
    PaintIfAsked();
    return frames[0].pBMP;
}

// The frame is still clear from its making.
void CWaitingGump::PaintIfAsked()
{
    if (!faceAsked)
        return;
    faceAsked = false;
    if (frames[0].pBMP != nullptr)
        PaintFace(BitmapPixels(frames[0].pBMP));
}

void CWaitingGump::DrawGump(RECT* clip)
{
    PaintIfAsked();
    CGump::DrawGump(clip);
}

void CWaitingGump::PaintFace(std::uint16_t* pixels)
{
    // The art goes first so that the text lies on top of it.
    CopyGumpToBuf(tp_pixcpy, gumpArt, 0, 0, pixels, width, height);
    DrawText(pixels);
}

void CWaitingGump::DrawText(std::uint16_t* pixels)
{
    const RECT& area = loginStyle != 0 ? LOGIN_TEXT_AREA : PLAIN_TEXT_AREA;
    // The wrap widths match the text areas: 148 - 33 = 115 for plain, 330 - 62 = 268 for login.
    const int wrap = loginStyle != 0 ? LOGIN_WRAP : PLAIN_WRAP;
    if (unicode) {
        const UnicodeFontScope messageFont(UNICODE_FONT, UNICODE_SPACE_WIDTH, false);
        UnicodeDrawTextWrap(pixels, wrap, width, wideText, area.left, area.top, UnicodeTextColour(TEXT_HUE), &area);
        return;
    }
    const int font = loginStyle != 0 ? waitingFontHack : PLAIN_FONT;
    FontManager::DrawStringBufWrap(area.left, area.top, font, TEXT_HUE, text, wrap, pixels, width, &area, 0, 0);
}

bool CWaitingGump::InThisGump(int px, int py)
{
    // The hit test reads the frame's pixels, so an unpainted face would let every point miss.
    PaintIfAsked();
    return InFrame(px, py);
}

void CWaitingGump::HandleLButtonDown(int px, int py)
{
    if (CGumpManager::modalGump != this)
        MoveToTop(0);
    dragging = 1;
    pressX = px;
    pressY = py;
}

void CWaitingGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CWaitingGump::HandleCapturedMouseMove(int px, int py)
{
    // The press point stays fixed during the drag: pressed at (10, 10), a move reported at (15,
    // 12) shifts the box by (5, 2).
    if (dragging != 0 && loginStyle == 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CWaitingGump::HandleLButtonUp(int, int)
{
    dragging = 0;
    MouseManager::SetCapture(nullptr);
}

void CWaitingGump::HandleChar(int c)
{
    if (c == KEY_ENTER)
        WaitingCancel();
}

// Declared on CGump but valid only for a CWaitingGump, since the cast is unchecked. The box is
// gone on return, so a caller must not touch it afterwards.
void CGump::WaitingCancel()
{
    auto* box = static_cast<CWaitingGump*>(this);
    if (box->pOwner != nullptr && IsLiveGump(box->pOwner, __FILE__, __LINE__))
        box->pOwner->active = 1;
    if (CGumpManager::pLoginStatusGump == this)
        CGumpManager::pLoginStatusGump = nullptr;
    if (box->returnToMenu != 0 && windowHooks.returnToMainMenu != nullptr) {
        // Leaving the game clears the desktop, which takes the box with it.
        const GumpWatch self(this);
        // The hook can delete this box; without the watch, the delete below would free it a second
        // time.
        windowHooks.returnToMainMenu();
        if (!self.Alive())
            return;
    }
    delete this;
}
