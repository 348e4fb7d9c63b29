/*
 * Lets the player choose a number from 0 to a pile's amount, by keyboard or slider, and picks up
 * that many. Keys edit the text first and the amount is read back from it; slider moves set the
 * amount first and rewrite the text. Both paths then redraw the frame, so text, amount and slider
 * stay in step. Finish ends the window for Enter and for the OK button alike.
 */
#include "ingame/stackgump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"

namespace {

constexpr int KEY_ENTER = 13;
constexpr int KEY_BACKSPACE = 8;
constexpr int SLIDER_X = 28, SLIDER_Y = 16, SLIDER_END = 136;
constexpr int SLIDER_ART = 2117, SLIDER_PRESSED_ART = 2118;
constexpr int OK_X = 102, OK_Y = 37;
constexpr int OK_ART = 2141, OK_PRESSED_ART = 2142, OK_HOVER_ART = 2076;
constexpr int TEXT_X = 29, CARET_X = 30, TEXT_Y = 42;
constexpr const char* CARET = "_";
constexpr const char* CARET_MEASURE = "Aq";

int ArtDimension(bool wantWidth)
{
    int w = 0, h = 0;
    GetGumpDimensions(CStackGump::ART, &w, &h);
    // The width is rounded up to a multiple of 8, so 101 becomes 104; the height is used as it is.
    return wantWidth ? (w + 7) & ~7 : h;
}

int Baseline(const char* text)
{
    int w = 0, h = 0, baseline = 0;
    FontManager::CalcInfo(CStackGump::TEXT_FONT, text, &w, &h, &baseline);
    return baseline;
}

}  // namespace

CStackGump::CStackGump(int theX, int theY, CDynamicObj* pile)
    : CGump(theX, theY, nullptr, pile, 1, ArtDimension(true), ArtDimension(false))
{
    name = NAME;
    gumpArt = ART;
    amount = maximum = pile != nullptr ? pile->amount : 0;
    std::snprintf(text, sizeof text, "%d", amount);
    if (pile != nullptr)
        pile->windows[PILE_WINDOW] = this;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    // The keyboard is taken before the first drawing because RedrawFrame shows the caret only for
    // the window that holds it.
    CGumpManager::EnableKybdCapture(this);
    RedrawFrame();
    slider = EK_NEW CThumbGump(SLIDER_X, SLIDER_Y, 0, SLIDER_END, this, SLIDER_ART);
    slider->hoverArt = SLIDER_PRESSED_ART;
    slider->PutInGump(this);
    // An empty pile has maximum 0; the slider still gets a range of at least 1.
    slider->Reposition(amount, std::max(maximum, 1));
    auto* ok = EK_NEW CButtonGump(OK_X, OK_Y, this, CButtonGump::PUSH, 0, &CGump::FinishStackGump, OK_ART,
                                  OK_PRESSED_ART, 0);
    ok->hoverArt = OK_HOVER_ART;
    ok->PutInGump(this);
}

CStackGump::~CStackGump()
{
    // The slot is cleared only while it still names this picker, so a later one that took it over
    // stays registered.
    if (pObj != nullptr && pObj->windows[PILE_WINDOW] == this)
        pObj->windows[PILE_WINDOW] = nullptr;
}

void CStackGump::RedrawFrame()
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    // The bitmap is reused, so old digits and the old caret are wiped before the art is copied.
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    CopyGumpToBuf(tp_pixcpy, ART, 0, 0, pixels, rowStride, height);
    const RECT clip{0, 0, width, height};
    if (text[0] != '\0')
        FontManager::DrawStringBuf(TEXT_X, Baseline(text) + TEXT_Y, TEXT_FONT, TEXT_HUE, text, pixels, rowStride,
                                   &clip);
    if (CGumpManager::pKybdCaptureGump == this) {
        const int textWidth = FontManager::GetStringWidth(TEXT_FONT, static_cast<int>(std::strlen(text)), text);
        // Without digits there is nothing to measure, so a sample string supplies the caret's
        // baseline.
        const int baseline = Baseline(text[0] != '\0' ? text : CARET_MEASURE);
        FontManager::DrawStringBuf(CARET_X + textWidth, baseline + TEXT_Y, TEXT_FONT, TEXT_HUE, CARET, pixels,
                                   rowStride, &clip);
    }
}

void CStackGump::DrawGump(RECT* clip)
{
    CGump::DrawGump(clip);
}

bool CStackGump::InThisGump(int px, int py)
{
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CStackGump::HandleChar(int c)
{
    if (c == KEY_ENTER) {
        Finish();
        return;
    }
    if (c != KEY_BACKSPACE && (c < '0' || c > '9'))
        return;
    TakeKey(c);
    ShowAmount();
}

void CStackGump::TakeKey(int c)
{
    // The first key replaces the amount shown at the start.
    if (typed == 0) {
        // With "50" shown, a first key of 7 gives "7", not "507"; a first backspace empties the
        // text. Slider moves leave this flag alone, so the first key after one still replaces the
        // number.
        typed = 1;
        text[0] = '\0';
    }
    std::size_t length = std::strlen(text);
    if (c == KEY_BACKSPACE) {
        if (length > 0)
            text[length - 1] = '\0';
        return;
    }
    // A leading zero is refused; an empty text stands for 0.
    if (c == '0' && length == 0)
        return;
    // Keeps room for the new digit and the terminator, so at most 15 digits fit.
    if (length + 1 >= sizeof text)
        return;
    text[length] = static_cast<char>(c);
    text[length + 1] = '\0';
    // The digit is tried first and withdrawn if it passes the maximum: with 60, typing 6 then 5
    // gives 65 and leaves "6".
    if (std::atoll(text) > maximum)
        text[length] = '\0';
}

void CStackGump::ShowAmount()
{
    amount = static_cast<std::int32_t>(std::atoll(text));
    RedrawFrame();
    if (slider != nullptr)
        slider->Reposition(amount, std::max(maximum, 1));
}

void CStackGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    // The product is formed in 64 bits so that a large pile cannot overflow it. Position 34 of 136
    // with a maximum of 60 gives 2040 / 136 = 15, fractions being dropped.
    amount = range > 0 ? static_cast<std::int32_t>(static_cast<std::int64_t>(pos) * maximum / range) : 0;
    std::snprintf(text, sizeof text, "%d", amount);
    RedrawFrame();
}

void CStackGump::HandleLButtonDown(int px, int py)
{
    pressed = 1;
    pressX = px;
    pressY = py;
    MoveToTop(0);
    CGumpManager::EnableKybdCapture(this);
    RedrawFrame();
}

void CStackGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed != 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CStackGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
}

void CStackGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CStackGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CStackGump::Finish()
{
    // Both values are copied out because the members are gone once the window deletes itself.
    CDynamicObj* const pile = pObj;
    const int chosen = amount;
    MouseManager::SetCapture(nullptr);
    delete this;
    if (pile != nullptr && chosen != 0)
        CObjectManager::GetObject(pile, chosen);
}

void CGump::FinishStackGump()
{
    // The OK button takes a CGump member as its callback, so the type is checked before the cast.
    if (IsStackGump())
        static_cast<CStackGump*>(this)->Finish();
}
