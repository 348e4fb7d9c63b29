#pragma once
// CContainerObj: a dynamic object with contents. The contents list reuses the world link pair of
// its members; its head is `contents`. Mobiles and corpses are containers too.

#include <cstdint>

#include "world/dynamicobj.h"

class CBigMobComponent;

class CContainerObj : public CDynamicObj {
public:
    CContainerObj();
    // `listed` 0 takes the new container out of the dynamic list again, so that serial lookup
    // does not find it; the packet handlers pass 1.
    CContainerObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment, int listed);
    ~CContainerObj() override;

    // Deleted through the virtual destructor.
    void Release() override;
    bool IsContainer() const override { return true; }
    // Graphics 3834 and 3643.
    bool IsSpellbook() const override;

    // Releases the first member until the contents are empty.
    void DeleteContents();
    // True for the container itself and for anything inside it at any depth.
    bool Contains(const CObj* object) const;
    // Releases every band of a large picture; a band list read from freed memory is reported in
    // the name of `who` and dropped.
    void ReleaseBands(const char* who = "CContainerObj::ReleaseBands: ");
    // The first half of the container kinds' insertion (src/render/drawlist.cpp): lists the item,
    // computes its rectangle (and so its cell shift), moves (x, y) east by the shift, links it there
    // and dirties it unless popped. The sort key and screen cell are set by the caller.
    void AddToDrawListContainer(int& x, int& y);
    // Cuts the part of the rectangle below bandStart into bands 44 rows high, the k-th listed in
    // cell (x + k, y + k).
    void MakeBands(int x, int y);

    CDynamicObj* contents = nullptr;
    CGump* pContainerGump = nullptr;
    CBigMobComponent* bigMobComponents = nullptr;
    // Where the bands start (a world pixel row) and how many cells east the container is listed;
    // both computed by the kinds' CalcRect.
    std::int32_t bandStart = 0;
    std::int32_t cellShift = 0;
    // Set when its destruction begins: what it releases in turn (a trading mobile among its
    // contents, say) may come back to it, and must leave it to the destruction under way.
    std::uint8_t releasing = 0;
};
