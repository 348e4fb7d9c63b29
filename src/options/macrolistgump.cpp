/*
 * Nothing but the child chain records which rows exist: Rows() collects them afresh, ordered by y,
 * whenever a method needs them. The scroll position is not stored either; it lies in the rows' own
 * y values, which scrolling shifts together, while each row's active flag is set by whether it is
 * in view. Scrolling and appending switch the arrow buttons on and off. An edit in a row arrives
 * at HandleUpdate, which may append the next empty row before telling the owner. Dragging the list
 * with the left button moves the owner.
 */
#include "options/macrolistgump.h"

#include <algorithm>

#include "app/app.h"
#include "gui/buttongump.h"
#include "gui/mousemanager.h"
#include "options/macrocmdgump.h"
#include "render/bitmapbuffer.h"

namespace {

constexpr int UP_ART = 2435;
constexpr int UP_HOVER_ART = 2436;
constexpr int DOWN_ART = 2437;
constexpr int DOWN_HOVER_ART = 2438;
constexpr int BUTTON_RIGHT_GAP = 8;
constexpr int UP_BUTTON_Y = 4;
constexpr int DOWN_BUTTON_BOTTOM_GAP = 14;
constexpr int DRAG_DISTANCE = 5;
// A new row is shown when it lies below this line and wholly inside the list.
constexpr int SHOWN_BELOW_Y = 7;

CButtonGump* ScrollButton(CGump* list, int x, int y, CButtonGump::Action action, int art, int hoverArt)
{
    auto* button = new (__FILE__, __LINE__) CButtonGump(x, y, list, CButtonGump::REPEAT, 0, action, art, art, 0);
    button->hoverArt = hoverArt;
    button->PutInGump(list);
    return button;
}

// Expects the order Rows() gives, so that the last element is the lowest row.
CMacroCmdGump* Lowest(const std::vector<CMacroCmdGump*>& rows)
{
    return rows.empty() ? nullptr : rows.back();
}

}  // namespace

CMacroListGump::CMacroListGump(int theX, int theY, int theWidth, int theHeight, int art, int theLimit)
    : CGump(theX, theY, nullptr, nullptr, 1, theWidth, theHeight), limit(theLimit)
{
    name = NAME;
    gumpArt = art;
    AllocateFrameBitmaps(FRAME_TAG);
    upButton = ScrollButton(this, width - BUTTON_RIGHT_GAP, UP_BUTTON_Y, &CGump::ScrollMacroListUp, UP_ART,
                            UP_HOVER_ART);
    // A new list stands at its top, with nothing to scroll up to.
    upButton->active = 0;
    downButton = ScrollButton(this, width - BUTTON_RIGHT_GAP, height - DOWN_BUTTON_BOTTOM_GAP,
                              &CGump::ScrollMacroListDown, DOWN_ART, DOWN_HOVER_ART);
}

std::vector<CMacroCmdGump*> CMacroListGump::Rows()
{
    std::vector<CMacroCmdGump*> rows;
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->IsMacroCmdGump())
            rows.push_back(static_cast<CMacroCmdGump*>(child));
    // Child order need not be screen order; rows with equal y stay in child order.
    std::stable_sort(rows.begin(), rows.end(), [](const CGump* a, const CGump* b) { return a->y < b->y; });
    return rows;
}

bool CMacroListGump::RowShown(int rowY) const
{
    // With a height of 100, a row at 66 ends at 92 and is shown, while one at 92 would end at 118
    // and starts hidden.
    return rowY > SHOWN_BELOW_Y && rowY + ROW_STEP <= height;
}

CMacroCmdGump* CMacroListGump::AddCmd(int command, int argument, const char* text, int a, int firstY)
{
    const std::vector<CMacroCmdGump*> rows = Rows();
    // The lowest row's y already includes any scrolling, so a new row lands right under it: 14
    // gives 40. MAX_ROWS is not checked here; that is up to the caller.
    const int rowY = rows.empty() ? firstY : Lowest(rows)->y + ROW_STEP;
    auto* row = new (__FILE__, __LINE__)
        CMacroCmdGump(ROW_X, rowY, CMacroCmdGump::ROW_WIDTH, CMacroCmdGump::ROW_HEIGHT, command, argument, text, a, 0);
    row->active = RowShown(rowY) ? 1 : 0;
    row->PutInGump(this);
    return row;
}

CMacroCmdGump* CMacroListGump::AppendEmptyRow(const std::vector<CMacroCmdGump*>& rows)
{
    CMacroCmdGump* row = AddCmd(0, 0, nullptr, 0, FIRST_ROW_Y);
    // These are the rows from before the append, so if there were any, the list now has at least
    // two.
    if (!rows.empty())
        downButton->active = 1;
    return row;
}

