/*
 * Gives windows their shared behaviour: a tree of doubly linked lists, with top-level windows in
 * the manager's list and children in their parent's. The head of a list is its topmost window, so
 * drawing runs from tail to head and hit testing from head to tail. Positions are relative to the
 * parent and are summed up the chain into screen coordinates, on which saving, drawing and hit
 * testing rest. The constructor registers the pointer as live; the destructor clears references
 * held elsewhere before it deletes the children, unlinks the window and releases its bitmaps.
 */
#include "gui/gump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/minimizegrid.h"
#include "gui/mousemanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"

// Counts the DeleteChildren calls now running, one inside another; GumpTearingDown is true while
// it is above zero.
std::int32_t gumpTearDownDepth = 0;
// Head of a stack of watches linked through outer, which lets Forget reach each watch still in
// scope.
GumpWatch* GumpWatch::innermost = nullptr;

namespace {

constexpr const char* FRAME_BITMAP_TAG = "frame bitmap in CGump";
constexpr int ROW_STRIDE_ALIGNMENT = 8;
// Dragging keeps this much of a window (or all of a smaller one) on the screen.
constexpr int KEEP_ON_SCREEN = 50;

// Set while a vendor window raises its partner, so that two partners do not raise each other
// for ever.
bool raisingPartner = false;

// The sum of the positions of a window and of every window above it in its chain, and whether
// any of them wants the game-area offset. A window that fails the check ends the walk.
struct ChainSum {
    int x = 0;
    int y = 0;
};

// The game-area offset is added once after the walk, however many windows in the chain ask for it.
// If a window fails the check, its pParent cannot be followed, and the sum gathered so far is
// returned.
ChainSum SumChain(CGump* start, const char* who)
{
    ChainSum sum;
    bool gameArea = false;
    for (CGump* g = start; g != nullptr; g = g->pParent) {
        if (!IsLiveGump(g, __FILE__, __LINE__)) {
            EKReport::error("%s: either pointer 'pGump' is not valid, or the data it points to is not valid. breaking "
                            "out of loop.\n",
                            who);
            break;
        }
        gameArea = gameArea || g->WantScreenOffset();
        sum.x += g->x;
        sum.y += g->y;
    }
    if (gameArea) {
        sum.x += screenLeft;
        sum.y += screenTop;
    }
    return sum;
}

// A lone top-level window has neither parent nor neighbours, so only its place as list head shows
// that it is linked.
bool IsLinkedSomewhere(const CGump* gump)
{
    return gump->pParent != nullptr || gump->pPrev != nullptr || gump->pNext != nullptr ||
           CGumpManager::contains == gump;
}

bool IsAttachedText(CGump* window, const CGump* owner)
{
    return window->IsBarkGump() && static_cast<CBarkGump*>(window)->pOwner == owner;
}

// Grows the area to hold both rectangles. An all-zero area counts as empty and is replaced,
// because its corner would otherwise stretch the result: {10, 10, 20, 20} would become {0, 0, 20,
// 20}.
void Merge(RECT* area, const RECT& rect)
{
    if (area->left == 0 && area->top == 0 && area->right == 0 && area->bottom == 0) {
        *area = rect;
        return;
    }
    area->left = std::min(area->left, rect.left);
    area->top = std::min(area->top, rect.top);
    area->right = std::max(area->right, rect.right);
    area->bottom = std::max(area->bottom, rect.bottom);
}

}  // namespace

// The registry is asked before validWord is read, since the memory of a deleted window must not be
// touched. A null pointer skips both and goes to validateRawPointer with 0 as its word.
bool IsLiveGump(const CGump* gump, const char* file, int line)
{
    if (gump != nullptr && PointerManager != nullptr && !PointerManager->PtrExists(gump))
        return false;
    return MemoryManager::validateRawPointer(gump, gump != nullptr ? gump->validWord : 0, file, line);
}

GumpWatch::GumpWatch(const CGump* watched) : window(watched), outer(innermost)
{
    innermost = this;
}

// Puts the previous watch back on top, so watches must end in the reverse order of their creation,
// as local objects do.
GumpWatch::~GumpWatch()
{
    innermost = outer;
}

