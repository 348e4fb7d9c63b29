#pragma once
// CObjectManager: the owner of the world. Every world object is linked into its intrusive lists
// (links inside the objects, so linking never allocates); the tile data tables, the pick-up
// state of an item being dragged and the store of saved overhead texts live here too.
//
// Lists (head, and end where one is kept):
//   masterObjectList        every object in the world; appended at the end (world link)
//   masterDynamicObjectList every CDynamicObj that exists, wherever it is; pushed at the head
//   masterMobileList        every CMobile; pushed at the head
//   masterLightList         world objects and worn items with the light flag; pushed at the head
//   masterFoliageList       world objects with the foliage flag; pushed at the head
//   masterMultiCompList     the components of multis; pushed at the head
//   animList                world objects whose graphic's tile data has the animation flag
// A container's contents list reuses the world link of its members.
//
// Serial lookup answers what a walk of the dynamic list from its head would find, the object
// pushed last of those with the serial, through an index beside the list (SerialIndex), which
// the pushes, removals and SetSerial keep.

#include <cstdint>

#include "world/coords.h"
#include "foundation/list.h"
#include "world/tiledata.h"

class CBarkInfo;
class CContainerObj;
class CDrawItem;
class CDynamicObj;
class CGump;
class CMobile;
class CObj;

class CObjectManager {
public:
    static constexpr int CULL_RANGE = 18;
    static constexpr int REACH_RANGE = 3;
    static constexpr int NUM_PICKED_UP_LAYERS = 26;  // ResetAll releases the player's layers 0-25

    static void startup();
    static void shutdown();
    // Empties the world before a new login; the player object and its layers 26-29 stay.
    static void ResetAll();
    // Other mobiles' motion, idle and item animations; once per world tick (mobilemotion.cpp).
    static void UpdateMovement();

    // The first object with that serial in the dynamic list, or null.
    static CDynamicObj* GetDynamicObjById(std::uint32_t serial);
    // Tile data questions about a graphic.
    static bool IsMap(int graphic);
    static bool IsContainer(int graphic);
    static bool HasGenericArt(int graphic);

    // Reads "tiledata.mul" into the tables; a missing file is logged and leaves them empty.
    static void LoadTileData();

    // Server reports (see serverupdates.cpp).
    // An object in the world. `direction` bit 7: running.
    static void HandleMove(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment, std::uint16_t amount,
                           int x, int y, std::int8_t z, std::uint8_t direction, std::uint16_t hue,
                           std::uint8_t flags);
    // An object put into a container at (x, y) of its window.
    static void HandleObjToObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment,
                               std::uint16_t amount, int x, int y, std::uint32_t containerSerial, std::uint16_t hue);

    // Requests on an object (see objectrequests.cpp).
    // Double click: the use request, or a scroll's spell.
    static void UseObject(CObj* object);
    // Single click on a static: its name over it.
    static void LookAt(CObj* object);
    // Pick up `amount` of an item (0: all, or the amount picker for a stackable pile).
    static void GetObject(CDynamicObj* item, int amount);

    // The item (never land) under view pixel (x, y) from the renderer's picking, validated; null
    // for none or an invalid one.
    static CDrawItem* GetObjAtScreenLoc(int x, int y);
    // The first object (from the end of the world list) at (x, y) whose height range holds z.
    static CObj* GetObjWithZAt(Coords position);
    static bool IsLegalDropLocation(int x, int y);
    // The height at which an item dropped on the cell comes to rest.
    static int FindDropAltitudeAt(int x, int y);

    // The overhead text store (see barkinfo.cpp).
    // Copies the object's texts into the store; before the server's deletion releases it.
    static void SaveBarks(CObj* object);
    // Shows the stored texts of the object's serial again, with their old expiry.
    static void GetBarks(CObj* object);
    // Ages the store; once a second. An entry 5 seconds old is dropped.
    static void AgeBarks();

    // List operations (push at the head, unlink keeping head and end right).
    static void AddMultiComp(CObj* object);
    static void RemoveMultiComp(CObj* object);
    static void AddLight(CObj* object);
    static void RemoveLight(CObj* object);
    static void AddFoliage(CObj* object);
    static void RemoveFoliage(CObj* object);
    static void AddAnim(CObj* object);
    static void RemoveAnim(CObj* object);
    static void AppendToWorld(CObj* object);
    static void RemoveFromWorld(CObj* object);
    static void PushDynamic(CDynamicObj* object);
    static void RemoveDynamic(CDynamicObj* object);
    // Sets a dynamic object's serial, by which GetDynamicObjById finds it from then on.
    static void SetSerial(CDynamicObj* object, std::uint32_t serial);
    static void PushMobile(CMobile* mobile);
    static void RemoveMobile(CMobile* mobile);

    static CObj* masterObjectList;
    static CObj* masterObjectListEnd;
    static CDynamicObj* masterDynamicObjectList;
    static CDynamicObj* masterDynamicObjectListEnd;
    static CMobile* masterMobileList;
    static CObj* masterLightList;
    static CObj* masterLightListEnd;
    static CObj* masterFoliageList;
    static CObj* masterFoliageListEnd;
    static CObj* masterMultiCompList;
    static CObj* masterMultiCompListEnd;
    static CObj* animList;
    static CObj* ghostObjList;
    static std::int32_t mobileCount;

    static ITEM_TILE_DATA* itemTileData;
    static LAND_TILE_DATA* terrTileData;
    static std::int32_t maxItemTile;
    static std::int32_t maxTerrTile;

    // The pick-up state: set by GetObject, read by the drag window and the server's answers.
    static std::int32_t inDrag;
    static CGump* pDragGump;
    static Coords lockedLoc;
    static std::uint16_t lockedType;
    static std::int8_t lockedFrame;
    static std::uint32_t lockedId;
    static std::uint16_t lockedHue;
    static std::uint16_t lockedQuantity;
    static std::uint8_t lockedState;
    static std::uint32_t lockedFlags;
    static CContainerObj* pLockedContainer;
    static CMobile* pLockedMobile;
    static std::int32_t lockedEqPos;
    // The serials of pLockedContainer and pLockedMobile (0: none). Either may be released while
    // the pick-up waits for the server; its answer finds them again by serial.
    static std::uint32_t lockedContainerId;
    static std::uint32_t lockedMobileId;

    static CList<CBarkInfo> barkInfoList;

private:
    static void ReleaseWorld();
};

// The serial of the last object used.
extern std::uint32_t lastObjUsed;
// 1 while a container's whole contents are put into it: its window then skips the repaint of
// each item and is redrawn once at the end.
extern std::int32_t isDoingMulti;

// The hue rule of reported objects: a hue number (low 14 bits) of 0 keeps only the 0x8000 flag;
// a number above 2999 becomes 1 with the 0x4000 and 0x8000 flags kept; other hues stay.
std::uint16_t MakeHueValid(std::uint16_t hue);
