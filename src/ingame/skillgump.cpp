/*
 * Draws and runs the skill window: a scrolling list of named skill groups that open and close,
 * with the skills, their values and their use buttons beneath them. Rows() rebuilds the list from
 * the skill and group arrays whenever it is needed, and painting, hit testing, scrolling and the
 * thumb go by that list, so a row number holds only until the next change. Presses pass through a
 * click timer that sorts them into clicks, double clicks and drags; a dragged skill is shown in
 * its target group at once but stored there only on the drop. Code that changes the number of rows
 * has to bring the scroll position back into range, then repaint and place the thumb. Changes to
 * names and membership are written out through SaveSkillGroups.
 */
#include "ingame/skillgump.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "gui/thumbgump.h"
#include "ingame/textmanager.h"
#include "net/playercommands.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/graphicmanager.h"
#include "render/gumpart.h"
#include "world/skillgroups.h"

namespace {

// Marks a drag without a target. It needs a value of its own because a skill outside the groups
// gives NO_SKILL_GROUP as a real target.
constexpr int NO_TARGET = -2;
// The pixels that must be free below a row's top for it to count as visible; the distance from row
// to row is ROW_HEIGHT.
constexpr int ROW_DRAWN_HEIGHT = 15;
constexpr int INNER_MARGIN = 2;
constexpr int GROUP_NAME_X = 16, GROUP_LINE_GAP = 18, GROUP_LINE_END = 10, GROUP_LINE_Y = 4;
constexpr int HIGHLIGHT_X = 14;
constexpr int SKILL_NAME_X = 20, SKILL_NAME_RIGHT_GAP = 90, SKILL_VALUE_RIGHT_GAP = 54;
constexpr int ARROW_WIDTH = 20;
constexpr int GROUP_HIT_WIDTH = 50;
constexpr int SKILL_HIT_X = 22, SKILL_TOGGLE_WIDTH = 30;
constexpr int USE_X = 8;
constexpr int RENAME_X = 13, RENAME_LIFT = 8, RENAME_EXTRA_HEIGHT = 4;
constexpr int TEXT_BYTES = 120;
constexpr std::uint8_t USABLE_FLAG = 0x01;
constexpr std::uint8_t TOGGLE_FLAG = 0x02;
constexpr int ROUND_WIDTH = 8;

int ArtHeight(int art)
{
    return GumpArtSize(art).height;
}

int TextWidth(int font, const char* text)
{
    return FontManager::GetStringWidth(font, static_cast<int>(std::strlen(text)), text);
}

std::uint16_t HighlightColour()
{
    return GraphicManager::FromRGB(169, 152, 99);
}

// A filled rectangle of whole columns: DrawRect wants an even first and an odd last column.
void FillRow(std::uint16_t* bitmap, int left, int top, int right, int bottom)
{
    // Clearing the lowest bit moves the left edge outward to an even column and setting it moves
    // the right edge outward to an odd one: 15 to 40 becomes 14 to 41.
    left &= ~1;
    right |= 1;
    if (right > left)
        FontManager::DrawRect(left, top, right, bottom, HighlightColour(), bitmap);
}

// The rename field of a group: when the keyboard goes elsewhere the rename ends as with Enter.
class GroupNameField : public CInputControl {
public:
    using CInputControl::CInputControl;
    // The base class ends its own keyboard state first, because DeselectGroup deletes this field.
    // Nothing may touch the field after that call.
    void HandleKeyboardRelease() override
    {
        CInputControl::HandleKeyboardRelease();
        if (CSkillGump* window = AsSkillWindow(pParent))
            window->DeselectGroup();
    }
};

}  // namespace

CSkillGump* AsSkillWindow(CGump* window)
{
    // Both the kind and the name must match before the cast, so the button actions at the end can
    // call this on whatever window they run on and do nothing when it returns null.
    return window != nullptr && window->IsSkillGump() && std::strcmp(window->name, CSkillGump::NAME) == 0
               ? static_cast<CSkillGump*>(window)
               : nullptr;
}

