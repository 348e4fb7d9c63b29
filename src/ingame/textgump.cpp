/*
 * Shows a scrolling view of the journal lines that TextManager keeps in a linked list; the window
 * only points into that list. The view's place is a pair: the line at the top, and how many pixels
 * of it are hidden above the text area. Scrolling, resizing and new lines change that pair, then
 * set the thumb from it and redraw, while dragging the thumb works the other way and derives the
 * pair from the thumb. The lock button decides whether new lines pull the view to the end, and
 * scrolling by hand turns the lock on.
 */
#include "ingame/textgump.h"

#include <algorithm>
#include <cstring>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/thumbgump.h"
#include "ingame/textmanager.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "gui/unicodebarkgump.h"
#include "render/unicodefont.h"

namespace {

constexpr int ART_LOCK = 2092;
constexpr int ART_UP = 2084;
constexpr int ART_DOWN = 2085;
constexpr int ART_HEADING = 2090;
constexpr int ART_RULE = 2091;
constexpr int TEXT_ROOM_SLACK = 4;
constexpr int TRACK_CLICK_LIFT = 8;

}  // namespace

// Accepts null. The name is checked as well as IsTextGump because that answer alone does not show
// that the window is this class.
CTextGump* AsJournal(CGump* window)
{
    return window != nullptr && window->IsTextGump() && std::strcmp(window->name, CTextGump::NAME) == 0
               ? static_cast<CTextGump*>(window)
               : nullptr;
}