// A caller that holds a watch can test its window for null after a call that may have deleted it.
void GumpWatch::Forget(const CGump* dying)
{
    for (GumpWatch* watch = innermost; watch != nullptr; watch = watch->outer)
        if (watch->window == dying)
            watch->window = nullptr;
}

bool GumpTearingDown()
{
    return gumpTearDownDepth > 0 || programShutdown != 0;
}

CGump::CGump() : validWord(MemoryManager::VALID_OBJECT_BIT_PATTERN)
{
    if (PointerManager != nullptr)
        PointerManager->PtrAdd(this);
}

// The parent argument is not used: the window is in no list until LinkFirst or PutInGump links it.
// The normal and minimized places start out equal.
CGump::CGump(int theX, int theY, CGump*, CDynamicObj* object, int frameCount, int theWidth, int theHeight) : CGump()
{
    x = normalX = minX = theX;
    y = normalY = minY = theY;
    pObj = object;
    numFrames = std::max(frameCount, 0);
    width = theWidth;
    height = theHeight;
    // Rounds the width up to a multiple of 8: 50 gives 57 / 8 * 8 = 56, while 48 stays 48.
    rowStride = (theWidth + ROW_STRIDE_ALIGNMENT - 1) / ROW_STRIDE_ALIGNMENT * ROW_STRIDE_ALIGNMENT;
    if (numFrames > 0) {
        const int bytes = numFrames * static_cast<int>(sizeof(GUMP_FRAME));
        frames = static_cast<GUMP_FRAME*>(MemoryManager::GetMem(bytes, FRAME_TABLE_TAG));
        // Zeroed entries let AllocateFrameBitmaps and ReleaseFrames recognise a frame without a
        // bitmap by its null pointer.
        std::memset(frames, 0, static_cast<std::size_t>(bytes));
    }
    if (object != nullptr && object->IsPlayer())
        gumpArt = 0;
}

// Registration and validWord go last, so that IsLiveGump still accepts this window while its
// children are being deleted and may walk up to it.
CGump::~CGump()
{
    if (slotHeld != 0)
        FreeMinimizeSlot(slotX, slotY);
    GumpWalk::Forget(this);
    GumpWatch::Forget(this);
    MouseManager::NotifyGumpDestroyed(this);
    // These pointers do not own the window and would dangle if left set.
    for (CGump** held : {&CGumpManager::mouseonGump, &CGumpManager::modalGump, &CGumpManager::toolTipTranslation,
                         &CGumpManager::helpTextGump})
        if (*held == this)
            *held = nullptr;
    if (CGumpManager::pKybdCaptureGump == this)
        CGumpManager::ReleaseKybdCapture();
    // The derived part of this window is already destroyed here, so a receiver may compare the
    // pointer but must not expect derived behaviour from it. CDragGump uses the call to drop its
    // highlighted paperdoll.
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        window->ForgetOwner(this);
    ForgetShownObject();
    DeleteChildren();
    Unlink();
    ReleaseFrames();
    validWord = 0;
    if (PointerManager != nullptr)
        PointerManager->PtrRemove(this);
}

// The object can be gone before its window, so the registry is asked before pObj is read. A
// reference is cleared only if it still names this window, which leaves alone one that now names
// another.
void CGump::ForgetShownObject()
{
    if (pObj == nullptr || (PointerManager != nullptr && !PointerManager->PtrExists(pObj)))
        return;
    if (pObj->windows[0] == this)
        pObj->windows[0] = nullptr;
    if (pObj->IsContainer()) {
        auto* container = static_cast<CContainerObj*>(pObj);
        if (container->pContainerGump == this)
            container->pContainerGump = nullptr;
    }
}

// Each child unlinks itself from this window as it goes.
void CGump::DeleteChildren()
{
    // A counter rather than a flag, because a child deletes its own children through this method
    // too, and the state must last until the outermost call ends.
    ++gumpTearDownDepth;
    while (pChild != nullptr)
        delete pChild;
    --gumpTearDownDepth;
}

void CGump::ReleaseFrames()
{
    if (frames == nullptr)
        return;
    // numFrames must still be the count with which the table was allocated.
    for (int i = 0; i < numFrames; ++i)
        if (frames[i].pBMP != nullptr)
            MemoryManager::ReleaseMem(frames[i].pBMP, FRAME_BITMAP_TAG);
    MemoryManager::ReleaseMem(frames, FRAME_TABLE_TAG);
    // A null table makes a second call harmless and makes CurrentFrame answer null.
    frames = nullptr;
}