CSkillGump::CSkillGump(int theX, int theY)
    : CGump(theX, theY, nullptr, nullptr, 2, GumpArtSize(FRAME_ART).width, DEFAULT_HEIGHT)
{
    name = NAME;
    gumpArt = FRAME_ART;
    // The skill and group data must be in place before the first painting, which ApplySavedPlace
    // sets off at the end of this constructor.
    SetupSkillData();
    const GumpSize small = GumpArtSize(MINIMIZED_ART);
    minWidth = small.width;
    minHeight = small.height;
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
    // The minimized picture is painted once, here; RedrawFrame and HandleResize work on frames[0]
    // only.
    CopyGumpToBuf(tp_pixcpy, MINIMIZED_ART, 0, 0, BitmapPixels(frames[1].pBMP), minWidth, minHeight);
    // The list's bottom comes from the window height, so textRect.bottom has to be computed again
    // whenever the height changes, as HandleResize does.
    textRect = {TEXT_LEFT, TEXT_TOP, TEXT_RIGHT, TextBottom()};
    const int resizeHeight = ArtHeight(RESIZE_ART);
    (EK_NEW CButtonGump(137, 0, this, CButtonGump::PUSH, 0, &CGump::MinimizeParentGump, MINIMIZE_ART, MINIMIZE_ART, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(249, 56, this, CButtonGump::REPEAT, 0, &CGump::ScrollSkillUp, UP_ART, UP_ART, 0))->PutInGump(this);
    (EK_NEW CButtonGump(180, height - 56, this, CButtonGump::PUSH, 0, &CGump::NewSkillGroup, NEW_GROUP_ART,
                        NEW_GROUP_ART, 0))
        ->PutInGump(this);
    (EK_NEW CButtonGump(249, height - resizeHeight - 66, this, CButtonGump::REPEAT, 0, &CGump::ScrollSkillDown,
                        DOWN_ART, DOWN_ART, 0))
        ->PutInGump(this);
    auto* resize = EK_NEW CButtonGump(137, height - resizeHeight - 3, this, CButtonGump::PUSH, 0,
                                      &CGump::ResizeSkills, RESIZE_ART, RESIZE_ART, 0);
    resize->hoverArt = RESIZE_HOVER_ART;
    resize->PutInGump(this);
    // The lower end of the thumb's travel is the same expression as TextBottom(). HandleResize
    // later shifts it by the change in height instead of computing it anew.
    thumb = EK_NEW CThumbGump(256, 72, 1, height - resizeHeight - 70, this, THUMB_ART);
    thumb->PutInGump(this);
    thumb->Reposition(0, 1);
    // This comes last because it may resize the window, which moves the children made above and
    // uses the thumb.
    ApplySavedPlace();
}

// A window made while the layout loads takes the queued skills record: its place, its minimized
// state and its height, held to what the window takes.
void CSkillGump::ApplySavedPlace()
{
    DESKTOP_ITEM saved;
    // Without a saved record the window keeps its default size and only needs its first painting.
    // With one, HandleResize paints it.
    if (!CGumpManager::TakeDesktopItem(DSK_SKILLS, &saved)) {
        RedrawFrame(-1);
        return;
    }
    x = saved.x;
    y = saved.y;
    if (saved.minimized != 0)
        MinimizeParentGump();
    // The upper limit is never below MIN_HEIGHT, as std::clamp needs its low bound not to exceed
    // the high one. With a screen 600 high and y at 100 the window may be 480 high.
    const int tallest = std::max(MIN_HEIGHT, screenHeight - y - 20);
    HandleResize(width, std::clamp<int>(saved.height, MIN_HEIGHT, tallest), 0);
}

CSkillGump::~CSkillGump()
{
    // Closing the window in the middle of a rename keeps the typed name, unless it is empty. The
    // text is read here, while the field still exists.
    if (renaming != 0 && renameField != nullptr && renameField->text[0] != '\0' && selectedGroup >= 0) {
        CopyBounded(groupNames[selectedGroup], GROUP_NAME_BYTES, renameField->text);
        SaveSkillGroups();
    }
    // The slot is cleared only when it points at this window, so another window registered there
    // stays known.
    if (CGumpManager::pSkillGump == this)
        CGumpManager::pSkillGump = nullptr;
}

int CSkillGump::TextBottom() const
{
    return height - ArtHeight(RESIZE_ART) - 70;
}

RECT CSkillGump::InnerRect() const
{
    return {textRect.left + INNER_MARGIN, textRect.top + INNER_MARGIN, textRect.right - INNER_MARGIN,
            textRect.bottom - INNER_MARGIN};
}

int CSkillGump::RowTop(int visibleRow) const
{
    return textRect.top + INNER_MARGIN + visibleRow * ROW_HEIGHT;
}

int CSkillGump::VisibleRows() const
{
    int rows = 0;
    // Only rows that fit whole count, so a strip at the bottom too low for a row stays empty and
    // does not take clicks.
    while (RowTop(rows) + ROW_DRAWN_HEIGHT <= textRect.bottom - INNER_MARGIN)
        ++rows;
    return rows;
}

int CSkillGump::Baseline() const
{
    int baseline = 0;
    FontManager::CalcInfo(SKILL_FONT, "Aq", nullptr, nullptr, &baseline);
    return baseline;
}

int CSkillGump::ShownValue(int skill) const
{
    return useOwnValues != 0 ? values[skill] : mySkills[skill];
}

int CSkillGump::ShownGroup(int sortedIndex) const
{
    // During a drag the skill is listed under the target group while skillGroup keeps the old one,
    // so giving up the target needs no undoing. The argument and draggedSkill are both positions
    // in sortedSkills, not skill numbers.
    if (sortedIndex == draggedSkill && targetGroup != NO_TARGET)
        return targetGroup;
    return skillGroup[sortedSkills[sortedIndex]];
}

// Skills without a name (ids the skill files leave out) are not listed.
std::vector<CSkillGump::ROW> CSkillGump::Rows() const
{
    // A group row carries the group number, a skill row a position in sortedSkills; readers must
    // look at the group flag before using the index.
    std::vector<ROW> rows;
    const auto skillsOf = [&](int group) {
        for (int i = 0; i < numSkills; ++i)
            if (skillNames[sortedSkills[i]][0] != '\0' && ShownGroup(i) == group)
                rows.push_back({false, i});
    };
    // Skills outside the groups come first, without a heading, and are therefore listed whatever
    // is expanded.
    skillsOf(NO_SKILL_GROUP);
    for (int group = 0; group < numGroups && group < MAX_SKILL_GROUPS; ++group) {
        rows.push_back({true, group});
        if (expanded[group] != 0)
            skillsOf(group);
    }
    return rows;
}

bool CSkillGump::GroupEmpty(int group) const
{
    // This reads the stored groups and not ShownGroup, so a heading's arrow does not appear or
    // vanish while a skill is dragged across it.
    for (int skill = 0; skill < numSkills; ++skill)
        if (skillGroup[skill] == group)
            return false;
    return true;
}

void CSkillGump::SetSkillVal(int skill, std::uint16_t value)
{
    // A number outside the array is ignored. The value is only stored; it shows at the next
    // repaint.
    if (skill >= 0 && skill < MAX_SKILLS)
        values[skill] = value;
}

void CSkillGump::RedrawFrame(int)
{
    std::uint16_t* const frame = frames[0].pBMP;
    if (frame == nullptr)
        return;
    std::uint16_t* const pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame), h = BitmapHeight(frame);
    ClearPixels(pixels, static_cast<std::ptrdiff_t>(w) * h);
    const int top = ArtHeight(MINIMIZE_ART), bottom = ArtHeight(RESIZE_ART);
    DrawVertResized(FRAME_ART, 2, frame, top - 1, bottom);
    CopyGumpToBuf(tp_pixcpy, TITLE_ART, 118, top + 10, pixels, w, h);
    CopyGumpToBuf(tp_pixcpy, FOOT_ART, 30, height - bottom - 56, pixels, w, h);
    CopyGumpToBuf(tp_pixcpy, RULE_ART, 30, top + 36, pixels, w, h);
    CopyGumpToBuf(tp_pixcpy, RULE_ART, 31, height - bottom - 70, pixels, w, h);
    DrawRows(frame);
    // The use buttons are child windows placed by row, so each repaint must rebuild them or they
    // would stay beside the wrong skills.
    ResetButtons();
}

