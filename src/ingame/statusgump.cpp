/*
 * Shows a mobile's status as a full sheet or a small bar, and lets minimized bars dock edge to
 * edge and move as a group. Each form has its own frame, repainted from the status record when a
 * draw or hit test finds needsRebuild set. Dragging a minimized bar outside a group looks for a
 * dock candidate, and releasing the button turns it into neighbour links and a place in the chain
 * that starts at groupHead. The outermost bars are tracked on the head alone, so whoever changes
 * the chain must keep the head's four pointers right.
 */
#include "ingame/statusgump.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "app/charname.h"
#include "foundation/memorymanager.h"
#include "gui/buttongump.h"
#include "gui/gumpmanager.h"
#include "gui/inputcontrol.h"
#include "gui/mousemanager.h"
#include "net/packetmanager.h"
#include "net/sendpacket.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/fontmanager.h"
#include "render/gumpart.h"
#include "world/player.h"

// Holds the windows that do not show the player, oldest first and without gaps; only the first
// numStatusGumps entries are in use.
CStatusGump* statusGumps[CStatusGump::MAX_STATUS_GUMPS] = {};
std::int32_t numStatusGumps = 0;

namespace {

constexpr int DRAG_DISTANCE = 5;
constexpr int MINIMIZE_LEFT = 240, MINIMIZE_TOP = 112, MINIMIZE_RIGHT = 263, MINIMIZE_BOTTOM = 136;
constexpr int NAME_FIELD_X = 13, NAME_FIELD_Y = 12, NAME_FIELD_MARGIN = 32, NAME_FIELD_HEIGHT = 16;
constexpr int NAME_FIELD_HUE = 14;
constexpr int BAR_NAME_X = 16, BAR_NAME_Y = 14, BAR_NAME_RIGHT = 138;
constexpr int FULL_LEFT_X = 86, FULL_RIGHT_X = 173, FULL_NAME_RIGHT = 260;
constexpr int NAME_ROW = 43, STRENGTH_ROW = 62, DEXTERITY_ROW = 74, INTELLIGENCE_ROW = 86, SEX_ROW = 98,
              ARMOR_ROW = 110;
// A group keeps this much of its outer bars on the screen.
constexpr int GROUP_KEEP_LEFT_TOP = 50, GROUP_KEEP_RIGHT_BOTTOM = 51;
constexpr int VALUE_TEXT_BYTES = 24;

CStatusGump::Edge Opposite(CStatusGump::Edge edge)
{
    // The table is indexed by the enum value, so it depends on the order in which the edges are
    // numbered and must change with it.
    constexpr CStatusGump::Edge OPPOSITE[] = {CStatusGump::RIGHT, CStatusGump::LEFT, CStatusGump::BELOW,
                                              CStatusGump::ABOVE};
    return OPPOSITE[edge];
}

// The edge of the other bar at which a dock of `side` puts this bar.
CStatusGump::Edge EdgeOfSide(CStatusGump::Side side)
{
    switch (side) {
    case CStatusGump::RIGHT_OF: return CStatusGump::RIGHT;
    case CStatusGump::LEFT_OF: return CStatusGump::LEFT;
    case CStatusGump::BELOW_OF: return CStatusGump::BELOW;
    default: return CStatusGump::ABOVE;
    }
}

bool Horizontal(CStatusGump::Edge edge)
{
    return edge == CStatusGump::LEFT || edge == CStatusGump::RIGHT;
}

void DrawText(std::uint16_t* bitmap, int x, int y, const char* text, int right)
{
    const RECT clip{0, 0, right, BitmapHeight(bitmap)};
    FontManager::DrawStringBuf(x, y, CStatusGump::TEXT_FONT, CStatusGump::TEXT_HUE, text, BitmapPixels(bitmap),
                               BitmapWidth(bitmap), &clip);
}

void DrawNumber(std::uint16_t* bitmap, int x, int y, unsigned value)
{
    char text[VALUE_TEXT_BYTES];
    std::snprintf(text, sizeof text, "%u", value);
    DrawText(bitmap, x, y, text, BitmapWidth(bitmap));
}

void DrawPair(std::uint16_t* bitmap, int x, int y, unsigned current, unsigned maximum)
{
    char text[VALUE_TEXT_BYTES];
    std::snprintf(text, sizeof text, "%u/%u", current, maximum);
    DrawText(bitmap, x, y, text, BitmapWidth(bitmap));
}

// The filled length of a bar: a full bar without a maximum or above it.
int FillLength(int current, int maximum)
{
    // The zero test comes first and so also guards the division. With 25 of 100 the fraction is
    // 0.25, and the resulting length is cut to whole pixels.
    const float fraction =
        maximum == 0 || current > maximum ? 1.0F : static_cast<float>(current) / static_cast<float>(maximum);
    return static_cast<int>(static_cast<float>(CStatusGump::BAR_LENGTH) * fraction);
}

void SendRename(std::uint32_t serial, const char* name)
{
    SendPacketOf<PDSTRUCT_RENAME_MOB>(serial, name);
}

void ForgetListed(const CStatusGump* window)
{
    CStatusGump** const end = statusGumps + numStatusGumps;
    CStatusGump** const found = std::find(statusGumps, end, window);
    if (found == end)
        return;
    // Closing the gap keeps the order of age, which the constructor relies on when it drops entry
    // 0. A window that was not listed, such as the player's, has already returned above.
    std::copy(found + 1, end, found);
    statusGumps[--numStatusGumps] = nullptr;
}

}  // namespace