// The order matters: the text rectangle gives the wrap width for every measurement, and the
// children must exist before PlaceThumb, which does nothing without a thumb.
CTextGump::CTextGump(int theX, int theY)
    : CScrollFrameGump(theX, theY, RoundUpTo8(GumpArtSize(FRAME_ART).width), START_HEIGHT, MINIMIZED_ART)
{
    name = NAME;
    AllocateFrames(FRAME_TAG);
    ComputeTextRect();
    topLine = TextManager::textbuf;
    MakeChildren();
    PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

CTextGump::~CTextGump()
{
    EKReport::rawMessage("CTextGump::~CTextGump()\n");
}

void CTextGump::MakeChildren()
{
    MakeFrameChildren();
    const int resizeHeight = ResizeArtHeight();
    lockButton = EK_NEW CButtonGump(233, height - resizeHeight - 52, this, CButtonGump::TOGGLE, 0,
                                    &CGump::ToggleScroll, 0, ART_LOCK, 0);
    lockButton->PutInGump(this);
    (EK_NEW CButtonGump(249, 56, this, CButtonGump::REPEAT, 0, &CGump::ScrollTextUp, ART_UP, ART_UP, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(249, height - resizeHeight - 52, this, CButtonGump::REPEAT, 0, &CGump::ScrollTextDown,
                        ART_DOWN, ART_DOWN, 0))
        ->PutInGump(this);
}

// Frame 1 of the toggle is the locked state. Without a button the view counts as unlocked.
bool CTextGump::ScrollLocked() const
{
    return lockButton != nullptr && lockButton->curFrame == 1;
}

// Must use the same width, font and indent as RedrawFrame, or the scroll position would no longer
// match what is drawn. The edges of textRect are both inside it, hence the + 1. A null line has
// height 0.
int CTextGump::WrappedHeight(const JOURNAL_LINE* line) const
{
    if (line == nullptr)
        return 0;
    const int wrapWidth = textRect.right - textRect.left + 1;
    int w = 0, h = 0, baseline = 0;
    if (line->unicode != 0)
        UnicodeCalcInfoWrap(line->wideText, wrapWidth, &w, &h, &baseline);
    else
        FontManager::CalcInfoWrap(TextManager::JOURNAL_FONT, line->text, wrapWidth, &w, &h, &baseline, WRAP_INDENT);
    return h;
}

void CTextGump::PositionAtEnd()
{
    topLine = TextManager::textbufend;
    if (topLine == nullptr) {
        topOffset = 0;
        return;
    }
    // Inside this walk topOffset holds the line's height less one, so topOffset + 1 below is the
    // full height.
    topOffset = WrappedHeight(topLine) - 1;
    int room = textRect.bottom - textRect.top - TEXT_ROOM_SLACK;
    while (room >= topOffset + 1) {
        if (topLine->previous == nullptr) {
            topOffset = 0;
            return;
        }
        room -= topOffset + 1;
        topLine = topLine->previous;
        topOffset = WrappedHeight(topLine) - 1;
    }
    topOffset = room < topOffset ? topOffset - room : 0;
}

// Adds up the heights above topLine and of the whole journal; the hidden part of topLine is passed
// separately. Every line is measured again at each call, so the cost grows with the journal.
void CTextGump::PlaceThumb()
{
    if (thumb == nullptr)
        return;
    int before = 0, all = 0;
    bool reached = false;
    for (const JOURNAL_LINE* line = TextManager::textbuf; line != nullptr; line = line->next) {
        if (line == topLine)
            reached = true;
        const int h = WrappedHeight(line);
        if (!reached)
            before += h;
        all += h;
    }
    thumb->RepositionFromTextGump(before, topOffset, all);
}

void CTextGump::RedrawFrame()
{
    if (frames[0].pBMP == nullptr)
        return;
    DrawFrame();
    std::uint16_t* const pixels = BitmapPixels(frames[0].pBMP);
    const int minimizeHeight = MinimizeArtHeight();
    const int resizeHeight = ResizeArtHeight();
    CopyGumpToBuf(tp_pixcpy_tl, ART_HEADING, 111, minimizeHeight + 10, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy_tl, ART_RULE, 30, minimizeHeight + 34, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy_tl, ART_RULE, 31, height - resizeHeight - 48, pixels, rowStride, height);
    const int wrapWidth = textRect.right - textRect.left + 1;
    // Drawing starts above the text area by the hidden part of the top line, and textRect is
    // passed along as the clip for it. The loop ends at the first line that would start below the
    // area.
    int lineY = textRect.top - topOffset;
    for (const JOURNAL_LINE* line = topLine; line != nullptr && lineY <= textRect.bottom; line = line->next) {
        if (line->unicode != 0)
            UnicodeDrawTextWrap(pixels, wrapWidth, rowStride, line->wideText, textRect.left, lineY,
                                UnicodeTextColour(line->hue), &textRect);
        else
            FontManager::DrawStringBufWrap(textRect.left, lineY, TextManager::JOURNAL_FONT, line->hue, line->text,
                                           wrapWidth, pixels, rowStride, &textRect, WRAP_INDENT, 0);
        lineY += WrappedHeight(line);
    }
}

bool CTextGump::InThisGump(int px, int py)
{
    // Minimized, the window is hit only where its picture has a nonzero pixel; rows of that bitmap
    // are minWidth apart.
    if (minimized != 0)
        return frames[1].pBMP != nullptr && px >= 0 && py >= 0 && px < minWidth && py < minHeight &&
               BitmapPixels(frames[1].pBMP)[py * minWidth + px] != 0;
    // Children are asked first, in their own coordinates, so a child counts even where the frame
    // itself is not hit.
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->InThisGump(px - child->x, py - child->y))
            return true;
    return InFrame(px, py);
}

// With the lock on, the text stays where it is, but the thumb still has to move because the total
// height has grown.
void CTextGump::FollowNewLine()
{
    if (!ScrollLocked())
        PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

// Has to be called while the oldest line can still be read, before it leaves the list. Otherwise
// topLine would keep pointing at a line that is gone.
void CTextGump::LineEvicted(const JOURNAL_LINE* oldest)
{
    if (topLine == oldest)
        topLine = oldest->next;
}

void CTextGump::ScrollUp()
{
    if (lockButton != nullptr)
        lockButton->curFrame = 1;
    topOffset -= SCROLL_STEP;
    if (topOffset < 0) {
        if (topLine != nullptr && topLine->previous != nullptr) {
            topLine = topLine->previous;
            topOffset += WrappedHeight(topLine);
        } else {
            topOffset = 0;
        }
    }
    PlaceThumb();
    RedrawFrame();
}

void CTextGump::ScrollDown()
{
    if (lockButton != nullptr)
        lockButton->curFrame = 1;
    if (topLine != nullptr) {
        topOffset += SCROLL_STEP;
        const int h = WrappedHeight(topLine);
        if (topOffset >= h) {
            if (topLine->next != nullptr) {
                topLine = topLine->next;
                topOffset -= h;
            } else {
                topOffset = h - 1;
            }
        }
    }
    PlaceThumb();
    RedrawFrame();
}

// Turning the lock on leaves the view alone; turning it off jumps to the newest line, where an
// unlocked view belongs.
void CTextGump::LockSwitched()
{
    if (ScrollLocked())
        return;
    PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

// Stops early at the oldest line and shows it from its top.
void CTextGump::StepTowardsOldest(int lines)
{
    for (int i = 0; i < lines && topLine != nullptr; ++i) {
        if (topLine->previous == nullptr) {
            topOffset = 0;
            return;
        }
        topLine = topLine->previous;
    }
}

// Stops early at the newest line with only its last pixel row left, the same end position as in
// ScrollDown.
void CTextGump::StepTowardsNewest(int lines)
{
    for (int i = 0; i < lines && topLine != nullptr; ++i) {
        if (topLine->next == nullptr) {
            topOffset = WrappedHeight(topLine) - 1;
            return;
        }
        topLine = topLine->next;
    }
}

void CTextGump::HandleSingleLeftClick(int px, int py)
{
    if (!OnScrollTrack(px, py) || topLine == nullptr || thumb == nullptr)
        return;
    lockButton->curFrame = 1;
    const int target = std::max(py - TRACK_CLICK_LIFT, thumb->travelMinY);
    // The direction is fixed before the step, because PlaceThumb moves the thumb and the test for
    // passing the target depends on it.
    const bool upwards = thumb->y > target;
    if (upwards)
        StepTowardsOldest(TRACK_STEP_LINES);
    else
        StepTowardsNewest(TRACK_STEP_LINES);
    PlaceThumb();
    const bool passed = upwards ? thumb->y <= target : thumb->y >= target;
    // A step may carry the thumb past the click. With the thumb at 60, a target of 100 and a step
    // that lands at 110, the thumb is put at 100 and the text is set from there; HandleThumbMove
    // also redraws.
    if (passed) {
        thumb->y = target;
        HandleThumbMove(thumb->y - thumb->travelMinY, thumb->travelMaxY - thumb->travelMinY, thumb);
        return;
    }
    RedrawFrame();
}

void CTextGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    if (lockButton != nullptr)
        lockButton->curFrame = 1;
    // The first two positions count as the very start. An empty journal also ends here, so the
    // branches below can rely on having a line.
    if (pos < 2 || TextManager::textbuf == nullptr) {
        topLine = TextManager::textbuf;
        topOffset = 0;
    } else if (pos >= range) {
        topLine = TextManager::textbufend;
        topOffset = WrappedHeight(topLine) - 1;
    } else {
        std::int64_t all = 0;
        for (const JOURNAL_LINE* line = TextManager::textbuf; line != nullptr; line = line->next)
            all += WrappedHeight(line);
        std::int64_t remaining = range > 0 ? pos * all / range : 0;
        topLine = TextManager::textbuf;
        while (topLine->next != nullptr && remaining >= WrappedHeight(topLine)) {
            remaining -= WrappedHeight(topLine);
            topLine = topLine->next;
        }
        topOffset = static_cast<std::int32_t>(std::min<std::int64_t>(remaining, WrappedHeight(topLine) - 1));
        // A line of height 0 would give -1 above.
        topOffset = std::max(topOffset, 0);
    }
    // PlaceThumb is not called here, so the thumb stays where the user dragged it.
    RedrawFrame();
}

void CTextGump::HandleResize(int newWidth, int newHeight, int)
{
    // The old size is kept because MoveChildrenForSize needs it after width and height have
    // changed.
    const int oldWidth = width, oldHeight = height;
    width = rowStride = RoundUpTo8(newWidth);
    height = newHeight;
    MoveChildrenForSize(oldWidth, oldHeight);
    AllocateFrames(FRAME_TAG);
    // A new width changes how lines wrap, so the rectangle must be current before any height is
    // measured. A locked view keeps its top line, an unlocked one returns to the end.
    ComputeTextRect();
    if (!ScrollLocked())
        PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

void CGump::ScrollTextUp()
{
    if (CTextGump* journal = AsJournal(this))
        journal->ScrollUp();
}

void CGump::ScrollTextDown()
{
    if (CTextGump* journal = AsJournal(this))
        journal->ScrollDown();
}

void CGump::ToggleScroll()
{
    if (CTextGump* journal = AsJournal(this))
        journal->LockSwitched();
}
