#pragma once
// CDynamicObj: an object the server knows by its serial (bit 30 set for items, clear for
// mobiles; bit 31 marks a dead mobile). Every one that exists is linked into
// CObjectManager::masterDynamicObjectList from its construction (or from NewDynamicObj) until its
// Release, except local containers and map items made unlisted.

#include <cstdint>

#include "world/obj.h"

class CContainerObj;
class CMobile;
class CMulti;

class CDynamicObj : public CObj {
public:
    static constexpr std::uint32_t ITEM_SERIAL_BIT = 0x40000000;
    static constexpr std::uint32_t DEAD_SERIAL_BIT = 0x80000000;
    static constexpr std::uint8_t STATUS_MOVABLE = 0x20;
    static constexpr std::uint8_t STATUS_WAR_MODE = 0x40;
    static constexpr std::uint8_t STATUS_HIDDEN = 0x80;
    static constexpr int NUM_WINDOWS = 3;
    static constexpr int MAX_MOVEABLE_WEIGHT = 90;

    // Linked at the head of the dynamic list unless a dynamic block is being built.
    CDynamicObj();
    ~CDynamicObj() override;

    // Links at the head of the dynamic list and clears the holder, windows, multi, status, layer
    // and light.
    void Init();

    // Back to the dynamic pool, out of wherever it was.
    void Release() override;
    bool IsDynamic() const override { return true; }
    // Out of the world, a container or a mobile's layer, and the windows that show it close.
    void ToVoid() override;
    // Into a container at a position of its window; the object must be in the void. The kinds
    // of container that keep their contents sorted (graphics 11000 and 4006, spell books) insert
    // in order.
    void ToContainer(CContainerObj* container, Coords position);
    // Onto a mobile's layer; the object must be in the void. A layer outside 0-29 is refused
    // (false, the object stays in the void); an object already on the layer must have been
    // released by the caller.
    [[nodiscard]] bool ToEquipped(CMobile* mobile, int layer);
    bool IsEquipped() const override;
    bool IsMoveable() const override;

    // The player's own light level (only the player has one).
    void LightChange(int level);
    // Sets the serial, the graphic (its top two bits cleared) and the increment; `listed` 0
    // takes the object out of the dynamic list so that serial lookup does not find it.
    void Identify(std::uint32_t theSerial, std::uint16_t graphic, std::int8_t theIncrement, int listed = 1);

    std::uint32_t serial = 0;
    CContainerObj* containedBy = nullptr;
    CDynamicObj* pNextDynamic = nullptr;
    CDynamicObj* pPrevDynamic = nullptr;
    // Windows that show this object and close with it; the first may be a bulletin-board line.
    CGump* windows[NUM_WINDOWS] = {};
    CMulti* pMulti = nullptr;
    std::uint8_t status = 0;
    std::uint8_t eqPos = 0;
    std::int32_t personalLightLevel = 0;
    // What a vendor's price list (0x74) says of an item the vendor offers: its name (allocated
    // with new[], freed with the object; null for none) and its price in gold per piece.
    char* vendorName = nullptr;
    std::uint32_t vendorPrice = 0;
    // 1 while linked into the dynamic list.
    std::uint8_t inDynamicList = 0;

protected:
    // What Release and the destructor share before the object leaves the dynamic list.
    void ReleaseAttachments();

private:
    // Links the object into the contents before `before` (null: at the end) and takes its place.
    void InsertIntoContents(CContainerObj* container, CObj* before, Coords position);
    void ToContainerSortX(CContainerObj* container, Coords position);
    void ToContainerSortY(CContainerObj* container, Coords position);
    void ToContainerSortQty(CContainerObj* container, Coords position);
    // Leaves the holder; answers the vendor whose buy windows must recompute their bill, or null.
    const CMobile* LeaveHolder(CContainerObj* holder);
    void RedrawLeftArea(const CContainerObj* holder) const;
    void CloseWindows();
};

// A plain server item from the dynamic pool, linked at the head of the dynamic list.
CDynamicObj* NewDynamicObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment);

extern std::int32_t numDynamics;
extern std::int32_t maxDynamics;
extern bool inNewDynamic;
