/*
 * Carries out what the world model asks of the windows that show its objects: open, raise, redraw,
 * detach or close them. Window pointers held by objects are checked with Live before use, since
 * the window may already be gone. Requests about one object that may be shown in several windows
 * walk the window manager's list and compare each window's pObj. Walks that delete windows use
 * GumpWalk, while those that only redraw or update follow pNext directly.
 */
#include "world/objectwindows.h"

#include "foundation/memorymanager.h"
#include "frontend/coursegump.h"
#include "gui/draggump.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "ingame/bbgump.h"
#include "ingame/bblinegump.h"
#include "ingame/containergump.h"
#include "ingame/paperdollgump.h"
#include "ingame/radargump.h"
#include "ingame/spellbookgump.h"
#include "ingame/statusgump.h"
#include "ingame/tradegump.h"
#include "world/containerobj.h"
#include "world/mapobj.h"
#include "world/mobile.h"

CDynamicObj* pSpellBookObj = nullptr;

namespace {

// The window manager's id of the amount picker.
constexpr int AMOUNT_PICKER_ID = 49;

// Null is tested first. The file and line handed on are those of this helper, not of its caller.
bool Live(CGump* window)
{
    return window != nullptr && IsLiveGump(window, __FILE__, __LINE__);
}

}  // namespace

// The window stays open but no longer points at the object, so the object can go before its
// window.
void ObjectWindows::ForgetShownObject(CGump* window)
{
    if (Live(window))
        window->pObj = nullptr;
}

// A message board line that has a board is removed through the board, which keeps its list of
// lines; other windows, and a line without a board, are deleted directly.
void ObjectWindows::CloseShownWindow(CGump* window, bool mayBeBoardLine)
{
    if (!Live(window))
        return;
    if (mayBeBoardLine && window->IsBBLineGump()) {
        CBBLineGump* const line = static_cast<CBBLineGump*>(window);
        if (CBBGump* const board = line->Board()) {
            board->RemoveLine(line);
            // The line has been handed to the board, so it must not be deleted again below.
            return;
        }
    }
    delete window;
}

// Goes through all container windows, not just the one of the item's own container. Nothing is
// deleted on the way, so following pNext is enough.
void ObjectWindows::ForgetPressedObject(const CDynamicObj* object)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (CContainerGump* container = AsContainerWindow(window))
            container->ForgetItem(object);
}

void ObjectWindows::DeleteContainerWindow(CGump* window)
{
    if (Live(window))
        delete window;
}

void ObjectWindows::CloseTopLevelWindowsOf(const CDynamicObj* object)
{
    // The loop deletes windows as it goes, and reading pNext from a deleted one would be invalid;
    // the walker supplies the next window instead.
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (window->pObj == object)
            delete window;
}

// The first matching kind decides: a spell book redraws its frame, a board asks for the new
// object's summary, and another container window adds the item. A window of no such kind is left
// as it is.
void ObjectWindows::ContainerGained(CGump* window, CContainerObj*, CDynamicObj* object)
{
    if (!Live(window))
        return;
    if (window->IsSpellBookGump())
        static_cast<CSpellBookGump*>(window)->RedrawFrame();
    else if (window->IsBBGump())
        static_cast<CBBGump*>(window)->AskForSummary(object);
    else if (CContainerGump* container = AsContainerWindow(window))
        container->AddToGump(object);
}

// A null area redraws the whole window. The walk does not stop at the first match, so each window
// showing the container is redrawn.
void ObjectWindows::RedrawContainerWindows(const CContainerObj* container, const RECT* area)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext) {
        CContainerGump* const shown = AsContainerWindow(window);
        if (shown == nullptr || shown->pObj != container)
            continue;
        if (area != nullptr)
            shown->RedrawFrame(*area);
        else
            shown->RedrawWhole();
    }
}

void ObjectWindows::RedrawPaperdolls(const CMobile* mobile)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (CPaperdollGump* doll = AsPaperdollWindow(window); doll != nullptr && doll->pObj == mobile)
            doll->RedrawFrame();
}