void CSkillGump::DrawRows(std::uint16_t* frame)
{
    const std::vector<ROW> rows = Rows();
    const int shown = VisibleRows();
    for (int row = 0; row < shown && scrollPos + row < static_cast<int>(rows.size()); ++row) {
        const ROW& at = rows[static_cast<std::size_t>(scrollPos + row)];
        if (at.group)
            DrawGroupRow(frame, at.index, RowTop(row));
        else
            DrawSkillRow(frame, at.index, RowTop(row));
    }
}

void CSkillGump::DrawGroupRow(std::uint16_t* frame, int group, int top)
{
    std::uint16_t* const pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame);
    const RECT inner = InnerRect();
    // Made odd, the width serves both the highlight and the line. A name 60 wide counts as 61: the
    // highlight ends 75 pixels from the inner left edge and the line begins at 79.
    const int nameWidth = TextWidth(GROUP_FONT, groupNames[group]) | 1;
    const bool beingRenamed = renaming != 0 && group == selectedGroup;
    // Only a closed group is lit as a drop target. In an open one the dragged skill itself
    // appears, highlighted, among the group's skills.
    const bool dropTarget = draggedSkill >= 0 && group == targetGroup && expanded[group] == 0;
    if (group == selectedGroup || dropTarget) {
        const int right = beingRenamed ? inner.right : inner.left + HIGHLIGHT_X + nameWidth;
        FillRow(frame, inner.left + HIGHLIGHT_X, top, right, top + ROW_HEIGHT - 1);
    }
    // During a rename the input field shows the name, so neither the old name nor the line is
    // painted beneath it.
    if (!beingRenamed) {
        FontManager::DrawStringBufEllips(textRect.left + GROUP_NAME_X, top + Baseline(), GROUP_FONT, GROUP_HUE,
                                         groupNames[group], pixels, w, &inner);
        const RECT line{inner.left, inner.top, inner.right - GROUP_LINE_END, inner.bottom};
        DrawBar(inner.left + GROUP_LINE_GAP + nameWidth, top + GROUP_LINE_Y, LINE_ART, frame, &line);
    }
    if (!GroupEmpty(group))
        CopyGumpToBuf(tp_pixcpy, expanded[group] != 0 ? EXPANDED_ART : COLLAPSED_ART, textRect.left, top - 1,
                      pixels, w, BitmapHeight(frame));
}

