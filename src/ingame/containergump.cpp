/*
 * Shows what a container holds as a window and turns mouse actions on it into server requests.
 * Items are painted over the gump art into frame 0; a change repaints the rectangle it touches,
 * background first and then the items, while a game board is repainted whole. The hovered item
 * ties the parts together: moves and presses set it, painting highlights it, and clicks and drags
 * act on it, so it must be forgotten before the object goes away. A window that is one side of a
 * trade hands raising, moving and closing to the trade window.
 */
#include "ingame/containergump.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "net/targeting.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/pixelops.h"
#include "render/skipdrawhandler.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/serverrequests.h"
#include "world/tiledata.h"

// How many HandleAnimate calls pass before the animated art flips its picture. Windows share this
// value, and a new one is drawn after each flip, so the rhythm is uneven.
std::int32_t ANIM_SPEED = 20;

namespace {

constexpr int ANIM_SPEED_MIN = 5;
constexpr int ANIM_SPEED_SPREAD = 20;
constexpr std::uint32_t PARTIAL_HUE_FLAG = 0x40000;
constexpr int HAIR_LAYER = 11;
constexpr int BEARD_LAYER = 16;
constexpr int MAX_LISTED_HUE = 60000;
// Sent as both x and y when the drop is onto a container item, in place of a position inside it.
constexpr std::uint16_t INTO_CONTAINER = 0xFFFF;
constexpr int MINIMIZE_LEFT = 103, MINIMIZE_TOP = 161, MINIMIZE_RIGHT = 123, MINIMIZE_BOTTOM = 180;
constexpr int NO_SOUND = -1;

struct ContainerSounds {
    int art;
    int open;
    int close;
};
// Each row is art, opening sound, closing sound. An art without a row opens and closes silently.
constexpr ContainerSounds SOUNDS[] = {
    {60, 72, 88}, {61, 72, 88}, {63, 79, 88}, {65, 79, 88}, {62, 47, 46}, {72, 47, 46}, {77, 47, 46},
    {81, 47, 46}, {66, 45, 44}, {67, 45, 44}, {68, 45, 44}, {73, 45, 44}, {74, 45, 44}, {75, 45, 44},
    {76, 45, 44}, {78, 45, 44}, {79, 45, 44},
};

ContainerSounds SoundsOf(int art)
{
    for (const ContainerSounds& sounds : SOUNDS)
        if (sounds.art == art)
            return sounds;
    return {art, NO_SOUND, NO_SOUND};
}

void PlayIfAny(int sound)
{
    if (sound != NO_SOUND)
        SoundManager::PlaySound(sound, 0, 0, 0, 0, 0);
}

// Hair and beard are worn, never shown among a container's contents.
bool IsHairOrBeard(const CObj* item)
{
    const ITEM_TILE_DATA& tile = GetItemTile(item->TileNumber());
    return (tile.flags & TileFlag::WEARABLE) != 0 && (tile.quality == HAIR_LAYER || tile.quality == BEARD_LAYER);
}

CObj* Next(CObj* item)
{
    return item->pNextObj;
}

// Rectangles that do not meet give an empty result, not a negative size: spans 0 to 10 and 20 to
// 30 first give left 20 and right 10, then right is raised to 20.
RECT Intersect(const RECT& a, const RECT& b)
{
    RECT out{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
             std::min(a.bottom, b.bottom)};
    if (out.right < out.left)
        out.right = out.left;
    if (out.bottom < out.top)
        out.bottom = out.top;
    return out;
}

// The right and bottom edges are outside, matching ItemRect, whose right edge is locX plus the
// width.
bool Contains(const RECT& r, int x, int y)
{
    return x >= r.left && x < r.right && y >= r.top && y < r.bottom;
}

bool PlayerIsGhost()
{
    return pPlayerObject != nullptr && pPlayerObject->IsGhost();
}

bool Targeting()
{
    return isTargeting != 0 && targetFunc != nullptr;
}

// The hue index a hued copy takes: 53 for the hovered item, else hue - 1 (1 past 60000).
int HueIndex(int hue, bool hover)
{
    if (hover)
        return CContainerGump::HOVER_HUE_INDEX;
    // Hue 1 gives index 0 and hue 60001 gives 1. Hue 0 without hover would give -1, so both
    // drawing paths choose a plain copy for it.
    return hue <= MAX_LISTED_HUE ? hue - 1 : 1;
}

// The gump art of a game-board piece, -1 when its graphic names none: such a piece has no size.
int BoardPieceArt(const CObj* item)
{
    constexpr int GUMP_ART_ENTRIES = 65536;
    const int art = item->objectType - CContainerGump::BOARD_PIECE_ART_OFFSET;
    return art >= 0 && art < GUMP_ART_ENTRIES ? art : -1;
}

// Besides choosing the copy operation this leaves the hue index in the global drawSkipParam, so it
// has to run right before the item it was called for is drawn.
PixelOp ItemOp(const CObj* item, bool hover)
{
    const bool blood = censorBlood && item->IsBlood();
    if (item->hue == 0 && !hover)
        return blood ? pixcpy_censor : pixcpy;
    drawSkipParam = HueIndex(item->hue, hover);
    if (blood)
        return pixcpy_censor;
    // A hovered item passes this test by, so the highlight goes through the full hue operation
    // even for partly hued items.
    if ((item->GetFlags() & PARTIAL_HUE_FLAG) != 0 && !hover)
        return pixcpy_phue;
    return pixcpy_hue;
}

}  // namespace

