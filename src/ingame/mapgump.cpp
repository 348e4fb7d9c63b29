/*
 * Turns mouse input on the world view into looks, uses, attacks, drags, targets and walking. Each
 * button keeps a click state of 0 (idle), 1 (pressed once) or 2 (pressed twice), which presses
 * advance, dragging the pointer away resets and MouseUpdate lets run out. Plain pointer movement
 * marks the mobile or object under it. A yes/no question leaves its serial in targetId or attackId
 * for the button action that follows. A double right click starts a path, which PathFindUpdate
 * feeds to the move manager over repeated calls.
 */
#include "ingame/mapgump.h"

#include <cstdlib>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/assertion.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/pointermanager.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "gui/windowhooks.h"
#include "gui/yesnogump.h"
#include "ingame/gameareaedgegump.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "net/targeting.h"
#include "platform/platform.h"
#include "render/drawmanager.h"
#include "render/graphicmanager.h"
#include "render/objectdrawing.h"
#include "world/directions.h"
#include "world/dynamicobj.h"
#include "world/mapmanager.h"
#include "world/mobile.h"
#include "world/movemanager.h"
#include "world/objectmanager.h"
#include "world/pathmanager.h"
#include "world/player.h"

// Serial that the open target question is about. Button actions take no arguments, so it waits
// here until Yes is pressed; a later question overwrites it.
std::uint32_t targetId = 0;
std::uint32_t attackId = 0;

