#pragma once
// CMulti: a building or ship made of many static pieces that the server reports as one item, its
// host. Each shown piece of the multi's record list is a plain CObj component standing at the
// host's position plus the piece's offset; the components move with the host.

#include <cstdint>

#include "world/coords.h"

class CObj;

struct MULTI_COMPONENT {
    CObj* object;
    std::int16_t x;
    std::int16_t y;
    std::int16_t z;
    MULTI_COMPONENT* prev;
    MULTI_COMPONENT* next;
};

class CMulti {
public:
    explicit CMulti(int number);
    // Deletes the components unless component deletion is disabled.
    ~CMulti();
    CMulti(const CMulti&) = delete;
    CMulti& operator=(const CMulti&) = delete;

    // Appends a component at its offsets from the host and widens the radius to it.
    void AddComponent(CObj* object, int x, int y, int z);
    // Every component leaves the world (when in it) and enters it again at `position` plus its
    // offsets; the multi is then placed.
    void Move(Coords position);
    // Releases every component object (unless disabled) and frees the records.
    void DeleteAllComponents();
    // Nonzero: the component objects outlive the multi (they are released as world objects).
    void DisableComponentDelete(int disable);

    MULTI_COMPONENT* firstComponent = nullptr;
    MULTI_COMPONENT* lastComponent = nullptr;
    std::int32_t multiNumber;
    std::int32_t componentDeleteDisabled = 0;
    // The largest distance of a component's offset from the host; range tests widen by it.
    std::int32_t radius = 0;
    // 1 when every component stands in the world at the host's current position.
    std::int32_t placed = 0;
};