// IsContainerGump alone does not settle the cast: the name must match as well, compared by its
// characters and not by its address.
CContainerGump* AsContainerWindow(CGump* window)
{
    return window != nullptr && window->IsContainerGump() && std::strcmp(window->name, CContainerGump::NAME) == 0
               ? static_cast<CContainerGump*>(window)
               : nullptr;
}

CContainerGump::CContainerGump(int theX, int theY, CGump*, CDynamicObj* container, int frameCount, int theWidth,
                               int theHeight, int art)
    : CGump(theX, theY, nullptr, container, frameCount, theWidth,
            theHeight + (art == BOARD_ART ? BOARD_TOP_MARGIN : 0))
{
    name = NAME;
    gumpArt = art;
    // The board's art is painted this far down in a window made taller by the same amount, which
    // leaves a strip above it where pieces can still be drawn.
    topMargin = art == BOARD_ART ? BOARD_TOP_MARGIN : 0;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    if (art == BACKPACK_ART && numFrames > 1) {
        GetGumpDimensions(BACKPACK_MINIMIZED_ART, &minWidth, &minHeight);
        // Without a usable picture no bitmap is made for frame 1, and DrawGump keeps showing frame
        // 0 even when the window is minimized.
        if (minWidth > 0 && minHeight > 0) {
            frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
            CopyGumpToBuf(tp_pixcpy, BACKPACK_MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
        }
        (EK_NEW CButtonGump(MINIMIZE_LEFT, MINIMIZE_TOP, MINIMIZE_RIGHT, MINIMIZE_BOTTOM, this, CButtonGump::PUSH, 0,
                            &CGump::MinimizeParentGump, 0))
            ->PutInGump(this);
    }
    if (CContainerObj* shown = Container()) {
        shown->pContainerGump = this;
        // The null test matters: with no player, a container held by nobody would otherwise
        // compare equal to the null player pointer.
        if (shown->containedBy == pPlayerObject && pPlayerObject != nullptr && shown->eqPos == BANK_LAYER)
            CGumpManager::pSafetyDepositBox = this;
    }
    RedrawWhole();
    PlayIfAny(SoundsOf(art).open);
}

CContainerGump::~CContainerGump()
{
    // A side of a trade leaves the trade window first: the contents its closing releases may hold
    // the trading partner, whose release ends the trade, which would delete this window again.
    if (tradeWindow != nullptr) {
        LeaveParent();
        tradeWindow = nullptr;
    }
    DeleteAttachedTexts();
    // A corpse keeps its contents when its window closes; other containers are emptied.
    CContainerObj* const shown = Container();
    if (shown != nullptr && !shown->IsCorpse()) {
        // Closing a container forgets its contents until the server sends them again. The items
        // leave through the world's own release, which unlinks them (sub-containers too); only
        // this window's repaints are held back meanwhile.
        closing = 1;
        shown->DeleteContents();
    }
    // The bank box container is itself released along with its window. The global and the links in
    // both directions are cleared first, so nothing that Release runs can reach this window
    // through them while it is being destroyed.
    if (CGumpManager::pSafetyDepositBox == this) {
        CGumpManager::pSafetyDepositBox = nullptr;
        if (shown != nullptr) {
            shown->pContainerGump = nullptr;
            pObj = nullptr;
            shown->Release();
        }
    }
    PlayIfAny(SoundsOf(gumpArt).close);
}

// Null when the window has no object or its object is not a container, so callers test the result
// before use.
CContainerObj* CContainerGump::Container() const
{
    return pObj != nullptr && pObj->IsContainer() ? static_cast<CContainerObj*>(pObj) : nullptr;
}

bool CContainerGump::IsBoard() const
{
    return gumpArt == BOARD_ART || gumpArt == BOARD_ART_2;
}

// In window coordinates. An item without a picture gets an empty rectangle, which HitsItem takes
// as a miss.
RECT CContainerGump::ItemRect(CObj* item) const
{
    int w = 0, h = 0;
    if (IsBoard()) {
        if (BoardPieceArt(item) >= 0)
            GetGumpDimensions(BoardPieceArt(item), &w, &h);
    } else if (const std::uint16_t* art = item->DrawnArt())
        w = ArtWidth(art), h = ArtHeight(art);
    if (w <= 0 || h <= 0)
        return {};
    return {item->locX, item->locY, item->locX + w, item->locY + h};
}

void CContainerGump::RedrawWhole()
{
    RedrawFrame({0, 0, width, height});
}

// Does nothing while the window is closing, which lets the destructor release the contents one by
// one without painting a half-emptied list.
void CContainerGump::RedrawFrame(RECT area)
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (programShutdown != 0 || closing != 0 || frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    const RECT whole{0, 0, rowStride, height};
    area = topMargin != 0 ? whole : Intersect(area, whole);
    if (area.right <= area.left || area.bottom <= area.top)
        return;
    // The art does not reach the strip above the board, so without clearing, a piece that had
    // stood there would leave its pixels behind. Zero pixels also count as outside the window in
    // InThisGump.
    if (topMargin != 0)
        ClearPixels(pixels, static_cast<std::ptrdiff_t>(rowStride) * height);
    CopyGumpToBufClip(tp_pixcpy, gumpArt, &area, 0, topMargin, pixels, rowStride, height);
    // Board pieces are gump art and not item pictures, so they skip the 555 conversion pass.
    if (use565 && !IsBoard())
        DrawItems565(pixels, area);
    else
        DrawItems(pixels, area);
}

void CContainerGump::DrawItems(std::uint16_t* pixels, const RECT& area)
{
    CContainerObj* const shown = Container();
    if (shown == nullptr || shown->contents == nullptr)
        return;
    // The contents are linked forward through pNextObj, so the pointers are gathered first to be
    // walked backward.
    std::vector<CObj*> items;
    for (CObj* item = shown->contents; item != nullptr; item = Next(item))
        items.push_back(item);
    // Tail to head: the head ends on top.
    for (auto it = items.rbegin(); it != items.rend(); ++it)
        if (!IsHairOrBeard(*it))
            DrawItem(*it, pixels, area);
}

void CContainerGump::DrawItem(CObj* item, std::uint16_t* pixels, const RECT& area)
{
    const bool hover = item == hovered;
    if (IsBoard()) {
        const int art = BoardPieceArt(item);
        if (art < 0)
            return;
        drawSkipParam = HueIndex(item->hue, hover);
        const PixelOp op = item->hue == 0 && !hover ? tp_pixcpy : tp_pixcpy_hue;
        CopyGumpToBufClip(op, art, &area, item->locX, item->locY, pixels, rowStride, height);
        return;
    }
    // The art's address is good only until the next data lookup: it is taken last.
    const PixelOp op = ItemOp(item, hover);
    const std::uint16_t* art = item->DrawnArt();
    if (art == nullptr)
        return;
    SetSkipDest(pixels, rowStride);
    DoDrawSkip(op, art, &area, item->locX, item->locY);
    // A pile is the same picture laid twice. HitsItem and RedrawItem allow for the second copy
    // too, and the three must use the same shift.
    if (item->DrawShifted())
        DoDrawSkip(op, art, &area, item->locX + PILE_SHIFT, item->locY + PILE_SHIFT);
}

// Item pictures are 555: on a 565 display they are drawn apart and converted as they are laid on.
void CContainerGump::DrawItems565(std::uint16_t* pixels, const RECT& area)
{
    // As large as the whole window, so items keep their usual coordinates. It starts at zero, and
    // a pixel still zero afterwards leaves the background as it was.
    std::vector<std::uint16_t> items555(static_cast<std::size_t>(rowStride) * height, 0);
    DrawItems(items555.data(), area);
    for (int row = area.top; row < area.bottom; ++row)
        for (int col = area.left; col < area.right; ++col) {
            const std::uint16_t pixel = items555[static_cast<std::size_t>(row) * rowStride + col];
            if (pixel != 0)
                pixels[row * rowStride + col] = convert555To565(pixel);
        }
}

bool CContainerGump::HitsItem(CObj* item, int px, int py) const
{
    const RECT rect = ItemRect(item);
    // Leaving here for an item without a picture means the pixel lookups below have art to read.
    if (rect.right == rect.left)
        return false;
    if (IsBoard())
        return Contains(rect, px, py) && GetGumpPixelAt(BoardPieceArt(item), px - rect.left, py - rect.top) != 0;
    const std::uint16_t* art = item->DrawnArt();
    if (Contains(rect, px, py) && SkipDrawHandler::GetPixel(art, px - rect.left, py - rect.top) != 0)
        return true;
    if (!item->DrawShifted())
        return false;
    const RECT shifted{rect.left + PILE_SHIFT, rect.top + PILE_SHIFT, rect.right + PILE_SHIFT,
                       rect.bottom + PILE_SHIFT};
    return Contains(shifted, px, py) &&
           SkipDrawHandler::GetPixel(art, px - shifted.left, py - shifted.top) != 0;
}

CObj* CContainerGump::GetChildObjectAt(int px, int py)
{
    CContainerObj* const shown = Container();
    if (shown == nullptr || minimized != 0 || px < 0 || py < 0 || px >= width || py >= height)
        return nullptr;
    // The head of the list is painted last, so the first hit from the head is the item seen on
    // top.
    for (CObj* item = shown->contents; item != nullptr; item = Next(item))
        if (!IsHairOrBeard(item) && HitsItem(item, px, py))
            return item;
    return nullptr;
}

// Paints but does not link: the object must already be in the container's contents, because the
// repaint draws from that list.
void CContainerGump::AddToGump(CObj* object)
{
    if (isDoingMulti != 0 || object == nullptr)
        return;
    RedrawItem(object);
}

// Covers the item's present position. A place it has moved away from needs a repaint of its own.
void CContainerGump::RedrawItem(CObj* item)
{
    RECT rect = ItemRect(item);
    if (item->DrawShifted()) {
        rect.right += PILE_SHIFT;
        rect.bottom += PILE_SHIFT;
    }
    RedrawFrame(rect);
}

// The hovered item is a bare pointer that this window does not own; left set after the object is
// freed, the next click or repaint would use it.
void CContainerGump::ForgetItem(const CDynamicObj* object)
{
    if (hovered == object)
        hovered = nullptr;
}

void CContainerGump::SetHovered(CObj* item)
{
    if (item == hovered)
        return;
    CObj* const previous = hovered;
    // Changed before the repaints, because DrawItem compares against it: the previous item is then
    // painted in its normal colours and the new one highlighted.
    hovered = item;
    if (previous != nullptr)
        RedrawItem(previous);
    if (item != nullptr)
        RedrawItem(item);
}

void CContainerGump::DrawGump(RECT* clip)
{
    // InThisGump reads the same frame index, so hits follow the picture that was last drawn.
    curFrame = minimized != 0 && frames[1].pBMP != nullptr ? 1 : 0;
    if (curFrame == 0)
        CGump::DrawGump(clip);
    else if (active != 0)
        DrawCurrentFrame(clip);
}

bool CContainerGump::InThisGump(int px, int py)
{
    const std::uint16_t* frame = frames[curFrame].pBMP;
    if (frame == nullptr || px < 0 || py < 0 || px >= BitmapWidth(frame) || py >= BitmapHeight(frame))
        return false;
    // Pixels follow the bitmap's header row by row: in a bitmap 100 wide, the point (3, 2) is word
    // 203 after the header. The bitmap's own size is used because the minimized picture differs
    // from the window's.
    return frame[BITMAP_HEADER_WORDS + static_cast<std::size_t>(py) * BitmapWidth(frame) + px] != 0;
}

void CContainerGump::HandleLButtonDown(int px, int py)
{
    (tradeWindow != nullptr ? tradeWindow : this)->MoveToTop(0);
    leftDown = 1;
    clicks.Press();
    pressX = px;
    pressY = py;
    // Null after a press on the background or on the minimized picture, which
    // HandleCapturedMouseMove takes as a request to move the window.
    hovered = minimized != 0 ? nullptr : GetChildObjectAt(px, py);
}

void CContainerGump::HandleCapturedMouseMove(int px, int py)
{
    if (leftDown == 0)
        return;
    if (hovered == nullptr) {
        (tradeWindow != nullptr ? tradeWindow : this)->MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
        return;
    }
    if (clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE))
        HandleLeftDragStart();
}