// Makes the bitmaps at the present width and height, so a window that changes size must set those
// first. Old pictures are lost and have to be drawn again.
void CGump::AllocateFrameBitmaps(const char* tag)
{
    for (int i = 0; i < numFrames; ++i) {
        if (frames[i].pBMP != nullptr)
            MemoryManager::ReleaseMem(frames[i].pBMP, tag);
        frames[i].pBMP = CreateBitmapBuffer(width, height, tag);
    }
}

// Null stands for a missing table, a curFrame out of range or a frame without a bitmap, so callers
// need one test.
std::uint16_t* CGump::CurrentFrame() const
{
    if (frames == nullptr || curFrame < 0 || curFrame >= numFrames)
        return nullptr;
    return frames[curFrame].pBMP;
}

// The references to head and tail let the same steps serve a parent's list and the top-level list.
// The window must not be linked already, or its old neighbours would go on pointing to it.
void CGump::LinkFirst(CGump* parent)
{
    CGump*& first = parent != nullptr ? parent->pChild : CGumpManager::contains;
    CGump*& last = parent != nullptr ? parent->pLastChild : CGumpManager::lastcontent;
    pParent = parent;
    pPrev = nullptr;
    pNext = first;
    if (first != nullptr)
        first->pPrev = this;
    first = this;
    if (last == nullptr)
        last = this;
}

// The list is chosen by pParent, which must still name the list the window is in; it is left set,
// so the window can be linked back there. For a window in no list nothing changes, as neither end
// names it and both neighbours are null.
void CGump::Unlink()
{
    CGump*& first = pParent != nullptr ? pParent->pChild : CGumpManager::contains;
    CGump*& last = pParent != nullptr ? pParent->pLastChild : CGumpManager::lastcontent;
    if (first == this)
        first = pNext;
    if (last == this)
        last = pPrev;
    if (pPrev != nullptr)
        pPrev->pNext = pNext;
    if (pNext != nullptr)
        pNext->pPrev = pPrev;
    pPrev = pNext = nullptr;
}

void CGump::LeaveParent()
{
    Unlink();
    // Cleared only after Unlink, which needs it to find the list.
    pParent = nullptr;
}

// A window linked twice would close its list into a loop, so a linked one moves instead.
void CGump::PutInGump(CGump* parent, int)
{
    if (IsLinkedSomewhere(this))
        Unlink();
    LinkFirst(parent);
}

// Raises the window within its own list only, so a child rises among its siblings and its parent
// stays where it is.
void CGump::MoveToTop(int holdFocus)
{
    if (IsCharCreationGump() || IsCityChoiceGump())
        return;
    CGump* const focus = CGumpManager::pKybdCaptureGump;
    // Without holdFocus, the keyboard capture survives only if a direct child of this window has
    // it.
    if (holdFocus == 0 && focus != nullptr && focus->pParent != this)
        CGumpManager::ReleaseKybdCapture();
    // The head of the list has no pPrev, so raising the topmost window leaves the list and its
    // texts untouched.
    if (pPrev != nullptr) {
        CGump* const parent = pParent;
        Unlink();
        LinkFirst(parent);
        // RaiseAttachedTexts calls back into this method for each text; the test keeps a text from
        // starting a walk of its own.
        if (!IsBarkGump())
            RaiseAttachedTexts();
    }
    if (IsShopGump() && !raisingPartner) {
        if (CGump* partner = PairedGump()) {
            raisingPartner = true;
            // Raised second, the partner ends up above this window when both are in the same list.
            partner->MoveToTop(0);
            raisingPartner = false;
        }
    }
}

// From the lowest window up to this one, so that the texts keep their order above it. The texts
// rise on this window's behalf, so they leave the keyboard focus as this window's raise left it.
void CGump::RaiseAttachedTexts()
{
    GumpWalk walk(CGumpManager::lastcontent, GumpWalk::Direction::Up);
    while (CGump* window = walk.Next()) {
        // Texts already raised now stand above this window, so stopping here keeps the walk from
        // meeting them again.
        if (window == this)
            break;
        if (IsAttachedText(window, this))
            window->MoveToTop(1);
    }
}