void CSkillGump::DrawSkillRow(std::uint16_t* frame, int sortedIndex, int top)
{
    std::uint16_t* const pixels = BitmapPixels(frame);
    const int w = BitmapWidth(frame);
    const RECT inner = InnerRect();
    const int skill = sortedSkills[sortedIndex];
    if (sortedIndex == draggedSkill)
        FillRow(frame, inner.left, top, inner.right, top + ROW_HEIGHT - 1);
    // The name is cut off 90 pixels before the window's right edge and the value ends 54 before
    // it, which leaves 36 pixels for the number.
    const RECT nameClip{inner.left, inner.top, width - SKILL_NAME_RIGHT_GAP, inner.bottom};
    FontManager::DrawStringBufEllips(inner.left + SKILL_NAME_X, top + Baseline(), SKILL_FONT, SKILL_HUE,
                                     skillNames[skill], pixels, w, &nameClip);
    char value[TEXT_BYTES];
    // Values are held in tenths: 505 is shown as 50.5 and 1000 as 100.0.
    std::snprintf(value, sizeof value, "%d.%d", ShownValue(skill) / 10, ShownValue(skill) % 10);
    FontManager::DrawStringBuf(width - SKILL_VALUE_RIGHT_GAP - TextWidth(SKILL_FONT, value), top + Baseline(),
                               SKILL_FONT, SKILL_HUE, value, pixels, w, nullptr);
}

void CSkillGump::ResetButtons()
{
    for (CGump* child = pChild; child != nullptr;) {
        // The next child is read before the delete, since the deleted one can no longer be asked
        // for it. The action tells use buttons from the window's fixed buttons, which must
        // survive.
        CGump* const next = child->pNext;
        if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->action == &CGump::UseSkill)
            delete child;
        child = next;
    }
    const std::vector<ROW> rows = Rows();
    const int shown = VisibleRows();
    for (int row = 0; row < shown && scrollPos + row < static_cast<int>(rows.size()); ++row) {
        const ROW& at = rows[static_cast<std::size_t>(scrollPos + row)];
        if (at.group || (skillFlags[sortedSkills[at.index]] & USABLE_FLAG) == 0)
            continue;
        auto* use = EK_NEW CButtonGump(textRect.left + USE_X, RowTop(row) + 1, this, CButtonGump::PUSH, 0,
                                       &CGump::UseSkill, USE_ART, USE_ART, 0);
        use->hoverArt = USE_HOVER_ART;
        // The button holds the skill number, not the row or sorted position, because UseSkill
        // hands its number straight on as a skill.
        use->value = sortedSkills[at.index];
        use->copyValue = 1;
        use->PutInGump(this);
    }
}