CStatusGump* AsStatusWindow(CGump* window)
{
    // The type test alone does not decide: the name must match as well before the window is cast.
    return window != nullptr && window->IsStatusGump() && std::strcmp(window->name, CStatusGump::NAME) == 0
               ? static_cast<CStatusGump*>(window)
               : nullptr;
}

CStatusGump::CStatusGump(CDynamicObj* mobile, int minimizedForm)
    : CGump(0, 0, nullptr, mobile, 2, GumpArtSize(FULL_ART).width, GumpArtSize(FULL_ART).height)
{
    name = NAME;
    gumpArt = FULL_ART;
    const GumpSize bar = GumpArtSize(ShowsPlayer() ? PLAYER_BAR_ART : OTHER_BAR_ART);
    minWidth = bar.width;
    minHeight = bar.height;
    if (!ShowsPlayer()) {
        // Deleting the oldest window runs its destructor, which takes it out of the list and
        // lowers the count, so the append below has a free entry.
        if (numStatusGumps == MAX_STATUS_GUMPS)
            delete statusGumps[0];
        statusGumps[numStatusGumps++] = this;
    }
    // Placement reads minWidth and minHeight, so it has to follow their assignment above.
    Place(minimizedForm);
    frames[0].pBMP = CreateBitmapBuffer(rowStride, height, FRAME_TAG);
    frames[1].pBMP = CreateBitmapBuffer(minWidth, minHeight, FRAME_TAG);
    HoldInMobile();
    (EK_NEW CButtonGump(MINIMIZE_LEFT, MINIMIZE_TOP, MINIMIZE_RIGHT, MINIMIZE_BOTTOM, this, CButtonGump::PUSH, 0,
                        &CGump::MinimizeParentGump, 0))
        ->PutInGump(this);
}

CStatusGump::~CStatusGump()
{
    // The list, the docked bars and the mobile each hold plain pointers to this window; they are
    // dropped here so that none outlives it.
    ForgetListed(this);
    RemoveFromAttachment();
    if (CMobile* const mobile = Mobile())
        for (CGump*& slot : mobile->windows)
            if (slot == this)
                slot = nullptr;
}