// `container` must not be null. Nothing happens if its window is not live or is not a spell book.
void ObjectWindows::RedrawSpellBook(const CContainerObj* container)
{
    CGump* const window = container->pContainerGump;
    if (Live(window) && window->IsSpellBookGump())
        static_cast<CSpellBookGump*>(window)->RedrawFrame();
}

// Marked only: a burst of world changes rebuilds the minimap once, before the next frame.
void ObjectWindows::RedrawRadar()
{
    // The kind is checked before the cast, as the manager holds the radar as a plain CGump.
    if (CGump* radar = CGumpManager::pRadarGump; radar != nullptr && radar->IsRadarGump())
        static_cast<CRadarGump*>(radar)->MarkForRebuild();
}

void ObjectWindows::ResetMissiles()
{
    CGumpManager::ResetMissiles();
}

void ObjectWindows::ChangeMissiles(int dx, int dy)
{
    CGumpManager::ChangeMissiles(dx, dy);
}

void ObjectWindows::ReAnchorTexts()
{
    CGumpManager::ReAnchor();
}

void ObjectWindows::CloseWindowsOutOfReach()
{
    // Closed whatever the distance, and before the walk begins, so the walk does not start on a
    // window that is about to be deleted.
    CloseBankBox();
    GumpWalk walk(CGumpManager::contains);
    while (CGump* window = walk.Next())
        if (window->IsContainerGump() && window->pObj != nullptr && !window->pObj->WithinReach())
            delete window;
}

void ObjectWindows::RefreshBuyWindows(const CMobile*, std::uint32_t) {}

void ObjectWindows::DeleteEffectWindows(const CMobile* mobile)
{
    DeleteEffectsOf(mobile);
}

void ObjectWindows::CancelTrade(CMobile* mobile)
{
    CGump* const window = mobile->pTradeGump;
    // Cleared before the cancel and the deletion, so the mobile no longer leads to a window that
    // is going away. It is cleared even when the window turns out not to be live.
    mobile->pTradeGump = nullptr;
    CTradeGump* const trade = Live(window) ? AsTradeWindow(window) : nullptr;
    if (trade == nullptr)
        return;
    // The cancel has to be sent while the window still exists.
    trade->SendCancel();
    delete trade;
}

void ObjectWindows::DeleteMapWindow(CGump* window)
{
    if (!Live(window))
        return;
    // A course window drops its map before it is deleted, so its destruction does not work on that
    // map.
    if (window->IsCourseGump())
        static_cast<CCourseGump*>(window)->ForgetMap();
    delete window;
}

// False means there was no live window to raise; UseObject then sends the use request.
bool ObjectWindows::RaiseMapWindow(const CMapObj* map)
{
    if (map == nullptr || !Live(map->pMapGump))
        return false;
    map->pMapGump->MoveToTop(0);
    return true;
}

// May give null when no window could be opened; GetObject tests for that.
CGump* ObjectWindows::OpenAmountPicker(CDynamicObj* pile)
{
    return CGumpManager::OpenGump(pile, AMOUNT_PICKER_ID, nullptr, 0);
}

// Opened by GetObject after the pick-up state is filled in, because the drag window reads it.
CGump* ObjectWindows::OpenDragWindow()
{
    return EK_NEW CDragGump();
}

void ObjectWindows::DeleteDragWindow(CGump* window)
{
    if (window != nullptr && IsLiveGump(window, __FILE__, __LINE__))
        delete window;
}

// Redraws each status window of this mobile and leaves those of others alone.
void ObjectWindows::RedrawStatusWindows(const CMobile* mobile)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (CStatusGump* status = AsStatusWindow(window); status != nullptr && status->pObj == mobile)
            status->RedrawFrame();
}

void ObjectWindows::CloseVendorWindow(const CMobile*) {}

// Does nothing without a live bank box, so CloseWindowsOutOfReach can call it without asking
// first.
void ObjectWindows::CloseBankBox()
{
    if (Live(CGumpManager::pSafetyDepositBox))
        delete CGumpManager::pSafetyDepositBox;
}