bool CSkillGump::GetSkillItemAt(int px, int py, bool* isGroup, int* index)
{
    // The outputs are written only on a hit; on a miss the caller's values stay as they were.
    const RECT inner = InnerRect();
    if (px < inner.left || px >= inner.right || py < inner.top || py >= inner.bottom)
        return false;
    const int row = (py - RowTop(0)) / ROW_HEIGHT;
    const std::vector<ROW> rows = Rows();
    if (row < 0 || row >= VisibleRows() || scrollPos + row >= static_cast<int>(rows.size()))
        return false;
    const ROW& at = rows[static_cast<std::size_t>(scrollPos + row)];
    if (at.group) {
        // The clickable part of a heading ends a little past its name, so a press on the line
        // further right counts as a press on the bare window and can drag it.
        if (px >= inner.left + GROUP_HIT_WIDTH + TextWidth(GROUP_FONT, groupNames[at.index]))
            return false;
        // A hit on a heading also records its baseline, from which EditGroup places the rename
        // field. A hit test on that group must therefore come before EditGroup.
        renameY = RowTop(row) + Baseline();
    } else {
        const int skill = sortedSkills[at.index];
        char text[TEXT_BYTES];
        // The clickable width is measured on a text of its own, such as "Name - 50%" for a value
        // of 505, and not on what is painted. Toggle skills get 30 pixels more.
        std::snprintf(text, sizeof text, "%s - %d%%", skillNames[skill], ShownValue(skill) / 10);
        const int toggleWidth = (skillFlags[skill] & TOGGLE_FLAG) != 0 ? SKILL_TOGGLE_WIDTH : 0;
        const int left = textRect.left + SKILL_HIT_X;
        if (px < left || px >= left + TextWidth(SKILL_FONT, text) + toggleWidth)
            return false;
    }
    *isGroup = at.group;
    *index = at.index;
    return true;
}

void CSkillGump::DrawGump(RECT* clip)
{
    DrawFrameOfForm(clip, false);
}

bool CSkillGump::InThisGump(int px, int py)
{
    if (OnFrameOfForm(px, py))
        return true;
    if (minimized != 0)
        return false;
    // Children are asked as well because they may reach beyond the frame's picture. Each gets the
    // point relative to its own corner. A minimized window has only its frame.
    for (CGump* child = pChild; child != nullptr; child = child->pNext)
        if (child->active != 0 && child->InThisGump(px - child->x, py - child->y))
            return true;
    return false;
}

void CSkillGump::HandleLButtonDown(int px, int py)
{
    MoveToTop(CGumpManager::pKybdCaptureGump == this ? 1 : 0);
    pressed = 1;
    pressX = px;
    pressY = py;
    clicks.Press();
    bool isGroup = false;
    int index = -1;
    const bool hit = GetSkillItemAt(px, py, &isGroup, &index);
    pressOnGroup = hit && isGroup ? 1 : 0;
    pressOnSkill = hit && !isGroup ? 1 : 0;
    // What was pressed is remembered here, because a drag begins later, when the pointer may
    // already be over another row.
    pressIndex = hit ? index : -1;
    // A press on a heading puts the timer back to IDLE straight after Press(). Presses on skills
    // or the bare window keep the timing that tells double clicks and expiry apart.
    if (pressOnGroup != 0)
        clicks.state = ClickTimer::IDLE;
}

void CSkillGump::HandleCapturedMouseMove(int px, int py)
{
    if (pressed == 0)
        return;
    if (clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE))
        HandleLeftDragStart(px, py);
    if (clicks.dragging == 0)
        return;
    // Only a press that hit no row moves the window. A drag begun on a heading does nothing, and
    // one begun on a skill looks for a target group.
    if (pressOnSkill == 0 && pressOnGroup == 0)
        MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
    else if (draggedSkill >= 0)
        TargetGroupAt(px, py);
}

// The group of the row under the pointer, or the dragged skill's own.
void CSkillGump::TargetGroupAt(int px, int py)
{
    // Outside the list or below its last row the target falls back to the skill's stored group, so
    // a drop there changes nothing. This needs draggedSkill to be a valid position.
    int target = skillGroup[sortedSkills[draggedSkill]];
    const RECT inner = InnerRect();
    const int row = (py - RowTop(0)) / ROW_HEIGHT;
    const std::vector<ROW> rows = Rows();
    if (px >= inner.left && px < inner.right && py >= inner.top && py < inner.bottom && row < VisibleRows() &&
        scrollPos + row < static_cast<int>(rows.size())) {
        const ROW& at = rows[static_cast<std::size_t>(scrollPos + row)];
        // The row under the pointer may be the dragged skill itself; ShownGroup then answers with
        // the current target, which keeps the list from jumping.
        target = at.group ? at.index : ShownGroup(at.index);
    }
    // A repaint follows only when the target changes, not with each mouse move.
    if (target == targetGroup)
        return;
    targetGroup = target;
    RedrawFrame(-1);
}