void CStatusGump::Place(int minimizedForm)
{
    int px = 0, py = 0;
    MouseManager::GetMousePos(&px, &py);
    const int w = minimizedForm != 0 ? minWidth : width;
    const int h = minimizedForm != 0 ? minHeight : height;
    // The pointer is centred on the size of the small bar in both forms. On a screen 640 wide, a
    // bar of 140 opened at pointer x 630 would start at 560 but is held to 640 - 1 - 140 = 499.
    // The outer maximum wins for a window larger than the screen, which then starts at 0.
    x = std::max(0, std::min(px - minWidth / 2, screenWidth - 1 - w));
    y = std::max(0, std::min(py - minHeight / 2, screenHeight - 1 - h));
    if (minimizedForm != 0) {
        minimized = 1;
        curFrame = 1;
        minX = normalX = x;
        minY = normalY = y;
    }
}

// The first of the mobile's two status slots that is free holds the window.
void CStatusGump::HoldInMobile()
{
    CMobile* const mobile = Mobile();
    if (mobile == nullptr)
        return;
    for (int slot = 0; slot < 2; ++slot)
        if (mobile->windows[slot] == nullptr) {
            mobile->windows[slot] = this;
            return;
        }
}

CMobile* CStatusGump::Mobile() const
{
    return pObj != nullptr && pObj->IsMobile() ? static_cast<CMobile*>(pObj) : nullptr;
}

bool CStatusGump::ShowsPlayer() const
{
    return pObj != nullptr && pObj == pPlayerObject;
}

void CStatusGump::AssembleFrames()
{
    // The flag is cleared even when a bitmap is absent, so the attempt is not repeated until
    // something sets it again.
    needsRebuild = 0;
    std::uint16_t* const full = frames[0].pBMP;
    std::uint16_t* const bar = frames[1].pBMP;
    if (full == nullptr || bar == nullptr)
        return;
    int baseline = 0;
    FontManager::CalcInfo(TEXT_FONT, "Aq", nullptr, nullptr, &baseline);
    ClearBitmap(full);
    ClearBitmap(bar);
    CopyGumpToBuf(tp_pixcpy, FULL_ART, 0, 0, BitmapPixels(full), BitmapWidth(full), BitmapHeight(full));
    const bool war = ShowsPlayer() && pPlayerObject->warMode != 0;
    const int barArt = !ShowsPlayer() ? OTHER_BAR_ART : war ? WAR_BAR_ART : PLAYER_BAR_ART;
    CopyGumpToBuf(tp_pixcpy, barArt, 0, 0, BitmapPixels(bar), BitmapWidth(bar), BitmapHeight(bar));
    // Without a name the frames stay bare art. An open name field is the exception:
    // MakeNameEditable empties status.name, and the values must still be drawn while the player
    // types.
    if (status.name[0] == '\0' && nameField == nullptr)
        return;
    DrawBars(bar, baseline);
    DrawFullStatus(full, baseline);
}

void CStatusGump::DrawBars(std::uint16_t* bitmap, int baseline)
{
    if (!ShowsPlayer()) {
        DrawBar(bitmap, OTHER_HITS_Y, FILL_ART, status.hitPoints, status.maxHitPoints);
        // While the name is being edited the input field stands in this place, so the text is left
        // out.
        if (nameField == nullptr)
            DrawText(bitmap, BAR_NAME_X, baseline + BAR_NAME_Y, status.name, BAR_NAME_RIGHT);
        return;
    }
    const std::uint8_t flags = pPlayerObject->status;
    // The poisoned fill is tested first and wins when both bits are set.
    const int hitsArt = (flags & POISONED_BIT) != 0 ? POISONED_FILL_ART
                        : (flags & OTHER_FILL_BIT) != 0 ? OTHER_FILL_ART
                                                        : FILL_ART;
    DrawBar(bitmap, PLAYER_HITS_Y, hitsArt, status.hitPoints, status.maxHitPoints);
    DrawBar(bitmap, PLAYER_MANA_Y, FILL_ART, status.mana, status.maxMana);
    DrawBar(bitmap, PLAYER_STAMINA_Y, FILL_ART, status.stamina, status.maxStamina);
}