namespace {

constexpr int MESSAGE_HUE = 0;
constexpr int MESSAGE_FONT = 3;
constexpr int TARGET_PLACE = 1;
constexpr int HARMFUL = 1;
constexpr int BENEFICIAL = 2;
constexpr int INNOCENT_HIGHLIGHT = 89;
constexpr std::uint8_t MOBILE_STATUS_QUERY = 4;
constexpr int PATH_QUEUE_LIMIT = 3;
constexpr const char* CRIMINAL_QUESTION = "This may flag you criminal!";
constexpr const char* NOTORIETY_QUESTION = "This will lower notoriety !";

bool TimePassed(std::uint32_t since)
{
    // Unsigned subtraction stays right when the tick counter wraps: from 0xFFFFFF00 to 0x00000100
    // is 0x200, or 512 ms.
    return GetTickCount() - since > GetDoubleClickTime();
}

bool MovedFrom(int x, int y, int fromX, int fromY)
{
    return std::abs(x - fromX) >= CMapGump::DRAG_DISTANCE || std::abs(y - fromY) >= CMapGump::DRAG_DISTANCE;
}

// A draw item that still exists: known to the pointer registry and carrying the validity word.
bool IsLiveItem(const CDrawItem* item)
{
    // The registry is asked first, so validWord is read only at an address it knows; the memory of
    // a freed item must not be read.
    return item != nullptr && PointerManager != nullptr && PointerManager->PtrExists(item) &&
           item->validWord == MemoryManager::VALID_OBJECT_BIT_PATTERN;
}

// A server object among the draw items (land, statics, bands and effects are none).
CDynamicObj* ServerObject(CDrawItem* item)
{
    return item != nullptr && item->IsObj() && item->IsDynamic() ? static_cast<CDynamicObj*>(item) : nullptr;
}

CPlayer* Player()
{
    EK_ASSERT(pPlayerObject != nullptr);
    return pPlayerObject;
}

bool PlayerAtWar()
{
    return Player()->warMode != 0;
}

template <typename Layout>
void Send(Layout& packet)
{
    // Without a connection the packet is dropped silently.
    if (CApp::pSock != nullptr)
        CApp::pSock->SendPacket(&packet);
}

void SendLook(std::uint32_t serial)
{
    PacketStorage<PDSTRUCT_REQ_LOOK> packet;
    PacketManager::MakePacket(&packet, serial);
    Send(packet);
}

void SendUse(std::uint32_t serial)
{
    PacketStorage<PDSTRUCT_REQ_OBJUSE> packet;
    PacketManager::MakePacket(&packet, serial);
    Send(packet);
}

void SendAttack(std::uint32_t serial)
{
    PacketStorage<PDSTRUCT_ATTACK> packet;
    PacketManager::MakePacket(&packet, serial);
    Send(packet);
}

void SendStatusQuery(std::uint32_t serial)
{
    PacketStorage<PDSTRUCT_CLIENTQUERY> packet;
    PacketManager::MakePacket(&packet, MOBILE_STATUS_QUERY, serial);
    Send(packet);
}

// A modal yes/no question over the world view.
void Ask(const char* question, CButtonGump::Action yes, CButtonGump::Action no)
{
    (EK_NEW CYesNoGump(question, yes, no, GraphicManager::pMapGump))->PutInGump(nullptr);
}

// A harmful target on a mobile that may not freely be hurt, or a beneficial one on a mobile that
// may not freely be helped.
bool TargetNeedsQuestion(const CDrawItem* item)
{
    // False for null and for anything but a mobile, so a caller that gets true may use the item as
    // a mobile unchecked.
    if (!bNotorietyQuery || item == nullptr || !item->IsMobile())
        return false;
    const auto* mobile = static_cast<const CMobile*>(item);
    return (targMode == HARMFUL && !const_cast<CMobile*>(mobile)->CanFreelyHurt()) ||
           (targMode == BENEFICIAL && !const_cast<CMobile*>(mobile)->CanFreelyHelp());
}

// Corpses piled on one cell open together: every corpse of the object's cell list at its place.
void UseCorpsesAt(CObj* corpse)
{
    // The object may stand anywhere in its cell's list, so the walk first goes back to the head.
    // The object itself is met again on the way forward and used with the others.
    CDrawItem* item = corpse;
    while (item->prev != nullptr)
        item = item->prev;
    for (; item != nullptr; item = item->next)
        if (item->IsObj() && static_cast<CObj*>(item)->IsCorpse() && item->locX == corpse->locX &&
            item->locY == corpse->locY && item->locZ == corpse->locZ)
            CObjectManager::UseObject(static_cast<CObj*>(item));
}

// Where the player will stand once every queued real step not yet acknowledged is taken.
Coords PathStart()
{
    Coords start(MapManager::mapx, MapManager::mapy, MapManager::mapz);
    for (int i = 0; i < MoveManager::MoveQueueSize; ++i) {
        const MOVE_QUEUE_ENTRY& entry = MoveManager::MoveQueue[i];
        // Turns change no position. Two pending steps with dx 1 from x 100 give x 102, while z is
        // replaced by each step's targetZ, so the last step decides it.
        if (entry.acknowledged != 0 || entry.IsTurn())
            continue;
        start.x = static_cast<std::int16_t>(start.x + dx[entry.direction & DIRECTION_MASK]);
        start.y = static_cast<std::int16_t>(start.y + dy[entry.direction & DIRECTION_MASK]);
        start.z = entry.targetZ;
    }
    return start;
}

// The direction 0-7 of the step between two neighbouring nodes, or -1.
int StepDirection(const NODE& from, const NODE& to)
{
    for (int d = 0; d < NUM_DIRECTIONS; ++d)
        if (dx[d] == to.x - from.x && dy[d] == to.y - from.y)
            return d;
    return -1;
}

}  // namespace

CMapGump::CMapGump()
    : CGump(0, 0, nullptr, nullptr, 1, GraphicManager::getGameplayWindowPixelWidth(),
            GraphicManager::getGameplayWindowPixelHeight())
{
    EKReport::message("CMapGump::CMapGump(): begin.\n");
    name = NAME;
    // The gump links itself, so its creator need not do it.
    PutInGump(nullptr);
    if (allowWindowResize)
        CreateGameAreaEdgeGumps();
}

CMapGump::~CMapGump()
{
    EKReport::message("CMapGump::~CMapGump()\n");
    // These globals mirror onMobile and onObj and must not outlive the gump. pMapGump is cleared
    // only when it names this gump, so another one stored there is kept.
    mapOnMobile = nullptr;
    mapOnObj = nullptr;
    if (GraphicManager::pMapGump == this)
        GraphicManager::pMapGump = nullptr;
}

