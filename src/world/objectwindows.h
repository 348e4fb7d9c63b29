#pragma once
// The window hooks of the world model: the few places where a change of a world object reaches
// the windows that show it (containers, paperdolls, vendors, spell books, bulletin boards, maps,
// trades, the minimap) or opens a window of the pick-up. Each hook is named for what the world
// model needs to happen; the window classes themselves live in the in-game windows and answer
// through these hooks.

#include <cstdint>

#include "foundation/rect.h"

class CContainerObj;
class CDynamicObj;
class CGump;
class CMapObj;
class CMobile;

class ObjectWindows {
public:
    // A window that showed a released object forgets it.
    static void ForgetShownObject(CGump* window);
    // A window that closes with its object: a bulletin-board line is removed from its board
    // (`mayBeBoardLine` true for the first window of an object), every other window deleted.
    static void CloseShownWindow(CGump* window, bool mayBeBoardLine);
    // Every top-level container window, and every container window inside a top-level trade
    // window, whose pressed object is `object` forgets it.
    static void ForgetPressedObject(const CDynamicObj* object);
    // Deletes a container's window when the registry knows it; a trade window holding it forgets
    // it first.
    static void DeleteContainerWindow(CGump* window);
    // Deletes every top-level window that shows `object` (a mobile that became hidden, an object
    // leaving the world that a window still showed without holding one of its links).
    static void CloseTopLevelWindowsOf(const CDynamicObj* object);

    // An object entered a container whose window is `window`: a spell-book window redraws, a
    // container window adds the object, a bulletin-board window asks the server for the message.
    static void ContainerGained(CGump* window, CContainerObj* container, CDynamicObj* object);
    // Every container window of the container redraws `area` (window coordinates), or the whole
    // window when `area` is null.
    static void RedrawContainerWindows(const CContainerObj* container, const RECT* area);
    // Every open paperdoll window of the mobile redraws.
    static void RedrawPaperdolls(const CMobile* mobile);
    // The spell-book window of a container, when one is open, redraws.
    static void RedrawSpellBook(const CContainerObj* container);
    // The minimap, when open, rebuilds its picture before the next frame.
    static void RedrawRadar();
    // Every open buy window (a vendor window not in sell mode) of the vendor recomputes its bill
    // for an item and redraws.
    static void RefreshBuyWindows(const CMobile* vendor, std::uint32_t serial);

    // Every effect window is deleted (the map was recentred).
    static void ResetMissiles();
    // Every effect window moves by the view's scroll (dx, dy pixels).
    static void ChangeMissiles(int dx, int dy);
    // Every overhead text follows its object after the view moved.
    static void ReAnchorTexts();
    // The player stepped: the bank box window closes, and every top-level container window whose
    // container is no longer within reach is deleted.
    static void CloseWindowsOutOfReach();
    // Effect windows drawn on the mobile or aimed at it are deleted.
    static void DeleteEffectWindows(const CMobile* mobile);
    // A trade with the mobile is cancelled (the trade cancel goes to the server) and its window
    // deleted.
    static void CancelTrade(CMobile* mobile);
    // Deletes a map item's window, which forgets the map item first and never touches it again.
    static void DeleteMapWindow(CGump* window);
    // Raises the open window of a map item (its course window); false when none is open.
    static bool RaiseMapWindow(const CMapObj* map);

    // Opens the amount picker for a pile and lets it follow the pointer; null when it cannot.
    static CGump* OpenAmountPicker(CDynamicObj* pile);
    // Opens the drag window that carries the picked-up item; null when it cannot.
    static CGump* OpenDragWindow();
    // Deletes the drag window of a pick-up (null: none).
    static void DeleteDragWindow(CGump* window);

    // Every top-level status window that shows the mobile redraws.
    static void RedrawStatusWindows(const CMobile* mobile);
    // The vendor window that shows the mobile, when one is open, is deleted.
    static void CloseVendorWindow(const CMobile* vendor);
    // The window of the player's bank box, when one is open, is deleted.
    static void CloseBankBox();
};

// The object of the open spell-book window, or null.
extern CDynamicObj* pSpellBookObj;
