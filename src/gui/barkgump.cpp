/*
 * Shows short texts as windows over world objects, at the click point in container windows, or at
 * the lower left for texts without an object. The texts of one object form a chain, newest first,
 * headed by the object itself or by CGumpManager::pNullBarks. Create reports the text to the
 * journal and Settle links, measures, places and paints it, then pushes the older texts up; the
 * destructor unlinks it and lays out what remains. unclampedX and unclampedY keep the wanted
 * position, while x and y hold the one that fits the limits.
 */
#include "gui/barkgump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "world/dynamicobj.h"
#include "world/mobile.h"
#include "world/worldview.h"

// While this is not 0, the destructor only unlinks its text and leaves the rest of the chain where
// it is.
std::int32_t Cheesola = 0;
int (*barkJournalHook)(const char* text, int hue) = nullptr;
int (*barkJournalUnicodeHook)(const std::uint16_t* text, int hue) = nullptr;

namespace {

constexpr int JOURNAL_PLAIN = 1;
constexpr int JOURNAL_YOU_SEE = 3;
constexpr int TARGET_HARMFUL = 1;
constexpr int TARGET_BENEFICIAL = 2;
// Clears the lowest bit of red, green and blue, so that halving by a shift moves no bit into the
// neighbouring component.
constexpr std::uint16_t BLEND_MASK_565 = 0xF7DE;

// Returns a reference, because callers also write the head through it.
CBarkGump*& ChainHead(CObj* object)
{
    return object != nullptr ? object->pBarks : CGumpManager::pNullBarks;
}

// The server object that holds `object` (a container or a wearer), or null.
CContainerObj* Holder(const CObj* object)
{
    if (object == nullptr || !object->IsDynamic())
        return nullptr;
    return static_cast<const CDynamicObj*>(object)->containedBy;
}

struct Point {
    int x;
    int y;
};

// The point over an object in the world: the middle of its picture, a little below its top (a
// mobile's picture raised by its band), in view coordinates.
Point ObjectAnchor(const CObj* object)
{
    int top = object->rect.top + CBarkGump::ANCHOR_DROP;
    if (object->IsMobile())
        top += static_cast<const CMobile*>(object)->rectRaise;
    // An object from 300 to 340 with theScreenX at 100 gives x = 640 / 2 - 100 = 220.
    return {(object->rect.left + object->rect.right) / 2 - theScreenX, top - theScreenY};
}

// The world-view window, whose last press point is where the player clicked; null for none.
CGump* WorldViewWindow()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsMapGump())
            return window;
    return nullptr;
}

// Half of each component of both pixels, for 565 pixels; a blended pixel is never 0.
void HalfBlend565(std::uint16_t* dst, const std::uint16_t* src, int count)
{
    // A source pixel of 0 is transparent and leaves the target alone. White 0xFFFF under red
    // 0xF800 gives 0x7BEF + 0x7800 = 0xF3EF.
    for (int i = 0; i < count; ++i)
        if (src[i] != 0)
            dst[i] = static_cast<std::uint16_t>((((dst[i] & BLEND_MASK_565) >> 1) + ((src[i] & BLEND_MASK_565) >> 1)) |
                                                1);
}

int Journal(const char* text, int hue)
{
    return barkJournalHook != nullptr ? barkJournalHook(text, hue) : JOURNAL_PLAIN;
}

}  // namespace

CBarkGump* CBarkGump::Create(CObj* object, const char* theText, int theHue, int theFont, CGump* owner,
                             int theNonDisposable)
{
    const char* const shown = theText != nullptr ? theText : "";
    // The journal is told first, so it gets the text even when no window is made for it.
    const int journalKind = Journal(shown, theHue);
    // An item in a closed container has nowhere to show its text.
    if (Holder(object) != nullptr && CGumpManager::GetGumpForObj(static_cast<CDynamicObj*>(object)) == nullptr)
        return nullptr;
    auto* text = EK_NEW CBarkGump(object, shown, theHue, theFont, owner, theNonDisposable);
    text->Settle(journalKind);
    return text;
}

// Only stores the values; the size stays 0 and the chain untouched until Settle. A text must be
// settled before it is deleted, as the destructor takes one without pPrevBark for the head and
// overwrites the head with its pNextBark.
CBarkGump::CBarkGump(CObj* object, const char* theText, int theHue, int theFont, CGump* owner, int theNonDisposable)
    : CGump(0, 0, nullptr, nullptr, 1, 0, 0),
      nonDisposable(theNonDisposable),
      pOwner(owner),
      pBarkObj(object),
      text(theText),
      hue(static_cast<std::uint16_t>(theHue)),
      font(static_cast<std::uint16_t>(theFont))
{
    name = NAME;
}