void CGump::DeleteAttachedTexts()
{
    // The destructor reports each deletion to GumpWalk::Forget; a plain loop would read pNext from
    // a deleted window.
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (IsAttachedText(window, this))
            delete window;
}

void CGump::GumpToScreenCoords(int* px, int* py)
{
    const ChainSum sum = SumChain(this, "CGump::GumpToScreenCoords");
    *px += sum.x;
    *py += sum.y;
}

void CGump::ScreenToGumpCoords(int* px, int* py)
{
    const ChainSum sum = SumChain(this, "CGump::ScreenToGumpCoords");
    *px -= sum.x;
    *py -= sum.y;
}

// Right and bottom are exclusive: a 100 x 50 window at screen point (10, 20) gives {10, 20, 110,
// 70}.
RECT CGump::ScreenRect()
{
    int sx = 0, sy = 0;
    GumpToScreenCoords(&sx, &sy);
    return {sx, sy, sx + width, sy + height};
}

// A transparent window is hit only on pixels other than zero, an opaque one anywhere within its
// size.
bool CGump::InFrame(int px, int py)
{
    if (px < 0 || py < 0 || px >= width || py >= height)
        return false;
    const std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return false;
    return !IsTransparent() || BitmapPixel(frame, px, py) != 0;
}

bool CGump::OnCurrentFramePixel(int px, int py)
{
    return BitmapPixel(CurrentFrame(), px, py) != 0;
}

void CGump::DrawCurrentFrame(RECT* clip)
{
    const std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    int left = 0, top = 0;
    GumpToScreenCoords(&left, &top);
    // Measured from the bitmap and not from width and height, because the frame of a form may
    // differ in size from the window.
    const RECT rect{left, top, left + BitmapWidth(frame), top + BitmapHeight(frame)};
    if (RectsMeet(rect, *clip))
        GumpScreen::CopyPixels(tp_pixcpy, frame + BITMAP_HEADER_WORDS, BitmapWidth(frame), BitmapWidth(frame),
                               BitmapHeight(frame), clip, rect.left, rect.top);
}

// Rows are stepped by the bitmap's width but copied at the window's, so a smaller window shows the
// top-left part of its bitmap. The window must not be larger than the bitmap, as nothing here
// limits the copy to it.
void CGump::DrawFrameAtWindowSize(RECT* clip)
{
    const std::uint16_t* frame = CurrentFrame();
    const RECT rect = ScreenRect();
    if (frame != nullptr && RectsMeet(rect, *clip))
        GumpScreen::CopyPixels(tp_pixcpy, frame + BITMAP_HEADER_WORDS, BitmapWidth(frame), width, height, clip,
                               rect.left, rect.top);
}

void CGump::DrawChildrenOfForm(RECT* clip, bool othersWhileMinimized)
{
    for (CGump* child = pLastChild; child != nullptr; child = child->pPrev) {
        // A button belongs to one form and shows when its flag equals minimized. The other
        // children show only in the minimized form when othersWhileMinimized is true, and only in
        // the normal form when it is false.
        const bool shown = child->IsButtonGump() ? static_cast<CButtonGump*>(child)->shownWhileMinimized == minimized
                                                 : (minimized != 0) == othersWhileMinimized;
        if (shown && ShowsOnPage(child))
            child->DrawGump(clip);
    }
}

// Frame 1 is the minimized form and frame 0 the normal one. Drawing and hit testing both call this
// first, so a click is tested against the picture shown.
void CGump::SelectFrameOfForm()
{
    curFrame = minimized != 0 ? 1 : 0;
}

void CGump::DrawFrameOfForm(RECT* clip, bool othersWhileMinimized)
{
    if (active == 0)
        return;
    SelectFrameOfForm();
    DrawCurrentFrame(clip);
    DrawChildrenOfForm(clip, othersWhileMinimized);
}

bool CGump::OnFrameOfForm(int px, int py)
{
    SelectFrameOfForm();
    return OnCurrentFramePixel(px, py);
}