bool CMapGump::InThisGump(int px, int py)
{
    return px >= 0 && px < GraphicManager::getGameplayWindowPixelWidth() && py >= 0 &&
           py < GraphicManager::getGameplayWindowPixelHeight();
}

void CMapGump::HandleLButtonDown(int px, int py)
{
    CGumpManager::ReleaseKybdCapture();
    leftDown = 1;
    // State 1 means an earlier press is still within its double-click time, so this press is the
    // second. The serial from the first press is kept, so a double click reaches the object first
    // pressed even if it has moved since.
    if (leftClickState == 1) {
        leftClickState = 2;
    } else {
        leftClickState = 1;
        leftPressTime = GetTickCount();
        const CDynamicObj* object = ServerObject(CObjectManager::GetObjAtScreenLoc(px, py));
        rememberedSerial = object != nullptr ? object->serial : 0;
    }
    pressX = px;
    pressY = py;
}

void CMapGump::HandleCapturedMouseMove(int px, int py)
{
    if (rightDown != 0 && rightClickState != 0 && MovedFrom(px, py, rightPressX, rightPressY))
        rightClickState = 0;
    if (leftDown != 0 && leftClickState != 0 && MovedFrom(px, py, pressX, pressY)) {
        // Set before the drag starts, because HandleLeftDragStart may clear dragging again. The
        // press point is passed on, as the pointer may have left the pressed item by now.
        dragging = 1;
        leftClickState = 0;
        HandleLeftDragStart(pressX, pressY);
    }
}

void CMapGump::HandleLButtonUp(int px, int py)
{
    leftDown = 0;
    // A release after a drag is no click. A first click outside target mode matches none of these
    // branches: state 1 stays, and MouseUpdate delivers the click later unless a second press
    // comes.
    if (dragging != 0) {
        dragging = 0;
        leftClickState = 0;
    } else if (leftClickState == 2) {
        leftClickState = 0;
        CDynamicObj* remembered = CObjectManager::GetDynamicObjById(rememberedSerial);
        rememberedSerial = 0;
        if (remembered != nullptr)
            HandleDoubleLeftClick(remembered);
        else
            HandleDoubleLeftClick(px, py);
    } else if ((dragStarted == 0 && leftClickState == 0) || MouseManager::GetCurMode() == MOUSE_TARGET) {
        // Target mode does not wait for a second click. Otherwise dragStarted keeps the release
        // from counting as a click when the drag start has already cleared dragging, as it does
        // for a ghost or a picked up object.
        leftClickState = 0;
        HandleSingleLeftClick(px, py);
    }
    dragStarted = 0;
    MouseManager::SetCapture(nullptr);
}

void CMapGump::MouseUpdate()
{
    // rightWalkPending gives a press and release that fall between two updates their one step.
    if (rightDown != 0 || rightWalkPending != 0) {
        rightWalkPending = 0;
        const int direction = MouseManager::MouseDirection(1);
        if (direction >= 0)
            MoveManager::Repeat_Move_Player(direction, -1);
    }
    if (rightClickState == 1 && TimePassed(rightPressTime))
        rightClickState = 0;
    // A single click acts only now, so that a double click does not also send a look. With a
    // double-click time of 500 ms, a press at 1000 released at 1080 acts on the first update after
    // 1500; if still held then, it starts a drag even without movement.
    if (leftClickState == 1 && TimePassed(leftPressTime)) {
        leftClickState = 0;
        rememberedSerial = 0;
        if (leftDown != 0) {
            dragging = 1;
            HandleLeftDragStart(pressX, pressY);
        } else {
            HandleSingleLeftClick(pressX, pressY);
        }
    }
}

void CMapGump::HandleRButtonDown(int px, int py)
{
    rightDown = 1;
    // No time is compared here: MouseUpdate returns state 1 to 0 once the double-click time is
    // over, so a state other than 0 makes this the second press.
    if (rightClickState == 0) {
        rightClickState = 1;
        rightPressTime = GetTickCount();
    } else {
        rightClickState = 2;
    }
    rightPressX = px;
    rightPressY = py;
    rightWalkPending = 1;
}