CBarkGump::~CBarkGump()
{
    if (frames != nullptr && reinterpret_cast<std::uintptr_t>(frames[0].pBMP) == MemoryManager::FREED_PATTERN_PTR) {
        EKReport::warning("CBarkGump::~CBarkGump(): frame[0].pBMP == 0xdddddddd ... code would have crashed. setting "
                          "to zero.\n");
        frames[0].pBMP = nullptr;
    }
    // At the end of the program the objects of the chains may be gone already.
    if (programShutdown != 0)
        return;
    // Without a newer neighbour this text is the head, so the next older one becomes the head.
    if (pPrevBark != nullptr)
        pPrevBark->pNextBark = pNextBark;
    else
        ChainHead(pBarkObj) = pNextBark;
    if (pNextBark != nullptr)
        pNextBark->pPrevBark = pPrevBark;
    // Texts without an object are not laid out again: newest is null for them.
    CBarkGump* const newest = pBarkObj != nullptr ? pBarkObj->pBarks : nullptr;
    if (newest == nullptr || Cheesola != 0 || GumpTearingDown())
        return;
    // The survivors first follow the object to where it is now; the pile is then checked against
    // the limits from those positions.
    for (CBarkGump* remaining = newest; remaining != nullptr; remaining = remaining->pNextBark)
        remaining->ReAnchor();
    newest->ReshiftBarkList();
}

CBarkGump::Size CBarkGump::Measure(int wrap) const
{
    // An empty text is measured as one space; DoRedraw later draws nothing for it.
    const char* measured = text.getLength() > 0 ? text.chars() : " ";
    Size size;
    int baseline = 0;
    FontManager::CalcInfoWrap(font, measured, wrap, &size.width, &size.height, &baseline, 0);
    return size;
}

void CBarkGump::Settle(int journalKind)
{
    CBarkGump*& head = ChainHead(pBarkObj);
    pNextBark = head;
    if (head != nullptr)
        head->pPrevBark = this;
    head = this;
    // Set before measuring and kept, because DoRedraw has to break the lines at the width the
    // window was sized for.
    wrapWidth = pBarkObj != nullptr ? OBJECT_WRAP_WIDTH : SYSTEM_WRAP_WIDTH;
    const Size size = Measure(wrapWidth);
    width = size.width;
    height = size.height;
    rowStride = width;
    PlaceAtAnchor(journalKind);
    // The anchor is the middle of the text's bottom edge: at anchor (220, 150) a 60 x 20 text gets
    // x 190 and y 130. A system text keeps x 0.
    if (pBarkObj != nullptr)
        x -= width / 2;
    unclampedX = x;
    y -= height;
    unclampedY = y;
    ClampToLimits();
    // Needs the measured width and height, and must precede Repaint, which draws into the frame.
    AllocateFrameBitmaps(FRAME_TAG);
    Repaint(hue);
    // The older texts make room by this text's height before the whole pile is checked against the
    // limits.
    StackOlderTexts();
    ReshiftBarkList();
    creationTime = GetTickCount();
    // A negative modifier counts as 0.
    lifetime = LIFETIME_UNIT_MS * static_cast<std::uint32_t>(std::max(barkTimeModifier, 0));
    // Scaled by the lines' worth of height, but never below one: a text in a font lower than a
    // line's worth would otherwise go at the next update without ever being seen.
    if (scaleBarkTimes)
        lifetime *= static_cast<std::uint32_t>(std::max(height / LIFETIME_LINE_HEIGHT, 1));
    PutInGump(nullptr);
}

void CBarkGump::PlaceAtAnchor(int journalKind)
{
    if (pBarkObj == nullptr) {
        x = 0;
        // This y is the bottom edge, since Settle still subtracts the height; the lower of the two
        // heights keeps it on the screen.
        y = std::min(GraphicManager::getGameplayWindowPixelHeight(), screenHeight) - SYSTEM_TEXT_LIFT;
        anchorX = x;
        anchorY = y;
        return;
    }
    if (Holder(pBarkObj) != nullptr) {
        // Not null here: Create makes no text for a contained object without a window.
        CGump* window = CGumpManager::GetGumpForObj(static_cast<CDynamicObj*>(pBarkObj));
        const RECT shown = window->ScreenRect();
        anchorX = shown.left + window->pressX;
        anchorY = shown.top + window->pressY;
        x = anchorX;
        y = anchorY;
        return;
    }
    const Point anchor = ObjectAnchor(pBarkObj);
    anchorX = anchor.x;
    anchorY = anchor.y;
    x = anchor.x;
    y = anchor.y;
    const CGump* const view = WorldViewWindow();
    // The text goes where the player clicked, but anchorX and anchorY keep the object's own point,
    // so ReAnchor later adds only the object's movement.
    if (journalKind == JOURNAL_YOU_SEE && !pBarkObj->IsCorpse() && view != nullptr) {
        x = view->pressX;
        y = view->pressY;
    }
}