void CContainerGump::HandleLButtonUp(int, int)
{
    leftDown = 0;
    const ClickTimer::Release ended = clicks.Released();
    if (ended == ClickTimer::Release::DOUBLE_CLICK) {
        // The click may end up deleting this window, for example through a target function or the
        // use of an item, so the watch is asked before going on.
        GumpWatch self(this);
        HandleDoubleLeftClick();
        if (!self.Alive())
            return;
    } else if (ended == ClickTimer::Release::NONE) {
        GumpWatch self(this);
        HandleSingleLeftClick();
        if (!self.Alive())
            return;
    }
    MouseManager::SetCapture(nullptr);
}

void CContainerGump::MouseUpdate()
{
    if (!clicks.Expired())
        return;
    // Holding the button until the timer runs out starts a drag without any movement; if the
    // button is already up, the wait for a second click is over and the single click is carried
    // out.
    if (leftDown != 0) {
        clicks.dragging = 1;
        HandleLeftDragStart();
    } else {
        HandleSingleLeftClick();
    }
}

void CContainerGump::HandleSingleLeftClick()
{
    if (hovered == nullptr)
        return;
    if (Targeting()) {
        // The target function may do anything, this window's removal included, so nothing of the
        // window is touched after it.
        targetFunc(hovered);
        return;
    }
    if (hovered->IsDynamic())
        ServerRequests::SendLook(static_cast<CDynamicObj*>(hovered)->serial);
}