void CStatusGump::DrawBar(std::uint16_t* bitmap, int barY, int fillArt, int current, int maximum)
{
    std::uint16_t* const pixels = BitmapPixels(bitmap);
    const int w = BitmapWidth(bitmap), h = BitmapHeight(bitmap);
    CopyGumpToBuf(tp_pixcpy, BAR_BACK_ART, BAR_X, barY, pixels, w, h);
    // The fill art is placed at the bar's start at full size, and only this rectangle shortens it.
    // A length of 0 puts the right edge left of BAR_X, so nothing of the fill shows.
    const RECT fill{BAR_X, barY, BAR_X - 1 + FillLength(current, maximum), barY + BAR_HEIGHT};
    CopyGumpToBufClip(tp_pixcpy, fillArt, &fill, BAR_X, barY, pixels, w, h);
}

// The parameter b is the font baseline measured in AssembleFrames; it is added to each row so that
// the rows shift together with the font.
void CStatusGump::DrawFullStatus(std::uint16_t* bitmap, int b)
{
    const MOBILE_STATUS& s = status;
    DrawText(bitmap, FULL_LEFT_X, b + NAME_ROW, s.name, FULL_NAME_RIGHT);
    DrawText(bitmap, FULL_LEFT_X, b + SEX_ROW, s.sex == 0 ? "M" : "F", BitmapWidth(bitmap));
    DrawNumber(bitmap, FULL_LEFT_X, b + STRENGTH_ROW, s.strength);
    DrawNumber(bitmap, FULL_LEFT_X, b + DEXTERITY_ROW, s.dexterity);
    DrawNumber(bitmap, FULL_LEFT_X, b + INTELLIGENCE_ROW, s.intelligence);
    DrawPair(bitmap, FULL_RIGHT_X, b + STRENGTH_ROW, s.hitPoints, s.maxHitPoints);
    DrawPair(bitmap, FULL_RIGHT_X, b + DEXTERITY_ROW, s.mana, s.maxMana);
    DrawPair(bitmap, FULL_RIGHT_X, b + INTELLIGENCE_ROW, s.stamina, s.maxStamina);
    DrawNumber(bitmap, FULL_RIGHT_X, b + SEX_ROW, s.gold);
    DrawNumber(bitmap, FULL_LEFT_X, b + ARMOR_ROW, s.armor);
    DrawNumber(bitmap, FULL_RIGHT_X, b + ARMOR_ROW, s.weight);
}

void CStatusGump::DrawGump(RECT* clip)
{
    if (active != 0 && needsRebuild != 0)
        AssembleFrames();
    DrawFrameOfForm(clip, true);
}

bool CStatusGump::InThisGump(int px, int py)
{
    // A hit test can come before the next draw, so it brings the frames up to date itself.
    if (needsRebuild != 0)
        AssembleFrames();
    return OnFrameOfForm(px, py);
}

void CStatusGump::HandleLButtonDown(int px, int py)
{
    leftDown = 1;
    pressX = px;
    pressY = py;
    RaiseGroup();
    clicks.Press();
}

// A group rises as a whole, its head first.
void CStatusGump::RaiseGroup()
{
    if (!InGroup()) {
        MoveToTop(0);
        return;
    }
    for (CStatusGump* bar = groupHead; bar != nullptr; bar = bar->nextInGroup)
        bar->MoveToTop(0);
}

void CStatusGump::MouseUpdate()
{
    clicks.SingleClickDue(leftDown != 0);
}

void CStatusGump::HandleCapturedMouseMove(int px, int py)
{
    clicks.MovedFar(px - pressX, py - pressY, DRAG_DISTANCE);
    FollowPointer(px, py);
}

void CStatusGump::FollowPointer(int px, int py)
{
    // A grouped bar carries its whole group and is never offered a dock; only a lone minimized bar
    // snaps.
    if (InGroup()) {
        MoveGroupBy(px - pressX, py - pressY);
        return;
    }
    MoveGumpRelative(px - pressX, py - pressY, 1, nullptr, 1);
    if (minimized != 0)
        SnapToDock();
}

