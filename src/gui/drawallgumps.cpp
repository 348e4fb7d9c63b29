// Drawing every window over the world. The windows are not kept in the frame: each frame the
// world pixels under every top-level window are saved, all windows are drawn over the world, the
// frame is blitted, and the saved pixels are put back, so that the next frame's dirty-rectangle
// repaint of the world starts from pure world pixels.
//
// The frame is a ring, so a drawing pass covers a part of the screen on one side of the ring's
// wrap (the whole screen splits into two or four such parts); within a pass GumpScreen maps
// screen coordinates onto the ring, and every saved area is recorded by its ring index, which
// addresses the main bitmap and the save-under buffer alike.

#include <algorithm>
#include <cstring>

#include "app/settings.h"
#include "foundation/languagemanager.h"
#include "foundation/languagesection.h"
#include "foundation/memorymanager.h"
#include "foundation/usimstr.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "gui/tooltipgump.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/graphicmanager.h"
#include "world/mobileanims.h"

namespace {

constexpr const char* SAVE_UNDER_TAG = "gump save buffer";
constexpr const char* TUTORIAL_GUMP_NAME = "tutorial gump";
// Tips open to the left of (above) the pointer in the right (bottom) half of the game area.
constexpr int TIP_FLIP_X = 320;
constexpr int TIP_FLIP_Y = 240;

// The save-under buffer: one pixel for every pixel of the main bitmap, at the same ring index.
std::uint16_t* gsb = nullptr;
std::int64_t gsbPixels = 0;

// The areas saved in this frame, by screen rectangle and ring index of their first pixel.
RECT undrawRects[CGumpManager::MAX_UNDRAW_RECTS];
std::int64_t undrawIndex[CGumpManager::MAX_UNDRAW_RECTS];
std::int32_t numUndrawRects = 0;
// An area could not be recorded: the world under it is repainted instead of restored.
bool undrawOverflow = false;

// The window under the pointer at the last pass (only compared, never followed) and since when.
const CGump* lastGumpPtr = nullptr;
std::uint32_t hoverStartTime = 0;

// The tool-tip text sections, by the first gump art id each one covers, highest first.
struct TipSection {
    int firstId;
    const char* name;
    LanguageSection* section;
};
TipSection tipSections[] = {
    {5400, "gt_5400", nullptr}, {5000, "gt_5000", nullptr}, {2400, "gt_2400", nullptr}, {2310, "gt_2310", nullptr},
    {2000, "gt_2000", nullptr}, {1010, "gt_1010", nullptr}, {0, "gt_0000", nullptr},
};
bool triedToLoad = false;

std::int64_t ScreenPixels()
{
    return static_cast<std::int64_t>(screenWidth) * screenHeight;
}

void CopyRows(std::uint16_t* to, const std::uint16_t* from, std::int64_t index, const RECT& rect)
{
    const int width = rect.right - rect.left;
    for (int row = rect.top; row < rect.bottom; ++row) {
        const std::int64_t at = index + static_cast<std::int64_t>(row - rect.top) * screenWidth;
        std::memcpy(to + at, from + at, static_cast<std::size_t>(width) * sizeof(std::uint16_t));
    }
}

// Every saved area back into the main bitmap, the newest first.
void RestoreUnder()
{
    std::uint16_t* const frame = GraphicManager::pMainBitmap;
    if (frame != nullptr && gsb != nullptr)
        for (int i = numUndrawRects - 1; i >= 0; --i)
            CopyRows(frame, gsb, undrawIndex[i], undrawRects[i]);
    numUndrawRects = 0;
    if (undrawOverflow) {
        undrawOverflow = false;
        RepaintWholeFrame();
    }
}

// The mobiles' action animations advance once per copy of the frame, just before it.
void BlitAndRestore()
{
    if (CGumpManager::fNoBitmap == 0) {
        updateMobileAnims();
        DoMainBlit();
    }
    RestoreUnder();
}

void ShowToolTip()
{
    int mouseX = 0, mouseY = 0, cursorWidth = 0, cursorHeight = 0;
    MouseManager::GetMousePos(&mouseX, &mouseY);
    MouseManager::GetMouseSize(&cursorWidth, &cursorHeight);
    CGump* const under = CGumpManager::GetGumpAt(mouseX, mouseY, nullptr, 0);
    if (under == nullptr || std::strcmp(under->name, TUTORIAL_GUMP_NAME) == 0)
        return;
    const std::uint32_t now = GetTickCount();
    if (under != lastGumpPtr) {
        lastGumpPtr = under;
        hoverStartTime = now;
        return;
    }
    if (now - hoverStartTime <= static_cast<std::uint32_t>(toolTipPreDelay))
        return;
    const USimStr* text = CGumpManager::GetTranslatedText(under->gumpArt);
    if (text == nullptr || text->getLength() == 0)
        return;
    ToolTipGump* const tip = ToolTipGump::Open(text);
    if (tip == nullptr)
        return;
    CGumpManager::toolTipTranslation = tip;
    const int x = mouseX > TIP_FLIP_X ? mouseX - tip->GetFrameWidth() : mouseX + cursorWidth;
    const int y = mouseY > TIP_FLIP_Y ? mouseY - tip->GetFrameHeight() : mouseY;
    if (x < screenWidth && y < screenHeight) {
        tip->SetPosition(x, y);
    } else {
        delete tip;
    }
}

// One pass over an area on one side of the ring's wrap, whose top-left pixel lives at ring index
// `firstIndex`: every save happens before any drawing, so that every save holds world pixels.
void DrawPass(const RECT& area, std::int64_t firstIndex, int blit)
{
    GumpScreen::BeginPass(area, firstIndex);
    delete CGumpManager::toolTipTranslation;
    CGumpManager::toolTipTranslation = nullptr;
    if (useToolTips)
        ShowToolTip();
    RECT clip = area;
    {
        GumpWalk walk(CGumpManager::lastcontent, GumpWalk::Direction::Up);
        while (CGump* window = walk.Next())
            window->PreDrawGump(&clip);
    }
    {
        GumpWalk walk(CGumpManager::lastcontent, GumpWalk::Direction::Up);
        while (CGump* window = walk.Next())
            window->DrawGump(&clip);
    }
    delete CGumpManager::toolTipTranslation;
    CGumpManager::toolTipTranslation = nullptr;
    GumpScreen::EndPass();
    if (blit != 0)
        BlitAndRestore();
}

}  // namespace

