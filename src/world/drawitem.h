#pragma once
// CDrawItem: the base of everything that stands in the world draw list (land cells, objects,
// mobiles, bands of tall mobiles, missiles). It holds the validity word, the rectangle in world
// pixels, the links of its cell list, the map position and the sort key.
//
// The virtual operations keep their slot order: destructor, Release, DrawClip, CalcRect,
// AddToDrawList, RemoveFromDrawList, IsObj, IsTerrain, IsTexTerr, IsMobile, IsPlayer, IsDynamic,
// IsContainer, IsMissile, IsBigMobComponent, IsPopped, GetFlags, GetSurfaceElev, GetLowestElev,
// GetDirectionalElev, ToVoid.
//
// The draw list itself (the 64 x 64 ring of sorted cell lists, DrawMapThingie) and the bodies of
// the list operations of every kind (src/render/drawlist.cpp) belong to the renderer.

#include <cstdint>

#include "foundation/rect.h"

class CDrawItem {
public:
    // Registers the item with the pointer registry when the registry exists.
    CDrawItem();
    // Leaves the draw list when listed, clears the validity word and unregisters.
    virtual ~CDrawItem();
    CDrawItem(const CDrawItem&) = delete;
    CDrawItem& operator=(const CDrawItem&) = delete;

    // Ends the item's life: this base deletes it; pooled kinds return to their pool.
    virtual void Release();
    // Paints the part of the item inside `clip` (view coordinates).
    virtual void DrawClip(RECT* clip);
    // Sets `rect` from the item's position and picture.
    virtual void CalcRect();
    // Links the item into its cell (first taking it out when listed), computes its rectangle and
    // marks it dirty unless popped.
    virtual void AddToDrawList();
    // Marks the item dirty unless popped and unlinks it; the item must be listed.
    virtual void RemoveFromDrawList();
    virtual bool IsObj() const { return false; }
    virtual bool IsTerrain() const { return false; }
    virtual bool IsTexTerr() const { return false; }
    virtual bool IsMobile() const { return false; }
    virtual bool IsPlayer() const { return false; }
    // True unless overridden; only static map objects answer false.
    virtual bool IsDynamic() const { return true; }
    virtual bool IsContainer() const { return false; }
    virtual bool IsMissile() const { return false; }
    virtual bool IsBigMobComponent() const { return false; }
    // True while the item is not in a cell list.
    virtual bool IsPopped() const { return inList == 0; }
    // The tile data flags of the item's picture; 0 here.
    virtual std::uint32_t GetFlags() const { return 0; }
    virtual int GetSurfaceElev() const { return locZ; }
    virtual int GetLowestElev() const { return locZ; }
    virtual int GetDirectionalElev(int direction) const;
    // Only world objects can be taken into the void: here a broken invariant.
    virtual void ToVoid();

    // Marks the item's screen rectangle for repainting while it is listed.
    void Dirty();

    std::uint32_t validWord;
    RECT rect;
    CDrawItem* next = nullptr;
    CDrawItem* prev = nullptr;
    std::int32_t inList = 0;
    std::int16_t locX = 0;
    std::int16_t locY = 0;
    std::int16_t locZ = 0;
    std::int32_t screenColumn = 0;
    std::int32_t screenRow = 0;
    std::int32_t sortKey = 0;
    // The ring cell (indices 0-63) the item was linked into, so that removal finds it there.
    std::uint8_t cellX = 0;
    std::uint8_t cellY = 0;

    // The shared steps of the kinds' list operations.
    // The first steps of every insertion: out of the list first when listed (asserted gone), then
    // the sort key and the screen cell set.
    void BeginListing(int key);
    // The common insertion: BeginListing, then linked into the ring cell of map cell (x, y),
    // listed, rectangle computed and dirtied unless popped.
    void InsertSorted(int key, int x, int y);
    // Links the item into the ring cell of map cell (x, y) with its current sort key, lists it,
    // computes its rectangle and dirties it unless popped.
    void LinkListed(int x, int y);
    // The common removal of a listed item: dirtied unless popped, unlinked from its cell (a cell
    // whose head is another item although this one has no predecessor is reported in the name of
    // `who`), unlisted.
    void Unlist(const char* who);
    // Sets screenColumn and screenRow from the map cell.
    void SetScreenCell();
};
