/*
 * Joins two repeat buttons and a thumb into a scroll bar that reports to its parent chat control
 * and keeps no scroll position itself. Presses that reach the bar are handed to one of the arrows,
 * which then gets the ticks and the release too. SetDimensions must run before the bar has its
 * real track and thumb travel.
 */
#include "gui/chatscrollbar.h"

#include <algorithm>

#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "render/gumpart.h"

namespace {

constexpr int VALUE_UP = 0;
constexpr int VALUE_DOWN = 1;

CButtonGump* AddArrow(ChatScrollBar* bar, int up, int down, int value)
{
    auto* arrow = EK_NEW CButtonGump(ChatScrollBar::CHILD_X, 0, bar, CButtonGump::REPEAT, 0, &CGump::GenericButtonFunc,
                                     up, down, 0);
    arrow->PutInGump(bar);
    arrow->value = value;
    arrow->copyValue = 1;
    return arrow;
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

ChatScrollBar::ChatScrollBar(ChatControl* owner)
{
    upButton = AddArrow(this, UP_ART, UP_PRESSED_ART, VALUE_UP);
    downButton = AddArrow(this, DOWN_ART, DOWN_PRESSED_ART, VALUE_DOWN);
    // A provisional thumb with no more room than its own art; SetDimensions replaces it.
    NewThumb(0, ArtHeight(THUMB_ART));
    PutInGump(owner);
}

void ChatScrollBar::NewThumb(int top, int end)
{
    thumb = EK_NEW CThumbGump(CHILD_X, top, 1, end, this, THUMB_ART);
    thumb->PutInGump(this);
}

void ChatScrollBar::SetDimensions(int newX, int newY, int length)
{
    x = newX;
    y = newY;
    SetSize(ArtWidth(TRACK_ART), length, FRAME_TAG);
    DrawVertLine(CurrentFrame(), TRACK_ART, 0, 0, length);
    downButton->y = length - downButton->height;
    // The travel is given only at construction, so a new length needs a new thumb. It starts at
    // the top, so the position must be set again afterwards. With length 200 and arrows 20 high it
    // runs from 20 to 180.
    delete thumb;
    NewThumb(upButton->height, length - downButton->height);
}

// A box whose lines fit reports its (negative) range as its place; the thumb then stays at the
// top of its travel instead of leaving the bar.
void ChatScrollBar::SetScrollbarPos(int pos, int total)
{
    thumb->Reposition(std::max(pos, 0), total != 0 ? total : 1);
}

void ChatScrollBar::HandleLButtonDown(int px, int py)
{
    // With the thumb at y 40, a press at 30 acts as the up arrow and one at 40 or below it as the
    // down arrow.
    CButtonGump* const arrow = thumb->y > py ? upButton : downButton;
    pressedButton = arrow;
    pressed = true;
    ToGumpOf(arrow, px, py);
    arrow->HandleLButtonDown(px, py);
}

void ChatScrollBar::HandleLButtonUp(int px, int py)
{
    pressed = false;
    MouseManager::SetCapture(nullptr);
    if (pressedButton == nullptr)
        return;
    ToGumpOf(pressedButton, px, py);
    pressedButton->HandleLButtonUp(px, py);
}

void ChatScrollBar::MouseUpdate()
{
    // `pressedButton` outlives the release, so `pressed` decides whether ticks still reach the
    // arrow.
    if (pressed && pressedButton != nullptr)
        pressedButton->MouseUpdate();
}

void ChatScrollBar::HandleButtonPress(int value)
{
    if (ChatControl* owner = ParentControl())
        owner->HandleScrollButton(value, this);
}

void ChatScrollBar::HandleThumbMove(int pos, int total, CThumbGump*)
{
    if (ChatControl* owner = ParentControl())
        owner->HandleScrollBarMove(pos, total, this);
}