// The group keeps its outer bars on the screen; every other bar follows the one moved.
void CStatusGump::MoveGroupBy(int dx, int dy)
{
    const CStatusGump* head = groupHead;
    const int w = minimized != 0 ? minWidth : width;
    const int h = minimized != 0 ? minHeight : height;
    const int right = head->rightmost->x + dx, left = head->leftmost->x + dx;
    const int bottom = head->bottommost->y + dy, top = head->topmost->y + dy;
    const int x0 = x, y0 = y;
    x += dx;
    y += dy;
    // The limits apply to the group's outer bars, but the correction goes to the bar being
    // dragged. On a screen 640 wide, a rightmost bar at 580 moved by 20 would reach 600; the limit
    // is 589, so 11 is taken back and the group moves 9.
    if (right > screenWidth - GROUP_KEEP_RIGHT_BOTTOM)
        x -= right - (screenWidth - GROUP_KEEP_RIGHT_BOTTOM);
    // At the left, 50 pixels of the outer bar must remain. With a width of 140 the limit is -90,
    // so a bar that would land at -100 brings a correction of 50 + 100 - 140 = 10.
    if (left < GROUP_KEEP_LEFT_TOP - w)
        x += GROUP_KEEP_LEFT_TOP - left - w;
    if (bottom > screenHeight - GROUP_KEEP_RIGHT_BOTTOM)
        y -= bottom - (screenHeight - GROUP_KEEP_RIGHT_BOTTOM);
    if (top < GROUP_KEEP_LEFT_TOP - h)
        y += GROUP_KEEP_LEFT_TOP - top - h;
    // The others get the shift that remains after the corrections, not dx and dy, or the docked
    // bars would drift apart at the screen's edge.
    const int movedX = x - x0, movedY = y - y0;
    for (CStatusGump* bar = groupHead; bar != nullptr; bar = bar->nextInGroup)
        if (bar != this)
            bar->MoveGumpRelative(movedX, movedY, 1, nullptr, 0);
}

// The first other minimized bar this one would dock at becomes the candidate, and this bar snaps
// against the edge it would take.
void CStatusGump::SnapToDock()
{
    // The choice is made afresh on each move, so dragging away from a bar withdraws the dock it
    // offered.
    dockCandidate = nullptr;
    dockSide = NO_SIDE;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext) {
        CStatusGump* const other = AsStatusWindow(window);
        if (other == nullptr || other == this || other->minimized == 0)
            continue;
        const Side side = AttachesAt(other);
        if (side == NO_SIDE)
            continue;
        dockCandidate = other;
        dockSide = side;
        // Only the position changes here; the neighbour links wait for Dock when the button is
        // released.
        switch (side) {
        case RIGHT_OF: x = other->x + other->minWidth, y = other->y; break;
        case LEFT_OF: x = other->x - minWidth, y = other->y; break;
        case BELOW_OF: x = other->x, y = other->y + other->minHeight; break;
        default: x = other->x, y = other->y - minHeight; break;
        }
        return;
    }
}

CStatusGump::Side CStatusGump::AttachesAt(const CStatusGump* other) const
{
    const int dx = x - other->x, dy = y - other->y;
    // The two bars have to overlap: an offset of exactly minWidth or minHeight, where they merely
    // touch, does not count.
    if (dx <= -minWidth || dx >= minWidth || dy <= -minHeight || dy >= minHeight)
        return NO_SIDE;
    // The larger offset picks the axis, and a tie goes to the vertical one. An offset of 30 across
    // and 10 down docks at the right; -5 across and 12 down docks below. When that edge is taken
    // the answer is NO_SIDE, without trying another edge.
    if (std::abs(dx) <= std::abs(dy)) {
        if (dy < 0)
            return other->neighbour[ABOVE] == nullptr ? ABOVE_OF : NO_SIDE;
        return other->neighbour[BELOW] == nullptr ? BELOW_OF : NO_SIDE;
    }
    if (dx < 0)
        return other->neighbour[LEFT] == nullptr ? LEFT_OF : NO_SIDE;
    return other->neighbour[RIGHT] == nullptr ? RIGHT_OF : NO_SIDE;
}