void CMapGump::HandleRButtonUp(int px, int py)
{
    rightDown = 0;
    if (rightClickState == 2) {
        rightClickState = 0;
        HandleDoubleRightClick(px, py);
    } else if (rightWalkPending != 0 && rightClickState == 0 && MoveManager::fNoMove == 0 &&
               MoveManager::MoveQueuePos >= MoveManager::MoveQueueSize) {
        // The pointer moved away before any tick walked: one step toward it.
        rightWalkPending = 0;
        const int direction = MouseManager::MouseDirection(0);
        if (direction >= 0)
            MoveManager::Repeat_Move_Player(direction, -1);
    }
    // A drag gump keeps the capture, so releasing the right button does not take the pointer from
    // it.
    if (MouseManager::pCapture == nullptr || !MouseManager::pCapture->IsDragGump())
        MouseManager::SetCapture(nullptr);
}

void CMapGump::HandleMouseMove(int px, int py)
{
    MouseManager::SetMouseMode(isTargeting != 0 ? MOUSE_TARGET : MOUSE_NORMAL);
    // Must come before SetOnMobile and SetOnObj, which call Dirty on the old highlight and would
    // touch an item that is gone.
    ForgetDeadHighlights("CMapGump::HandleMouseMove");
    CDrawItem* item = CObjectManager::GetObjAtScreenLoc(px, py);
    const bool highlightsMobiles = PlayerAtWar() || isTargeting != 0;
    CMobile* mobile = highlightsMobiles && item != nullptr && item->IsMobile() && item != pPlayerObject
                          ? static_cast<CMobile*>(item)
                          : nullptr;
    SetOnMobile(mobile);
    CDynamicObj* object = ServerObject(item);
    SetOnObj(object != nullptr && object->IsMoveable() ? object : nullptr);
}

void CMapGump::HandleMouseMoveAway()
{
    ForgetDeadHighlights("CMapGump::HandleMouseMoveAway");
    SetOnMobile(nullptr);
    SetOnObj(nullptr);
}

// A highlighted item that has gone is forgotten without being touched.
void CMapGump::ForgetDeadHighlights(const char* where)
{
    if (onObj != nullptr && !IsLiveItem(onObj)) {
        EKReport::warning("%s: either pointer 'onObj' is not valid, or the data it points to is not valid. object "
                          "'onObj' is corrupted. code would have crashed. setting 'onObj = 0'\n",
                          where);
        onObj = nullptr;
        mapOnObj = nullptr;
    }
    if (onMobile != nullptr && !IsLiveItem(onMobile)) {
        EKReport::warning("%s: either pointer 'onMobile' is not valid, or the data it points to is not valid. "
                          "setting 'onMobile = 0'.\n",
                          where);
        onMobile = nullptr;
        mapOnMobile = nullptr;
    }
}

// The old and the new highlighted mobile are repainted when it changes.
void CMapGump::SetOnMobile(CMobile* mobile)
{
    if (mobile == onMobile)
        return;
    if (onMobile != nullptr)
        onMobile->Dirty();
    onMobile = mobile;
    mapOnMobile = mobile;
    if (mobile != nullptr)
        mobile->Dirty();
}

void CMapGump::ForgetMarkedMobile()
{
    // The marked mobile must still exist here, as SetOnMobile repaints it without a check.
    SetOnMobile(nullptr);
}

void CMapGump::SetOnObj(CDrawItem* item)
{
    if (item == onObj)
        return;
    if (onObj != nullptr)
        onObj->Dirty();
    onObj = item;
    mapOnObj = static_cast<const CObj*>(item);
    if (item != nullptr)
        item->Dirty();
}