void CSkillGump::MouseUpdate()
{
    if (clicks.Expired()) {
        // When the timer runs out with the button still down, the press becomes a drag even
        // without movement. With the button up it was a single click, now carried out at the point
        // of the press.
        if (pressed != 0) {
            clicks.dragging = 1;
            HandleLeftDragStart(pressX, pressY);
        } else {
            // The click is handled under a watch, and the members below are read only if the
            // window still exists afterwards.
            GumpWatch self(this);
            HandleSingleLeftClick(pressX, pressY);
            if (!self.Alive())
                return;
        }
    }
    if (draggedSkill < 0 || clicks.dragging == 0)
        return;
    int px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    ScreenToGumpCoords(&px, &py);
    // While a skill is held above or below the list, each update scrolls one row, so that groups
    // out of view can be reached.
    if (py < textRect.top)
        Scroll(-1);
    else if (py > textRect.bottom)
        Scroll(1);
}

void CSkillGump::HandleLButtonUp(int px, int py)
{
    pressed = 0;
    MouseManager::SetCapture(nullptr);
    switch (clicks.Released()) {
    case ClickTimer::Release::DRAG:
        if (draggedSkill >= 0)
            ApplyDrop();
        break;
    case ClickTimer::Release::DOUBLE_CLICK:
        HandleDoubleLeftClick(px, py);
        break;
    case ClickTimer::Release::NONE:
        HandleSingleLeftClick(px, py);
        break;
    // Nothing happens yet after a first press: either a second one makes it a double click, or the
    // timer expires and MouseUpdate carries out the single click.
    case ClickTimer::Release::FIRST_PRESS:
        break;
    }
}

void CSkillGump::ApplyDrop()
{
    // The target is stored before draggedSkill is cleared, as that index selects the skill. The
    // scroll position is checked afterwards, because a skill dropped into a closed group leaves
    // the list.
    if (targetGroup != NO_TARGET)
        skillGroup[sortedSkills[draggedSkill]] = targetGroup;
    draggedSkill = -1;
    targetGroup = NO_TARGET;
    ClampScroll();
    SaveSkillGroups();
    RedrawFrame(-1);
    PlaceThumb();
}

void CSkillGump::HandleLeftDragStart(int, int)
{
    if (renaming != 0)
        DeselectGroup();
    if (pressOnSkill != 0 && pressIndex >= 0) {
        draggedSkill = pressIndex;
        // The target starts as the skill's own group, so the list keeps its order until the
        // pointer reaches another group.
        targetGroup = skillGroup[sortedSkills[pressIndex]];
        RedrawFrame(-1);
    }
}

void CSkillGump::HandleSingleLeftClick(int px, int py)
{
    bool isGroup = false;
    int group = -1;
    if (!GetSkillItemAt(px, py, &isGroup, &group) || !isGroup) {
        DeselectGroup();
        return;
    }
    // The first 20 pixels are the arrow, which opens or closes the group; further right is the
    // name.
    if (px > textRect.left + ARROW_WIDTH) {
        // A first click on a name selects the group and a second one starts the rename. A click
        // during a rename ends it and selects the clicked group afresh.
        const bool again = group == selectedGroup && renaming == 0;
        if (renaming != 0)
            DeselectGroup();
        if (again) {
            EditGroup();
            return;
        }
        selectedGroup = group;
        // With the keyboard captured, the delete key reaches HandleChar and losing the keyboard
        // ends the selection.
        CGumpManager::EnableKybdCapture(this);
        RedrawFrame(-1);
        return;
    }
    if (renaming != 0)
        DeselectGroup();
    if (!GroupEmpty(group))
        ToggleGroup(group);
}

void CSkillGump::ToggleGroup(int group)
{
    expanded[group] = expanded[group] != 0 ? 0 : 1;
    // Closing a group can leave the scroll position past the end: at position 14 with 10 rows left
    // it becomes 9.
    ClampScroll();
    RedrawFrame(-1);
    PlaceThumb();
}