// This bar takes the candidate's edge; the bars beside that edge's neighbours on the two other
// axes' sides become this bar's neighbours too.
void CStatusGump::Dock()
{
    CStatusGump* const other = dockCandidate;
    const Edge edge = EdgeOfSide(dockSide);
    // Links are kept in pairs, each bar naming the other at opposite edges; RemoveFromAttachment
    // uses the pairs to find what it must clear.
    other->neighbour[edge] = this;
    neighbour[Opposite(edge)] = other;
    const Edge across[2] = {Horizontal(edge) ? ABOVE : LEFT, Horizontal(edge) ? BELOW : RIGHT};
    // Closes the corners of a block. If this bar docks right of B, A lies above B and C right of
    // A, then C becomes this bar's upper neighbour and this bar C's lower one.
    for (const Edge side : across) {
        CStatusGump* const beside = other->neighbour[side];
        CStatusGump* const diagonal = beside != nullptr ? beside->neighbour[edge] : nullptr;
        if (diagonal == nullptr)
            continue;
        neighbour[side] = diagonal;
        diagonal->neighbour[Opposite(side)] = this;
    }
    JoinGroupOf(other);
}

void CStatusGump::JoinGroupOf(CStatusGump* other)
{
    // The first dock founds the group: the bar docked to becomes its head, this bar follows in the
    // chain, and equal coordinates count for the head.
    if (!other->InGroup()) {
        other->groupHead = other;
        other->nextInGroup = this;
        groupHead = other;
        other->leftmost = x < other->x ? this : other;
        other->rightmost = x > other->x ? this : other;
        other->topmost = y < other->y ? this : other;
        other->bottommost = y > other->y ? this : other;
        return;
    }
    CStatusGump* const head = other->groupHead;
    groupHead = head;
    // The newcomer goes to the end of the chain, so the head, and with it the place of the
    // outermost pointers, stays the same.
    CStatusGump* last = head;
    while (last->nextInGroup != nullptr)
        last = last->nextInGroup;
    last->nextInGroup = this;
    // Comparing with the present extremes is enough, because only one bar was added.
    if (x < head->leftmost->x)
        head->leftmost = this;
    if (x > head->rightmost->x)
        head->rightmost = this;
    if (y < head->topmost->y)
        head->topmost = this;
    if (y > head->bottommost->y)
        head->bottommost = this;
}

void CStatusGump::RemoveFromAttachment()
{
    if (InGroup()) {
        CStatusGump* head = groupHead;
        if (head == this) {
            head = nextInGroup;
            // When the head leaves, the next bar takes over and each remaining bar is pointed to
            // it.
            for (CStatusGump* bar = head; bar != nullptr; bar = bar->nextInGroup)
                bar->groupHead = head;
        } else {
            CStatusGump* before = head;
            // The walk has no end test: it relies on a grouped bar being in its own head's chain.
            while (before->nextInGroup != this)
                before = before->nextInGroup;
            before->nextInGroup = nextInGroup;
        }
        if (head != nullptr) {
            // The leaving bar may have been an outermost one, and a new head has no extremes yet,
            // so they are computed again. A single remaining bar is no group, and its group
            // pointers are cleared so that it can snap and dock as a lone bar.
            if (head->nextInGroup != nullptr) {
                head->RecomputeOutermost();
            } else {
                head->groupHead = nullptr;
                head->leftmost = head->rightmost = head->topmost = head->bottommost = nullptr;
            }
        }
    }
    for (int edge = 0; edge < NUM_EDGES; ++edge)
        if (CStatusGump* const other = neighbour[edge])
            if (other->neighbour[Opposite(static_cast<Edge>(edge))] == this)
                other->neighbour[Opposite(static_cast<Edge>(edge))] = nullptr;
    std::fill(std::begin(neighbour), std::end(neighbour), nullptr);
    groupHead = nextInGroup = nullptr;
    leftmost = rightmost = topmost = bottommost = nullptr;
}