void CMapGump::HandleSingleLeftClick(int px, int py)
{
    if (isTargeting != 0 && targetFunc != nullptr) {
        CDrawItem* item = DrawManager::GetDrawItemAtScreenLoc(px, py, targType == TARGET_PLACE ? 0 : 1);
        if (TargetNeedsQuestion(item)) {
            // Targeting ends while the question is open, but targetFunc stays set, because
            // DoTarget calls it after Yes. The item is known to be a mobile here, which the cast
            // below relies on.
            isTargeting = 0;
            targMode = 0;
            SetOnMobile(nullptr);
            item->Dirty();
            targetId = static_cast<CDynamicObj*>(item)->serial;
            Ask(CRIMINAL_QUESTION, &CGump::DoTarget, &CGump::CancelTarget);
            return;
        }
        if (item != nullptr)
            item->Dirty();
        // The item is null when nothing was found under the pointer, and targetFunc receives that
        // null.
        targetFunc(item);
        return;
    }
    CDrawItem* item = CObjectManager::GetObjAtScreenLoc(px, py);
    if (item == nullptr || !item->IsObj())
        return;
    if (CDynamicObj* object = ServerObject(item))
        SendLook(object->serial);
    else
        CObjectManager::LookAt(static_cast<CObj*>(item));
}

void CMapGump::HandleDoubleLeftClick(int px, int py)
{
    CDrawItem* item = CObjectManager::GetObjAtScreenLoc(px, py);
    HandleDoubleLeftClick(item != nullptr && item->IsObj() ? static_cast<CObj*>(item) : nullptr);
}

void CMapGump::HandleDoubleLeftClick(CObj* object)
{
    if (object == nullptr || !object->IsDynamic() || isTargeting != 0)
        return;
    auto* const dynamic = static_cast<CDynamicObj*>(object);
    // The player is tested first, so a double click on oneself means use even in war mode and not
    // an attack.
    if (object == pPlayerObject || (object->IsMobile() && !PlayerAtWar())) {
        SendUse(dynamic->serial);
        return;
    }
    if ((dynamic->serial & CDynamicObj::ITEM_SERIAL_BIT) != 0) {
        if (object->IsCorpse())
            UseCorpsesAt(object);
        else
            CObjectManager::UseObject(object);
        return;
    }
    if (!object->IsMobile())
        return;
    if (bNotorietyQuery && NotorietyCompareColor(static_cast<CMobile*>(object)) == INNOCENT_HIGHLIGHT) {
        // DoAttack reads the serial from here after Yes. No only closes the question, as nothing
        // has been sent yet.
        attackId = dynamic->serial;
        Ask(newNotorietySystem ? CRIMINAL_QUESTION : NOTORIETY_QUESTION, &CGump::DoAttack, &CGump::CloseParentGump);
        return;
    }
    SendAttack(dynamic->serial);
}

void CMapGump::HandleLeftDragStart(int px, int py)
{
    // Set ahead of the early returns, so that HandleLButtonUp does not take the coming release for
    // a click.
    dragStarted = 1;
    if (Player()->IsGhost()) {
        dragging = 0;
        leftClickState = 0;
        return;
    }
    CDrawItem* item = CObjectManager::GetObjAtScreenLoc(px, py);
    if (item != nullptr && item->IsMobile()) {
        PullHealthBar(static_cast<CMobile*>(item));
        return;
    }
    CDynamicObj* object = ServerObject(item);
    // Only one object can be in the drag at a time. When nothing here can be dragged, dragging
    // stays 1 and the release is swallowed.
    if (object != nullptr && CObjectManager::inDrag == 0 && object->IsMoveable()) {
        CObjectManager::GetObject(object, 0);
        dragging = 0;
        leftClickState = 0;
    }
}

// The mobile's status window, or a new health bar, follows the pointer from the middle of its
// small form, and the server is asked for the mobile's status.
void CMapGump::PullHealthBar(CMobile* mobile)
{
    // An open window for the mobile is reused, so pulling twice does not open a second one.
    CGump* window = CGumpManager::GumpIsOpen(mobile, 0, 0, CGumpManager::contains);
    if (window == nullptr && gumpOpeners.status != nullptr) {
        window = gumpOpeners.status(mobile, 1);
        if (window != nullptr)
            window->PutInGump(nullptr);
    }
    if (window == nullptr || !window->IsStatusGump())
        return;
    // The press point is the grip the window is dragged by: a small form 150 wide is held at 75.
    // It is set before the window takes the capture.
    window->pressX = window->minWidth / 2;
    window->pressY = window->minHeight / 2;
    MouseManager::SetCapture(window);
    SendStatusQuery(mobile->serial);
}