void CSkillGump::HandleDoubleLeftClick(int, int)
{
    MaximizeParentGump();
}

void CSkillGump::HandleRButtonUp(int, int)
{
    // The mouse is let go before the window is deleted; no member may be used after the delete.
    MouseManager::SetCapture(nullptr);
    delete this;
}

void CSkillGump::EditGroup()
{
    if (selectedGroup < 0)
        return;
    int fontHeight = 0;
    FontManager::CalcInfo(GROUP_FONT, "Aq", nullptr, &fontHeight, nullptr);
    // This must be set before the field takes the keyboard: HandleKeyboardRelease of the window
    // then leaves the selection alone, where it would otherwise drop the group about to be
    // renamed.
    renaming = 1;
    renameField = EK_NEW GroupNameField(textRect.left + RENAME_X, renameY - RENAME_LIFT, this,
                                       static_cast<unsigned short>(textRect.right - textRect.left),
                                       static_cast<unsigned short>(fontHeight + RENAME_EXTRA_HEIGHT),
                                       CInputControl::TEXT, MAX_GROUP_NAME, static_cast<unsigned short>(GROUP_FONT),
                                       static_cast<unsigned short>(GROUP_HUE), 1, 0, 0);
    renameField->PutInGump(this);
    renameField->SetText(groupNames[selectedGroup]);
    // The end key puts the caret behind the existing name, so typing adds to it.
    renameField->HandleChar(CInputControl::KEY_END);
    CGumpManager::EnableKybdCapture(renameField);
    RedrawFrame(-1);
}

// The end of a rename keeps a name that is not empty; every end of a selection redraws.
void CSkillGump::DeselectGroup()
{
    if (renaming != 0) {
        // The field is taken out of the members and renaming is cleared before the delete. Should
        // the field's release of the keyboard call back in here, it finds no rename under way and
        // cannot delete the field twice.
        CInputControl* const field = renameField;
        renameField = nullptr;
        renaming = 0;
        // The name is copied while both the field and selectedGroup are still valid. An empty
        // field leaves the old name.
        if (field != nullptr && field->text[0] != '\0' && selectedGroup >= 0)
            CopyBounded(groupNames[selectedGroup], GROUP_NAME_BYTES, field->text);
        delete field;
        selectedGroup = -1;
        RedrawFrame(-1);
        SaveSkillGroups();
        return;
    }
    selectedGroup = -1;
    RedrawFrame(-1);
}

void CSkillGump::HandleEnter()
{
    DeselectGroup();
}

void CSkillGump::HandleKeyboardRelease()
{
    if (renaming == 0 && selectedGroup >= 0)
        DeselectGroup();
}

void CSkillGump::HandleChar(int c)
{
    if (c == CInputControl::KEY_DELETE && selectedGroup >= 0)
        DeleteGroup(selectedGroup);
}

void CSkillGump::DeleteGroup(int group)
{
    // Group 0 has to stay, because it takes in the skills of deleted groups.
    if (group == 0) {
        CGumpManager::ErrorGump("Cannot delete this group.");
        return;
    }
    bool moved = false;
    // Group numbers are positions, so those above the deleted one move down by one. With four
    // groups, deleting group 1 sends its skills to 0 and turns 2 into 1 and 3 into 2.
    for (std::int32_t& skill : skillGroup) {
        if (skill == group) {
            skill = 0;
            moved = true;
        } else if (skill > group) {
            --skill;
        }
    }
    // Names and open states shift down in step with the numbers above; the freed last slot is then
    // cleared.
    for (int later = group; later + 1 < numGroups; ++later) {
        std::memcpy(groupNames[later], groupNames[later + 1], GROUP_NAME_BYTES);
        expanded[later] = expanded[later + 1];
    }
    --numGroups;
    std::fill(groupNames[numGroups], groupNames[numGroups] + GROUP_NAME_BYTES, '\0');
    expanded[numGroups] = 0;
    selectedGroup = -1;
    ClampScroll();
    RedrawFrame(-1);
    PlaceThumb();
    SaveSkillGroups();
    if (moved)
        TextManager::ShowTextMessage(0, 3, "Skills moved to Miscellaneous.");
}