void CContainerGump::HandleDoubleLeftClick()
{
    if (Targeting())
        return;
    if (minimized != 0) {
        MaximizeParentGump();
        return;
    }
    if (hovered != nullptr && !PlayerIsGhost())
        CObjectManager::UseObject(hovered);
}

void CContainerGump::HandleLeftDragStart()
{
    // Only the player's own side of a trade gives items.
    if (tradeWindow != nullptr && tradeWindow->pChild != this && tradeWindow->pLastChild != this) {
        // With no item held, further movement of the pressed mouse moves the trade window instead.
        hovered = nullptr;
        return;
    }
    if (hovered == nullptr || !hovered->IsDynamic() || CObjectManager::inDrag != 0 || PlayerIsGhost())
        return;
    auto* const item = static_cast<CDynamicObj*>(hovered);
    // The press is wound up before GetObject is called, and the window is not used after it, so
    // taking the item out may change or close this window.
    hovered = nullptr;
    leftDown = 0;
    clicks = {};
    CObjectManager::GetObject(item, 0);
}

void CContainerGump::HandleMouseMove(int px, int py)
{
    if (Targeting() && minimized == 0)
        MouseManager::SetMouseMode(MOUSE_TARGET);
    SetHovered(minimized != 0 ? nullptr : GetChildObjectAt(px, py));
}