int CBarkGump::LimitX()
{
    // The last column, not the width: 640 gives 639.
    return (WantScreenOffset() ? GraphicManager::getGameplayWindowPixelWidth() : screenWidth) - 1;
}

int CBarkGump::LimitY()
{
    return (WantScreenOffset() ? GraphicManager::getGameplayWindowPixelHeight() : screenHeight) - 1;
}

void CBarkGump::ClampToLimits()
{
    // The inner max keeps the upper bound from falling below 0, which std::clamp does not allow.
    // With a limit of 639, a text 700 wide gets the range 0 to 0.
    x = std::clamp(unclampedX, 0, std::max(0, LimitX() - width));
    y = std::clamp(unclampedY, 0, std::max(0, LimitY() - height));
}

void CBarkGump::StackOlderTexts()
{
    for (CBarkGump* older = pNextBark; older != nullptr; older = older->pNextBark) {
        // May go below 0 and is kept so; ReshiftBarkList reads it to see that the pile has
        // outgrown the top.
        older->unclampedY -= height;
        older->y = std::max(0, older->unclampedY);
        const int limit = older->LimitY();
        // With a limit of 479, a text 20 high may start no lower than 460, so that its last row is
        // 479.
        if (older->y + older->height - 1 > limit)
            older->y = limit - (older->height - 1);
    }
}

void CBarkGump::Repaint(int drawHue)
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr)
        return;
    // The old pixels must go first, as a repaint may be in another hue.
    ClearBitmap(frame);
    DoRedraw(drawHue, {0, 0, BitmapWidth(frame), BitmapHeight(frame)});
}

void CBarkGump::DoRedraw(int drawHue, const RECT& area)
{
    std::uint16_t* frame = CurrentFrame();
    if (frame == nullptr || text.getLength() == 0)
        return;
    FontManager::DrawStringBufWrap(0, 0, font, drawHue, text.chars(), wrapWidth, BitmapPixels(frame),
                                   BitmapWidth(frame), &area, 0, 0);
}

void CBarkGump::ReshiftBarkList()
{
    CBarkGump* newest = this;
    while (newest->pPrevBark != nullptr)
        newest = newest->pPrevBark;
    CBarkGump* oldest = this;
    int total = 0;
    for (CBarkGump* text = newest; text != nullptr; text = text->pNextBark) {
        total += text->height;
        oldest = text;
    }
    const int limit = LimitY();
    // Drops the oldest texts until the pile fits, but never this one. With a limit of 479, three
    // texts of 200 make 600; one goes and 400 stays.
    while (total > limit && oldest != this) {
        CBarkGump* const newer = oldest->pPrevBark;
        total -= oldest->height;
        const std::int32_t previous = Cheesola;
        // Without this the destructor would lay out the chain in the middle of this loop. The old
        // value is put back, not 0, in case a caller had set it too.
        Cheesola = 1;
        delete oldest;
        Cheesola = previous;
        oldest = newer;
    }
    // The pile sticks out at the top, so it is laid downwards from row 0, oldest first: heights
    // 20, 30 and 20 get y 0, 20 and 50. The unclamped values stay as they were.
    if (oldest->unclampedY < 0) {
        int top = 0;
        for (CBarkGump* text = oldest; text != nullptr; text = text->pPrevBark) {
            text->y = top;
            top += text->height;
        }
    } else if (newest->unclampedY + newest->height > limit + 1) {
        // The pile sticks out at the bottom, so it is built upwards from the limit: at 479 a
        // newest text 20 high gets y 460, and an older one 30 high gets 430.
        newest->y = limit - (newest->height - 1);
        for (CBarkGump* text = newest->pNextBark; text != nullptr; text = text->pNextBark)
            text->y = text->pPrevBark->y - text->height;
    }
}

void CBarkGump::ReAnchor()
{
    // Texts without an object, of the player, or of a contained object stay where they were put.
    if (pBarkObj == nullptr || pBarkObj->IsPlayer() || Holder(pBarkObj) != nullptr)
        return;
    const Point anchor = ObjectAnchor(pBarkObj);
    // Adds the movement since the last anchor instead of setting a position, which keeps the
    // text's place in the pile: an object 12 further right moves its text by 12.
    unclampedX += anchor.x - anchorX;
    unclampedY += anchor.y - anchorY;
    ClampToLimits();
    anchorX = anchor.x;
    anchorY = anchor.y;
}