void CMapGump::HandleDoubleRightClick(int px, int py)
{
    // A path starts only when none is under way, moving is allowed and MoveQueuePos has reached
    // the queue's end. Entries may still be unacknowledged then, so the search begins at PathStart
    // and not at the current place.
    if (!allowPathfind || PathManager::isDoingPath != 0 || MoveManager::fNoMove != 0 ||
        MoveManager::MoveQueuePos < MoveManager::MoveQueueSize)
        return;
    const CDrawItem* goal = DrawManager::GetDrawItemAtScreenLoc(px, py, 0);
    if (goal == nullptr)
        return;
    const Coords start = PathStart();
    NODE* found = PathManager::FindPath(start.x, start.y, start.z, goal->locX, goal->locY, goal->locZ, PATH_NODES, 0);
    if (found == nullptr)
        found = PathManager::FindPath(start.x, start.y, start.z, goal->locX, goal->locY, goal->locZ, PATH_NODES, 1);
    if (found == nullptr) {
        Player()->Bark("Can't get there", MESSAGE_HUE, MESSAGE_FONT, nullptr, 0);
        return;
    }
    PathManager::StartWalk(found);
    Player()->Bark("Pathfinding!", MESSAGE_HUE, MESSAGE_FONT, nullptr, 0);
}

void CGump::DoTarget()
{
    // Looked up again by serial, as the object may have gone while the question was open; in that
    // case the question just closes.
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(targetId);
    if (object != nullptr && targetFunc != nullptr)
        targetFunc(object);
    CloseParentGump();
}

// The leading :: picks the global CancelTarget; without it this method would call itself.
void CGump::CancelTarget()
{
    ::CancelTarget();
    CloseParentGump();
}

void CGump::DoAttack()
{
    SendAttack(attackId);
    CloseParentGump();
}

void QueryTarget(std::uint32_t serial)
{
    // Unlike a click on the world view, this leaves isTargeting and targMode as they are.
    targetId = serial;
    Ask(CRIMINAL_QUESTION, &CGump::DoTarget, &CGump::CancelTarget);
}

CDynamicObj* HoveredServerObject(int x, int y)
{
    CGump* const under = CGumpManager::GetGumpAt(x, y, nullptr, 0);
    if (under == nullptr || !under->IsMapGump())
        return nullptr;
    // The point is in screen coordinates, while the draw items are looked up relative to the world
    // view's corner.
    return ServerObject(DrawManager::GetDrawItemAtScreenLoc(x - screenLeft, y - screenTop, 1));
}

// A step in a new direction first only turns the player; the node is left on the next tick, when
// the facing is that direction. Whether the move manager took a request is not looked at.
void PathFindUpdate()
{
    // Keeps fewer than three moves queued; the rest of the path waits for later calls.
    if (PathManager::isDoingPath == 0 || MoveManager::MoveQueueSize >= PATH_QUEUE_LIMIT)
        return;
    NODE* const from = PathManager::currentPath;
    PathManager::oldX = from->x;
    PathManager::oldY = from->y;
    PathManager::oldDir = from->direction;
    // The last node has nothing to walk to. DeInit ends the path, so no node is touched after it.
    if (from->next == nullptr) {
        PathManager::DeInit();
        return;
    }
    const int d = StepDirection(*from, *from->next);
    // With nodes leading 2, 2, 4 from a start facing 2, the calls request step, step, turn, step.
    // The turn stores 4 in the current node, so the next call finds the directions equal and
    // advances.
    if (d == PathManager::oldDir)
        PathManager::currentPath = from->next;
    PathManager::currentPath->direction = d;
    // Move_Player is given the direction plus one, wrapped by the mask: 7 becomes 0. For -1 there
    // is no direction to move in, so nothing is requested.
    if (d != -1)
        MoveManager::Move_Player((d + 1) & DIRECTION_MASK, -1, 1);
}
