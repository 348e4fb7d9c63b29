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
    // Releases every band of a large picture.
    void ReleaseBands();

    CDynamicObj* contents = nullptr;
    CGump* pContainerGump = nullptr;
    CBigMobComponent* bigMobComponents = nullptr;
    // Where the bands start (a world pixel row) and how many cells east the container is listed;
    // both computed by the kinds' CalcRect.
    std::int32_t bandStart = 0;
    std::int32_t cellShift = 0;
};
