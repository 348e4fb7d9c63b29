#include "ingame/textgump.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/resizegump.h"
#include "gui/thumbgump.h"
#include "ingame/textmanager.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "gui/unicodebarkgump.h"
#include "render/unicodefont.h"

namespace {

constexpr int FRAMES = 2;
constexpr int MIDDLE_PIECES = 2;
constexpr int ART_MINIMIZE = 2093;
constexpr int ART_RESIZE = 2094;
constexpr int ART_RESIZE_HOVER = 2095;
constexpr int ART_LOCK = 2092;
constexpr int ART_UP = 2084;
constexpr int ART_DOWN = 2085;
constexpr int ART_HEADING = 2090;
constexpr int ART_RULE = 2091;
constexpr int ART_THUMB = 31;
constexpr int TEXT_LEFT = 38;
constexpr int TEXT_TOP = 68;
constexpr int TEXT_RIGHT_GAP = 49;
constexpr int TEXT_BOTTOM_GAP = 78;
constexpr int TEXT_ROOM_SLACK = 4;
constexpr int TRACK_LEFT_GAP = 48;
constexpr int TRACK_RIGHT_GAP = 25;
constexpr int TRACK_CLICK_LIFT = 8;
constexpr int DRAG_THRESHOLD = 5;

int ArtHeight(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return h;
}

int ArtWidth(int art)
{
    int w = 0, h = 0;
    GetGumpDimensions(art, &w, &h);
    return w;
}

int RoundUpTo8(int value)
{
    return (value + 7) & ~7;
}

}  // namespace

CTextGump* AsJournal(CGump* window)
{
    return window != nullptr && window->IsTextGump() && std::strcmp(window->name, CTextGump::NAME) == 0
               ? static_cast<CTextGump*>(window)
               : nullptr;
}