void CBarkGump::ForgetOwner(CGump* dying)
{
    if (pOwner == dying)
        pOwner = nullptr;
}

bool CBarkGump::WantScreenOffset()
{
    // Texts of contained objects were placed from a window's ScreenRect and so are in screen
    // coordinates; the others are relative to the world view. LimitX and LimitY choose their area
    // by this.
    return Holder(pBarkObj) == nullptr;
}

bool CBarkGump::HoldsHigherOverlap()
{
    const RECT mine = ScreenRect();
    for (CGump* above = pPrev; above != nullptr; above = above->pPrev)
        if (above->IsBarkGump() && above->active != 0 && RectsMeet(above->ScreenRect(), mine))
            return true;
    return false;
}

void CBarkGump::DrawGump(RECT* clip)
{
    if (active == 0)
        return;
    const std::uint16_t* frame = CurrentFrame();
    const RECT rect = ScreenRect();
    if (frame == nullptr || !RectsMeet(rect, *clip))
        return;
    PixelOp op = IsTransparent() ? tp_pixcpy : pixcpy;
    // A text partly covered by a higher one is blended, so that the upper text stands out.
    if (HoldsHigherOverlap())
        op = use565 ? HalfBlend565 : tp_pixcpy_tl2;
    // The smaller of window and bitmap size is copied, so no read goes past the frame.
    GumpScreen::CopyPixels(op, frame + BITMAP_HEADER_WORDS, BitmapWidth(frame), std::min(width, BitmapWidth(frame)),
                           std::min(height, BitmapHeight(frame)), clip, rect.left, rect.top);
}

bool CBarkGump::Clickable()
{
    return CGumpManager::ClickableBark(this) != 0;
}

void CBarkGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
    // Raised without taking the keyboard from the window that holds it.
    if (CGumpManager::contains != this)
        MoveToTop(1);
    // The flag limits the repaint to the first move over the text.
    if (Clickable() && hovered == 0) {
        hovered = 1;
        Repaint(HOVER_HUE);
    }
}

void CBarkGump::HandleMouseMoveAway()
{
    CGump::HandleMouseMoveAway();
    if (hovered != 0) {
        hovered = 0;
        Repaint(hue);
    }
}

void CBarkGump::HandleLButtonDown(int px, int py)
{
    buttonHeld = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
}

void CBarkGump::MouseUpdate()
{
    if (clicks.SingleClickDue(buttonHeld != 0))
        HandleSingleClick();
}

void CBarkGump::HandleLButtonUp(int, int)
{
    buttonHeld = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK) {
        // The double click may delete this window, so the watch is asked before a member is used
        // again.
        const GumpWatch self(this);
        HandleDoubleClick();
        if (!self.Alive())
            return;
    }
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CBarkGump::HandleRButtonUp(int, int)
{
    // The capture is given up before the delete; otherwise MouseManager would keep a pointer to a
    // window that is gone.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
    delete this;
}

// A waiting target cursor takes the text's object; a mobile the player may not freely hurt or
// help is asked about first when the notoriety query is on.
void CBarkGump::HandleSingleClick()
{
    if (!Clickable() || windowHooks.targeting == nullptr || !windowHooks.targeting() || CApp::usingKey != 0)
        return;
    if (pBarkObj->IsMobile()) {
        const auto* mobile = static_cast<const CMobile*>(pBarkObj);
        const int kind = windowHooks.targetKind != nullptr ? windowHooks.targetKind() : 0;
        // For a target kind that is neither harmful nor beneficial nothing is asked, and the
        // object is chosen at once.
        const bool ask = bNotorietyQuery && ((kind == TARGET_HARMFUL && !mobile->CanFreelyHurt()) ||
                                             (kind == TARGET_BENEFICIAL && !mobile->CanFreelyHelp()));
        if (ask) {
            if (windowHooks.closeTarget != nullptr)
                windowHooks.closeTarget();
            CApp::SetCursor(0);
            if (windowHooks.queryTarget != nullptr)
                windowHooks.queryTarget(mobile->serial);
            return;
        }
    }
    if (windowHooks.chooseTarget != nullptr)
        windowHooks.chooseTarget(pBarkObj);
}

void CBarkGump::HandleDoubleClick()
{
    if (Clickable() && windowHooks.worldDoubleClick != nullptr)
        windowHooks.worldDoubleClick(pBarkObj);
}

void ShowSystemMessage(int hue, int font, const char* text)
{
    CBarkGump::Create(nullptr, text, hue, font, nullptr, 0);
}