// Tests item art, the window's own frame (gumpArt of -1) or numbered gump art. Zero pixels in art
// are holes, through which a click reaches what lies below.
bool CGump::InThisGump(int px, int py)
{
    if (UsesSkipDraw()) {
        int number = FIRST_ITEM_ART;
        if (IsDragGump())
            number += CObjectManager::lockedType + CObjectManager::lockedFrame;
        else if (pObj != nullptr)
            number += pObj->objectType + pObj->increment;
        else
            return false;
        const std::uint16_t* art = SkipDrawHandler::GetArtAddress(number);
        return art != nullptr && px >= 0 && py >= 0 && px < ArtWidth(art) && py < ArtHeight(art) &&
               SkipDrawHandler::GetPixel(art, px, py) != 0;
    }
    if (gumpArt == -1)
        return InFrame(px, py);
    int artWidth = 0, artHeight = 0;
    GetGumpDimensions(gumpArt, &artWidth, &artHeight);
    return px >= 0 && py >= 0 && px < artWidth && py < artHeight && GetGumpPixelAt(gumpArt, px, py) != 0;
}

// Finds the deepest window under a point given in this window's coordinates. Children are searched
// only where this window itself is hit, so a part of a child outside it takes no clicks.
CGump* CGump::GetGumpAt(int px, int py, CGump* exclude)
{
    if (!InThisGump(px, py))
        return nullptr;
    // The point travels by way of the screen because each child converts it through its whole
    // chain. With this window at (100, 50) and a child at (10, 20), point (15, 25) becomes (115,
    // 75) on the screen and (5, 5) in the child.
    int sx = px, sy = py;
    GumpToScreenCoords(&sx, &sy);
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        // Only direct children are compared with exclude, since the search passes null further
        // down.
        if (child->active == 0 || child == exclude)
            continue;
        // A child hidden in the present form or on the present page must not take clicks either.
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->shownWhileMinimized != minimized)
            continue;
        if (!ShowsOnPage(child))
            continue;
        int cx = sx, cy = sy;
        child->ScreenToGumpCoords(&cx, &cy);
        if (child->InThisGump(cx, cy))
            return child->GetGumpAt(cx, cy, nullptr);
    }
    return this;
}

// Must run for all windows before the first is drawn, as DrawPass does, or the saved area would
// hold window pixels instead of world pixels. Only this window's own rectangle is saved, so what a
// child paints outside it is not covered.
void CGump::PreDrawGump(RECT* clip)
{
    if (active == 0)
        return;
    RECT rect = ScreenRect();
    // A window can hang over the screen edge, and the part outside has no pixels to save.
    rect = {std::max(rect.left, 0), std::max(rect.top, 0), std::min(rect.right, screenWidth),
            std::min(rect.bottom, screenHeight)};
    if (rect.right <= rect.left || rect.bottom <= rect.top || !RectsMeet(rect, *clip))
        return;
    RECT area;
    GetRectIntersection(&rect, clip, &area);
    savedUnder = 1;
    CGumpManager::SaveUnder(area);
}

// The rows are read with the width of the bitmap drawn, whatever the window's own stride says.
void CGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const RECT rect = ScreenRect();
    const std::uint16_t* frame = CurrentFrame();
    if (frame != nullptr && RectsMeet(rect, *clip)) {
        const int frameWidth = BitmapWidth(frame);
        GumpScreen::CopyPixels(IsTransparent() ? tp_pixcpy : pixcpy, frame + BITMAP_HEADER_WORDS, frameWidth,
                               std::min(width, frameWidth), std::min(height, BitmapHeight(frame)), clip, rect.left,
                               rect.top);
    }
    // Drawn after the frame and from the tail, so that the first child, which GetGumpAt tries
    // first, is also the one on top.
    for (CGump* child = pLastChild; child != nullptr; child = child->pPrev)
        if (ShowsOnPage(child))
            child->DrawGump(clip);
}

// Page 0 marks a child for all pages: on page 2, children of pages 0 and 2 show and those of page
// 1 do not.
bool CGump::ShowsOnPage(const CGump* child) const
{
    return child->page == 0 || child->page == page;
}

void CGump::HandleLButtonDown(int, int) {}