void CSkillGump::AddGroup()
{
    if (renaming != 0)
        DeselectGroup();
    // The check comes before the write, since numGroups is the index of the new entry and must lie
    // within the arrays.
    if (numGroups >= MAX_SKILL_GROUPS) {
        CGumpManager::ErrorGump("Too many skill groups.");
        return;
    }
    CopyBounded(groupNames[numGroups], GROUP_NAME_BYTES, "New Group");
    expanded[numGroups] = 0;
    ++numGroups;
    const std::vector<ROW> rows = Rows();
    // The new group is closed and last, so its heading is the last row and moves to the top of the
    // view. It is always found, as Rows() lists each group's heading.
    scrollPos = static_cast<int>(std::find(rows.begin(), rows.end(), ROW{true, numGroups - 1}) - rows.begin());
    SaveSkillGroups();
    RedrawFrame(-1);
    PlaceThumb();
}

void CSkillGump::Scroll(int step)
{
    // The rename field is a child at a fixed place and would not follow the rows, so a rename ends
    // before the list moves.
    if (renaming != 0)
        DeselectGroup();
    const int next = scrollPos + step;
    // A step past either end is dropped. The last row may still become the top one, the same range
    // that ClampScroll allows.
    if (next < 0 || next >= static_cast<int>(Rows().size()))
        return;
    scrollPos = next;
    RedrawFrame(-1);
    PlaceThumb();
}

void CSkillGump::HandleThumbMove(int pos, int range, CThumbGump*)
{
    if (renaming != 0)
        DeselectGroup();
    // The thumb's position is scaled to rows: 50 of 200 with 60 rows gives row 15. At 200 of 200
    // the result is 60, one too many, which ClampScroll brings to 59. A range of 0 is taken as 1
    // to avoid dividing by zero.
    scrollPos = pos * static_cast<int>(Rows().size()) / std::max(range, 1);
    ClampScroll();
    RedrawFrame(-1);
}

void CSkillGump::ClampScroll()
{
    // With no rows the upper bound is held at 0, so the position becomes 0 and not -1.
    scrollPos = std::clamp(scrollPos, 0, std::max(0, static_cast<int>(Rows().size()) - 1));
}

void CSkillGump::PlaceThumb()
{
    // The total passed on is at least 1, even for an empty list.
    thumb->Reposition(scrollPos, std::max(1, static_cast<int>(Rows().size())));
}

// The thumb's travel and the children below the old middle keep their distance from the bottom,
// those right of it from the right edge.
void CSkillGump::HandleResize(int newWidth, int newHeight, int)
{
    // The width is rounded up to a multiple of 8, for example 276 to 280. The differences and the
    // middle must be taken before width and height change below.
    const int w = (newWidth + ROUND_WIDTH - 1) / ROUND_WIDTH * ROUND_WIDTH;
    const int dw = w - width, dh = newHeight - height;
    const int middleX = width / 2, middleY = height / 2;
    for (CGump* child = pChild; child != nullptr; child = child->pNext) {
        // The thumb is left out here, since its travel is adjusted below and PlaceThumb sets its
        // position at the end.
        if (child == thumb)
            continue;
        if (child->x > middleX)
            child->x += dw;
        if (child->y > middleY)
            child->y += dh;
    }
    thumb->travelMaxY += dh;
    width = rowStride = w;
    height = newHeight;
    ReleaseBitmapBuffer(frames[0].pBMP, FRAME_TAG);
    // The new buffer needs the new stride and height, and RedrawFrame must follow to fill it. The
    // list's bottom is set in between because the rows are laid out by it.
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    textRect.bottom = TextBottom();
    ClampScroll();
    RedrawFrame(-1);
    PlaceThumb();
}

// ---- The buttons.

void CGump::ScrollSkillUp()
{
    // Button actions are members of the base window class, so each first makes sure that it runs
    // on a skill window.
    if (CSkillGump* window = AsSkillWindow(this))
        window->Scroll(-1);
}

void CGump::ScrollSkillDown()
{
    if (CSkillGump* window = AsSkillWindow(this))
        window->Scroll(1);
}

void CGump::NewSkillGroup()
{
    if (CSkillGump* window = AsSkillWindow(this))
        window->AddGroup();
}

void CGump::UseSkill()
{
    // The number is remembered as the last skill used before it is passed on. The leading colons
    // below pick the free function, as the plain name would mean this member.
    lastSkillUsed = buttonValue;
    ::UseSkill(buttonValue);
}

// The journal's handle: the height changes from 220 to 20 pixels above the screen's bottom.
void CGump::ResizeSkills()
{
    ResizeJournal();
}