void CContainerGump::HandleMouseMoveAway()
{
    CGump::HandleMouseMoveAway();
    SetHovered(nullptr);
}

void CContainerGump::HandleRButtonUp(int px, int py)
{
    // The trade window closes both sides together, so the click is passed to it, translated
    // through screen coordinates because the two windows have different origins.
    if (tradeWindow != nullptr) {
        int sx = px, sy = py;
        GumpToScreenCoords(&sx, &sy);
        tradeWindow->ScreenToGumpCoords(&sx, &sy);
        tradeWindow->HandleRButtonUp(sx, sy);
        return;
    }
    // Capture is given up before the delete, so the mouse is not left bound to a freed window.
    // Callers must not use the window after this returns.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CContainerGump::HandleAnimate()
{
    if (gumpArt != ANIMATED_ART || frames[0].pBMP == nullptr)
        return;
    if (++animationCounter < ANIM_SPEED)
        return;
    ANIM_SPEED = random(ANIM_SPEED_SPREAD) + ANIM_SPEED_MIN;
    animationCounter = 0;
    // Switches between 0 and 1, so the two pictures at ANIMATION_ART and the number after it take
    // turns.
    animationFrame ^= 1;
    CopyGumpToBuf(tp_pixcpy, ANIMATION_ART + animationFrame, ANIMATION_X, ANIMATION_Y,
                  BitmapPixels(frames[0].pBMP), rowStride, height);
}

// True means a drop request was sent to the server; false means the drop was refused here and
// nothing was sent. The window's contents are not changed in either case.
bool CContainerGump::TakeDraggedObject(int px, int py)
{
    (tradeWindow != nullptr ? tradeWindow : this)->MoveToTop(0);
    // Raised again after this window, so the carried picture stays above it.
    if (CObjectManager::pDragGump != nullptr)
        CObjectManager::pDragGump->MoveToTop(0);
    if (tradeWindow != nullptr && tradeWindow->pChild != this && tradeWindow->pLastChild != this)
        return false;
    CContainerObj* const shown = Container();
    if (shown == nullptr)
        return false;
    const int carriedWidth = CObjectManager::pDragGump != nullptr ? CObjectManager::pDragGump->width : 0;
    const int carriedHeight = CObjectManager::pDragGump != nullptr ? CObjectManager::pDragGump->height : 0;
    CObj* const target = GetChildObjectAt(px, py);
    if (target != nullptr && target->IsContainer()) {
        RECT area{};
        CGumpManager::GetGumpClientRect(CGumpManager::GetGumpNum(target->objectType), &area);
        // The carried picture must fit the inside of the target container's own gump: one 120 wide
        // is refused by an area 100 wide. With no drag window the size counts as zero and fits.
        if (area.right - area.left < carriedWidth || area.bottom - area.top < carriedHeight)
            return false;
        ServerRequests::SendDrop(CObjectManager::lockedId, INTO_CONTAINER, INTO_CONTAINER, 0,
                                 static_cast<CDynamicObj*>(target)->serial);
        return true;
    }
    // Items merge when both are stackable with a nonzero amount and share type and hue. The
    // request then names the target item itself, not this container.
    const bool stacks = target != nullptr && target->IsDynamic() && target->amount != 0 &&
                        (GetItemTile(target->TileNumber()).flags & TileFlag::STACKABLE) != 0 &&
                        (CObjectManager::lockedFlags & TileFlag::STACKABLE) != 0 &&
                        CObjectManager::lockedQuantity != 0 && target->objectType == CObjectManager::lockedType &&
                        target->hue == CObjectManager::lockedHue;
    if (stacks) {
        ServerRequests::SendDrop(CObjectManager::lockedId, static_cast<std::uint16_t>(target->locX),
                                 static_cast<std::uint16_t>(target->locY), static_cast<std::int8_t>(target->locZ),
                                 static_cast<CDynamicObj*>(target)->serial);
        return true;
    }
    RECT area{};
    CGumpManager::GetGumpClientRect(gumpArt, &area);
    // Centres the picture on the pointer, then holds it inside the area. With an area from 44 to
    // 186, a picture 30 wide dropped at 180 starts at 165, would end at 195, and is moved to 156.
    int dropX = px - carriedWidth / 2, dropY = py - carriedHeight / 2;
    if (dropX + carriedWidth > area.right)
        dropX = area.right - carriedWidth;
    if (dropY + carriedHeight > area.bottom)
        dropY = area.bottom - carriedHeight;
    // Left and top are applied last, so a picture larger than the area starts at its upper left
    // corner instead of before it.
    dropX = std::max(dropX, static_cast<int>(area.left));
    dropY = std::max(dropY, static_cast<int>(area.top));
    ServerRequests::SendDrop(CObjectManager::lockedId, static_cast<std::uint16_t>(dropX),
                             static_cast<std::uint16_t>(dropY), 0, shown->serial);
    return true;
}