CTextGump::CTextGump(int theX, int theY)
    : CGump(theX, theY, nullptr, nullptr, FRAMES, RoundUpTo8(ArtWidth(FRAME_ART)), START_HEIGHT)
{
    name = NAME;
    gumpArt = FRAME_ART;
    GetGumpDimensions(MINIMIZED_ART, &minWidth, &minHeight);
    AllocateFrames();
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

void CTextGump::AllocateFrames()
{
    for (int i = 0; i < numFrames; ++i)
        if (frames[i].pBMP != nullptr) {
            ReleaseBitmapBuffer(frames[i].pBMP, FRAME_TAG);
            frames[i].pBMP = nullptr;
        }
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    if (minWidth > 0 && minHeight > 0) {
        frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
        CopyGumpToBuf(tp_pixcpy, MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
    }
}

void CTextGump::ComputeTextRect()
{
    textRect.left = TEXT_LEFT;
    textRect.top = TEXT_TOP;
    textRect.right = width - TEXT_RIGHT_GAP - (width % 2);
    textRect.bottom = height - TEXT_BOTTOM_GAP;
}

void CTextGump::MakeChildren()
{
    const int resizeHeight = ArtHeight(ART_RESIZE);
    thumb = EK_NEW CThumbGump(256, 72, 1, height - resizeHeight - 56, this, ART_THUMB);
    thumb->PutInGump(this);
    (EK_NEW CButtonGump(137, 0, this, CButtonGump::PUSH, 0, &CGump::MinimizeParentGump, ART_MINIMIZE, ART_MINIMIZE,
                        1))
        ->PutInGump(this);
    auto* resize = EK_NEW CButtonGump(137, height - resizeHeight - 3, this, CButtonGump::PUSH, 0,
                                      &CGump::ResizeJournal, ART_RESIZE, ART_RESIZE, 0);
    resize->hoverArt = ART_RESIZE_HOVER;
    resize->PutInGump(this);
    lockButton = EK_NEW CButtonGump(233, height - resizeHeight - 52, this, CButtonGump::TOGGLE, 0,
                                    &CGump::ToggleScroll, 0, ART_LOCK, 0);
    lockButton->PutInGump(this);
    (EK_NEW CButtonGump(249, 56, this, CButtonGump::REPEAT, 0, &CGump::ScrollTextUp, ART_UP, ART_UP, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(249, height - resizeHeight - 52, this, CButtonGump::REPEAT, 0, &CGump::ScrollTextDown,
                        ART_DOWN, ART_DOWN, 0))
        ->PutInGump(this);
}

bool CTextGump::ScrollLocked() const
{
    return lockButton != nullptr && lockButton->curFrame == 1;
}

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
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    std::fill(pixels, pixels + rowStride * height, std::uint16_t{0});
    const int minimizeHeight = ArtHeight(ART_MINIMIZE);
    const int resizeHeight = ArtHeight(ART_RESIZE);
    DrawVertResized(FRAME_ART, MIDDLE_PIECES, frame, minimizeHeight - 1, resizeHeight);
    CopyGumpToBuf(tp_pixcpy_tl, ART_HEADING, 111, minimizeHeight + 10, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy_tl, ART_RULE, 30, minimizeHeight + 34, pixels, rowStride, height);
    CopyGumpToBuf(tp_pixcpy_tl, ART_RULE, 31, height - resizeHeight - 48, pixels, rowStride, height);
    const int wrapWidth = textRect.right - textRect.left + 1;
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

void CTextGump::DrawGump(RECT* clip)
{
    curFrame = minimized != 0 ? 1 : 0;
    if (minimized == 0) {
        CGump::DrawGump(clip);
        return;
    }
    // Minimized: the small picture alone, without the children.
    CGump* const children = pChild;
    pChild = nullptr;
    const int fullWidth = width, fullHeight = height, fullStride = rowStride;
    width = rowStride = minWidth;
    height = minHeight;
    CGump::DrawGump(clip);
    width = fullWidth;
    height = fullHeight;
    rowStride = fullStride;
    pChild = children;
}

bool CTextGump::InThisGump(int px, int py)
{
    if (minimized != 0)
        return frames[1].pBMP != nullptr && px >= 0 && py >= 0 && px < minWidth && py < minHeight &&
               BitmapPixels(frames[1].pBMP)[py * minWidth + px] != 0;
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->InThisGump(px - child->x, py - child->y))
            return true;
    return InFrame(px, py);
}

void CTextGump::FollowNewLine()
{
    if (!ScrollLocked())
        PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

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

void CTextGump::LockSwitched()
{
    if (ScrollLocked())
        return;
    PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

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
    if (px < width - TRACK_LEFT_GAP || px > width - TRACK_RIGHT_GAP || py < textRect.top || py > textRect.bottom ||
        topLine == nullptr || thumb == nullptr)
        return;
    lockButton->curFrame = 1;
    const int target = std::max(py - TRACK_CLICK_LIFT, thumb->travelMinY);
    const bool upwards = thumb->y > target;
    if (upwards)
        StepTowardsOldest(TRACK_STEP_LINES);
    else
        StepTowardsNewest(TRACK_STEP_LINES);
    PlaceThumb();
    const bool passed = upwards ? thumb->y <= target : thumb->y >= target;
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
        topOffset = std::max(topOffset, 0);
    }
    RedrawFrame();
}

void CTextGump::MoveChildrenForSize(int oldWidth, int oldHeight)
{
    const int dx = width - oldWidth, dy = height - oldHeight;
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        if (child == thumb) {
            thumb->x += dx;
            thumb->travelMinX += dx;
            thumb->travelMaxX += dx;
            thumb->travelMaxY += dy;
            continue;
        }
        if (child == lockButton) {
            child->x += dx;
            child->y += dy;
            continue;
        }
        if (child->x > oldWidth / 2)
            child->x += dx;
        if (child->y > oldHeight / 2)
            child->y += dy;
    }
}

void CTextGump::HandleResize(int newWidth, int newHeight, int)
{
    const int oldWidth = width, oldHeight = height;
    width = rowStride = RoundUpTo8(newWidth);
    height = newHeight;
    MoveChildrenForSize(oldWidth, oldHeight);
    AllocateFrames();
    ComputeTextRect();
    if (!ScrollLocked())
        PositionAtEnd();
    PlaceThumb();
    RedrawFrame();
}

void CTextGump::OpenResizeHandle()
{
    CResizeGump::OpenHeightHandle(this, MIN_HEIGHT);
}

void CTextGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(0);
    pressX = px;
    pressY = py;
    pressed = 1;
    pressCounter = 1;
    if (clickState == 1) {
        clickState = 2;
    } else {
        clickState = 1;
        pressTime = GetTickCount();
    }
}

void CTextGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    if (clickState != 0 && (std::abs(px - pressX) >= DRAG_THRESHOLD || std::abs(py - pressY) >= DRAG_THRESHOLD)) {
        clickState = 0;
        dragging = 1;
    }
    MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
}

void CTextGump::MouseUpdate()
{
    if (pressed != 0 && ++pressCounter % 2 == 0)
        HandleSingleLeftClick(pressX, pressY);
    if (clickState == 1 && GetTickCount() - pressTime > GetDoubleClickTime())
        clickState = 0;
}

void CTextGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    dragging = 0;
    if (clickState == 2) {
        clickState = 0;
        HandleDoubleLeftClick();
    }
    MouseManager::SetCapture(nullptr);
}

void CTextGump::HandleDoubleLeftClick()
{
    MaximizeParentGump();
}

void CTextGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CTextGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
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

void CGump::ResizeJournal()
{
    if (CTextGump* journal = AsJournal(this))
        journal->OpenResizeHandle();
}