void CGump::HandleLButtonUp(int, int)
{
    // The capture may belong to another window, which must keep it.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CGump::HandleRButtonDown(int, int) {}
void CGump::HandleRButtonUp(int, int) {}

void CGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CGump::HandleMouseMoveAway()
{
    MouseManager::SetMouseMode(MOUSE_NORMAL);
}

void CGump::HandleCapturedMouseMove(int, int) {}
void CGump::MouseUpdate() {}
void CGump::HandleThumbMove(int, int, CThumbGump*) {}
void CGump::HandleThumbRelease(int, int, CThumbGump*) {}
void CGump::HandleResize(int, int, int) {}
void CGump::HandleStartHover(int, int) {}
void CGump::HandleChar(int) {}
void CGump::HandleUpdate(CGump*) {}
void CGump::HandleUpdate(int*) {}
void CGump::HandleTab() {}
void CGump::HandleEnter() {}
void CGump::HandleEscape() {}
void CGump::HandleFieldClick(CGump*) {}
void CGump::HandleFieldDblClick(CGump*) {}
void CGump::HandleAnimate() {}
void CGump::HandleScrollChoice() {}
void CGump::OpenListBox(CGump*) {}
void CGump::HandleButtonPress(int) {}

bool CGump::ReceivesDraggedObjects()
{
    return false;
}

bool CGump::WantScreenOffset()
{
    return false;
}

void CGump::ForgetOwner(CGump*) {}

// With move 0 nothing moves and the area grows to cover the window; otherwise the window moves and
// the area is left untouched.
void CGump::MoveGumpRelative(int dx, int dy, int move, RECT* area, int keepOnScreen)
{
    if (move == 0) {
        MergeScreenRects(area);
        return;
    }
    const int x0 = x, y0 = y;
    x += dx;
    y += dy;
    if (keepOnScreen != 0)
        KeepOnScreen();
    // The texts follow the distance really covered: if a move of 30 is stopped after 12, they move
    // by 12.
    MoveAttachedTexts(x - x0, y - y0);
}

void CGump::KeepOnScreen()
{
    const int w = minimized != 0 ? minWidth : width;
    const int h = minimized != 0 ? minHeight : height;
    const int mx = std::min(KEEP_ON_SCREEN, w), my = std::min(KEEP_ON_SCREEN, h);
    // On a 640 wide screen a 200 wide window may range from -150 to 590, and a 30 wide one from 0
    // to 610. The inner max keeps the upper bound from falling below the lower one, which
    // std::clamp does not allow.
    x = std::clamp(x, mx - w, std::max(mx - w, screenWidth - mx));
    y = std::clamp(y, my - h, std::max(my - h, screenHeight - my));
}

void CGump::MoveAttachedTexts(int dx, int dy)
{
    if (dx == 0 && dy == 0)
        return;
    // Attached texts are top-level windows with positions of their own, so they do not move along
    // as children do.
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (IsAttachedText(window, this)) {
            window->x += dx;
            window->y += dy;
        }
}

// Children and texts can reach beyond the window, so they are merged too; children of children are
// not visited.
void CGump::MergeScreenRects(RECT* area)
{
    if (area == nullptr)
        return;
    Merge(area, ScreenRect());
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        Merge(area, child->ScreenRect());
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (IsAttachedText(window, this))
            Merge(area, window->ScreenRect());
}

void CGump::GenericButtonFunc()
{
    HandleButtonPress(buttonValue);
}

// The window is gone on return, so the caller must not use it again; a GumpWatch shows that it has
// died.
void CGump::CloseParentGump()
{
    delete this;
}

// A window minimized before stays as it is, so that its normal place is not lost.
void CGump::MinimizeParentGump()
{
    if (minimized != 0)
        return;
    // A slot is sought only while slotX and slotY are both 0. Maximizing does not reset them, so
    // later the window returns to the place kept in minX and minY.
    if (slotX == 0 && slotY == 0 && autoArrangeMinimized && GetMinimizeSlot(&slotX, &slotY)) {
        slotHeld = 1;
        minX = slotX;
        minY = slotY;
    }
    minimized = 1;
    normalX = x;
    normalY = y;
    x = minX;
    y = minY;
}

// Keeps the present place as the minimized one, so a minimized window that was dragged returns
// there next time.
void CGump::MaximizeParentGump()
{
    if (minimized == 0)
        return;
    minimized = 0;
    minX = x;
    minY = y;
    x = normalX;
    y = normalY;
    if (slotHeld != 0) {
        FreeMinimizeSlot(slotX, slotY);
        // Keeps the destructor from freeing the slot a second time, when another window may hold
        // it.
        slotHeld = 0;
    }
}
