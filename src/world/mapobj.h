#pragma once
// CMapObj: a map item with a list of pins that the server edits and the map window draws.

#include <cstdint>

#include "world/dynamicobj.h"

struct MAP_PIN {
    std::uint16_t x;
    std::uint16_t y;
    MAP_PIN* next;
};

class CMapObj : public CDynamicObj {
public:
    enum PinCommand : int {
        PIN_APPEND = 1,
        PIN_INSERT = 2,
        PIN_MOVE = 3,
        PIN_REMOVE = 4,
        PIN_CLEAR = 5,
    };

    CMapObj();
    // `listed` 0 takes the new map out of the dynamic list again, as for containers.
    CMapObj(std::uint32_t serial, std::uint16_t graphic, std::int8_t increment, int listed);
    ~CMapObj() override;

    // Deleted through the virtual destructor.
    void Release() override;
    bool IsMap() const override { return true; }

    // Edits the pins: 1 appends (x, y), 2 inserts at position index (0..count), 3 moves pin index,
    // 4 removes pin index (0..count-1 for both), 5 removes all. An index outside the list, or
    // another command, changes nothing; the count always follows the list.
    void HandleCommand(int command, int index, int x, int y);
    // Pin number index, or null.
    MAP_PIN* PinAt(int index) const;

    MAP_PIN* pins = nullptr;
    std::int32_t numPins = 0;
    CGump* pMapGump = nullptr;

private:
    void InsertPin(int index, int x, int y);
    void RemovePin(int index);
    void ClearPins();
};