void CStatusGump::RecomputeOutermost()
{
    // Runs on the head, which starts as its own extreme in each direction; on equal coordinates
    // the earlier bar of the chain stays.
    leftmost = rightmost = topmost = bottommost = this;
    for (CStatusGump* bar = nextInGroup; bar != nullptr; bar = bar->nextInGroup) {
        if (bar->x < leftmost->x)
            leftmost = bar;
        if (bar->x > rightmost->x)
            rightmost = bar;
        if (bar->y < topmost->y)
            topmost = bar;
        if (bar->y > bottommost->y)
            bottommost = bar;
    }
}

void CStatusGump::HandleLButtonUp(int, int)
{
    // The dock is completed before the click is examined, because the double click handler asks
    // whether the bar is in a group.
    if (dockCandidate != nullptr) {
        Dock();
        dockCandidate = nullptr;
        dockSide = NO_SIDE;
    }
    MouseManager::SetCapture(nullptr);
    leftDown = 0;
    if (clicks.Released() == ClickTimer::Release::DOUBLE_CLICK)
        HandleDoubleLeftClick();
}

void CStatusGump::HandleDoubleLeftClick()
{
    if (ShowsPlayer() && minimized != 0) {
        MaximizeParentGump();
    } else if (!ShowsPlayer() && InGroup()) {
        // Pulls one bar out of its group: the group is raised while the chain still holds this
        // bar, a new drag begins at the bar's centre, and the removal below leaves it alone under
        // the pointer.
        RaiseGroup();
        leftDown = 1;
        pressX = minWidth / 2;
        pressY = minHeight / 2;
        MouseManager::SetCapture(this);
    }
    if (InGroup())
        RemoveFromAttachment();
}

void CStatusGump::HandleRButtonUp(int, int)
{
    MouseManager::SetCapture(nullptr);
    // Either branch destroys this window, so nothing may follow that uses its members.
    if (InGroup())
        CloseGroup();
    else
        delete this;
}

// The bars are collected first: each deletion changes the chain.
void CStatusGump::CloseGroup()
{
    std::vector<CStatusGump*> bars;
    for (CStatusGump* bar = groupHead; bar != nullptr; bar = bar->nextInGroup)
        bars.push_back(bar);
    // This window is among the bars, so the loop runs over the local vector and reads no member.
    for (CStatusGump* bar : bars)
        delete bar;
}

void CStatusGump::MakeNameEditable()
{
    if (nameField != nullptr)
        return;
    // A bar narrower than the margin would give a negative width: 20 - 32 = -12 would wrap to
    // 65524 as an unsigned short, so it is held at 0.
    const auto fieldWidth = static_cast<unsigned short>(std::max(0, minWidth - NAME_FIELD_MARGIN));
    nameField = EK_NEW CInputControl(NAME_FIELD_X, NAME_FIELD_Y, this, fieldWidth,
                                     static_cast<unsigned short>(NAME_FIELD_HEIGHT), CInputControl::TEXT,
                                     MOBILE_STATUS::MAX_NAME, static_cast<unsigned short>(TEXT_FONT),
                                     static_cast<unsigned short>(NAME_FIELD_HUE), 1, 0, 0);
    nameField->PutInGump(this);
    nameField->SetText(status.name);
    nameField->RedrawFrame();
    // The field is given the name before it is emptied here. From then on only the field shows it,
    // and its presence keeps AssembleFrames drawing the values.
    status.name[0] = '\0';
    RedrawFrame();
}

void CStatusGump::HandleEnter()
{
    if (nameField == nullptr)
        return;
    if (InvalidCharName(nameField->text) != 0) {
        // A refused name returns before the keyboard is released, so the player can go on editing
        // it.
        CGumpManager::ErrorGump("Unacceptable name.");
        return;
    }
    // Without a mobile there is no serial to rename and nothing is sent, but the keyboard is still
    // given back.
    if (const CMobile* mobile = Mobile())
        SendRename(mobile->serial, nameField->text);
    CGumpManager::ReleaseKybdCapture();
}