void CMacroListGump::RemoveCmd(CMacroCmdGump* row)
{
    std::vector<CMacroCmdGump*> rows = Rows();
    if (std::find(rows.begin(), rows.end(), row) == rows.end())
        return;
    for (CMacroCmdGump* other : rows)
        if (other->y > row->y) {
            // A row starting above the bottom edge ends above it once moved up: with a height of
            // 100, the row at 92 goes to 66 and comes into view.
            if (other->y < height)
                other->active = 1;
            other->y -= ROW_STEP;
        }
    delete row;
    // The old vector still holds the deleted pointer, so the rows are collected again.
    rows = Rows();
    // Fewer than ten rows always end in an empty one.
    const bool hasEmpty = std::any_of(rows.begin(), rows.end(), [](CMacroCmdGump* r) { return r->Command() == 0; });
    if (static_cast<int>(rows.size()) < MAX_ROWS && !hasEmpty)
        AppendEmptyRow(rows);
}

void CMacroListGump::RemoveAll()
{
    // The loop runs over a separate vector, so deleting children does not disturb it. No empty row
    // is put back here.
    for (CMacroCmdGump* row : Rows())
        delete row;
    upButton->active = 0;
    downButton->active = 1;
}

void CMacroListGump::HandleUpdate(CGump* child)
{
    if (child != nullptr && child->IsMacroCmdGump()) {
        const std::vector<CMacroCmdGump*> rows = Rows();
        // Only a change in the lowest row calls for a new empty one.
        if (static_cast<int>(rows.size()) < MAX_ROWS && child == Lowest(rows))
            AppendEmptyRow(rows);
    }
    if (pParent != nullptr)
        pParent->HandleUpdate(this);
}

void CMacroListGump::ScrollDown()
{
    const std::vector<CMacroCmdGump*> rows = Rows();
    const auto below = std::count_if(rows.begin(), rows.end(), [](const CGump* r) { return r->y >= 1; });
    // The last row cannot be scrolled away. Rows at 14, 40 and 66 go to -12, 14 and 40, then to
    // -38, -12 and 14, where the down button goes off.
    if (below <= 1)
        return;
    for (CMacroCmdGump* row : rows) {
        row->y -= ROW_STEP;
        row->active = row->y >= 1 && row->y + ROW_STEP < height ? 1 : 0;
    }
    if (below == 2)
        downButton->active = 0;
    upButton->active = 1;
}

void CMacroListGump::ScrollUp()
{
    const std::vector<CMacroCmdGump*> rows = Rows();
    // Each row above the top is one step back: from -12, 14 and 40 a single step restores 14, 40
    // and 66 and switches the up button off.
    const auto above = std::count_if(rows.begin(), rows.end(), [](const CGump* r) { return r->y < 0; });
    if (above == 0)
        return;
    for (CMacroCmdGump* row : rows) {
        row->y += ROW_STEP;
        row->active = row->y >= 1 && row->y + ROW_STEP < height ? 1 : 0;
    }
    if (above == 1)
        upButton->active = 0;
    downButton->active = 1;
}

bool CMacroListGump::InThisGump(int px, int py)
{
    // The whole rectangle counts, including gaps between rows.
    return px >= 0 && py >= 0 && px < width && py < height;
}

void CMacroListGump::HandleLButtonDown(int px, int py)
{
    pressed = 1;
    pressX = px;
    pressY = py;
    if (pParent != nullptr)
        pParent->MoveToTop(0);
    clicks.Press();
}

void CMacroListGump::MouseUpdate()
{
    clicks.SingleClickDue(pressed != 0);
}

void CMacroListGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    const int dx = px - pressX, dy = py - pressY;
    clicks.MovedFar(dx, dy, DRAG_DISTANCE);
    if (clicks.dragging != 0 && pParent != nullptr)
        pParent->MoveGumpRelative(dx, dy, 1, nullptr, 1);
}

void CMacroListGump::HandleLButtonUp(int, int)
{
    pressed = 0;
    clicks.Released();
    // The capture is released only if this list still holds it.
    if (MouseManager::pCapture == this)
        MouseManager::SetCapture(nullptr);
}

void CMacroListGump::HandleRButtonUp(int, int)
{
    if (pParent != nullptr)
        pParent->HandleRButtonUp(0, 0);
}

void CMacroListGump::HandleMouseMove(int, int)
{
    CApp::SetCursor(0);
}

void CGump::ScrollMacroListUp()
{
    // The button action is a CGump method, so the cast relies on IsMacroGump being true for
    // CMacroListGump objects alone.
    if (IsMacroGump())
        static_cast<CMacroListGump*>(this)->ScrollUp();
}

void CGump::ScrollMacroListDown()
{
    if (IsMacroGump())
        static_cast<CMacroListGump*>(this)->ScrollDown();
}