void CGumpManager::ResetDrawing()
{
    numUndrawRects = 0;
    undrawOverflow = false;
    lastGumpPtr = nullptr;
    triedToLoad = false;
    for (TipSection& tip : tipSections)
        tip.section = nullptr;
}

void CGumpManager::AllocateSaveUnder()
{
    const std::int64_t pixels = ScreenPixels();
    numUndrawRects = 0;
    if (gsb != nullptr && gsbPixels == pixels)
        return;
    FreeSaveUnder();
    gsb = static_cast<std::uint16_t*>(MemoryManager::GetMem(static_cast<int>(pixels * 2), SAVE_UNDER_TAG));
    gsbPixels = pixels;
}

void CGumpManager::FreeSaveUnder()
{
    if (gsb != nullptr)
        MemoryManager::ReleaseMem(gsb, SAVE_UNDER_TAG);
    gsb = nullptr;
    gsbPixels = 0;
    numUndrawRects = 0;
}

void CGumpManager::SaveUnder(const RECT& rect)
{
    const RECT& pass = GumpScreen::Area();
    const RECT area{std::max(rect.left, pass.left), std::max(rect.top, pass.top), std::min(rect.right, pass.right),
                    std::min(rect.bottom, pass.bottom)};
    if (area.right <= area.left || area.bottom <= area.top || GraphicManager::pMainBitmap == nullptr)
        return;
    if (gsb == nullptr || gsbPixels < ScreenPixels())
        AllocateSaveUnder();
    if (numUndrawRects >= MAX_UNDRAW_RECTS) {
        undrawOverflow = true;
        return;
    }
    const std::int64_t index = GumpScreen::RingIndex(area.left, area.top);
    undrawRects[numUndrawRects] = area;
    undrawIndex[numUndrawRects] = index;
    ++numUndrawRects;
    CopyRows(gsb, GraphicManager::pMainBitmap, index, area);
}

void CGumpManager::DrawAllGumps(RECT* area, int blit)
{
    if (area == nullptr || area->bottom <= area->top || area->right <= area->left ||
        GraphicManager::pMainBitmap == nullptr) {
        if (blit != 0)
            BlitAndRestore();
        return;
    }
    const std::int64_t W = screenWidth, size = ScreenPixels();
    std::int64_t start = (static_cast<std::int64_t>(drawOffset) - screenLeft - W * screenTop) % size;
    if (start < 0)
        start += size;
    const std::int64_t wrap = size - start;
    const std::int64_t first = area->top * W + area->left, last = (area->bottom - 1) * W + area->right - 1;
    if (first < wrap && wrap <= last) {
        const int q = static_cast<int>(wrap / W), r = static_cast<int>(wrap % W);
        const int left = area->left, top = area->top, right = area->right, bottom = area->bottom;
        if (r <= left || r >= right) {
            const int k = r <= left ? q : q + 1;
            RECT before{left, top, right, k}, after{left, k, right, bottom};
            DrawAllGumps(&before, 0);
            DrawAllGumps(&after, blit);
        } else {
            RECT pieces[4] = {{left, top, r, q + 1}, {r, top, right, q}, {r, q, right, bottom}, {left, q + 1, r, bottom}};
            DrawAllGumps(&pieces[0], 0);
            DrawAllGumps(&pieces[1], 0);
            DrawAllGumps(&pieces[2], 0);
            DrawAllGumps(&pieces[3], blit);
        }
        return;
    }
    const std::int64_t offset = first >= wrap ? start - size : start;
    DrawPass(*area, offset + first, blit);
}

const USimStr* CGumpManager::GetTranslatedText(int id)
{
    if (id < 0)
        return nullptr;
    if (!triedToLoad) {
        triedToLoad = true;
        for (TipSection& tip : tipSections)
            tip.section =
                LanguageManager::loadSection(tip.name, LanguageManager::getFileExtension(), tip.name, false, false);
    }
    for (const TipSection& tip : tipSections)
        if (tip.section != nullptr && id >= tip.firstId && id - tip.firstId < tip.section->getStringCount())
            return tip.section->getStr(id - tip.firstId);
    return nullptr;
}
