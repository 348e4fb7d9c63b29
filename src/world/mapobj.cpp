/*
 * Keeps a map item's pins in a singly linked list that the object owns. HandleCommand turns a
 * command number into an edit of the list, numPins changes with each node added or removed, and
 * the destructor frees what is left.
 */
#include "world/mapobj.h"

#include "foundation/memorymanager.h"
#include "platform/platform.h"
#include "world/objectwindows.h"

CMapObj::CMapObj() = default;

CMapObj::CMapObj(std::uint32_t theSerial, std::uint16_t graphic, std::int8_t theIncrement, int listed)
{
    Identify(theSerial, graphic, theIncrement, listed);
}

CMapObj::~CMapObj()
{
    // Skipped for an object already in the void and during program shutdown.
    if (programShutdown == 0 && inVoid == 0)
        ToVoid();
    if (pMapGump != nullptr)
        ObjectWindows::DeleteMapWindow(pMapGump);
    ClearPins();
}

void CMapObj::Release()
{
    delete this;
}

void CMapObj::HandleCommand(int command, int index, int x, int y)
{
    switch (command) {
    case PIN_APPEND:
        InsertPin(numPins, x, y);
        break;
    case PIN_INSERT:
        InsertPin(index, x, y);
        break;
    case PIN_MOVE:
        if (MAP_PIN* pin = PinAt(index)) {
            pin->x = static_cast<std::uint16_t>(x);
            pin->y = static_cast<std::uint16_t>(y);
        }
        break;
    case PIN_REMOVE:
        RemovePin(index);
        break;
    case PIN_CLEAR:
        ClearPins();
        break;
    default:
        break;
    }
}

MAP_PIN* CMapObj::PinAt(int index) const
{
    if (index < 0)
        return nullptr;
    MAP_PIN* pin = pins;
    // Stops at the end of the list too, so an index past the last pin gives null.
    for (; pin != nullptr && index > 0; --index)
        pin = pin->next;
    return pin;
}

void CMapObj::InsertPin(int index, int x, int y)
{
    if (index < 0 || index > numPins)
        return;
    // Walks the links rather than the nodes, so the head needs no special case. With index equal
    // to numPins, link ends on the null tail and the pin is appended; the new node takes over the
    // old *link before it is overwritten.
    MAP_PIN** link = &pins;
    for (int i = 0; i < index; ++i)
        link = &(*link)->next;
    *link = EK_NEW MAP_PIN{static_cast<std::uint16_t>(x), static_cast<std::uint16_t>(y), *link};
    ++numPins;
}

void CMapObj::RemovePin(int index)
{
    if (index < 0 || index >= numPins)
        return;
    MAP_PIN** link = &pins;
    for (int i = 0; i < index; ++i)
        link = &(*link)->next;
    MAP_PIN* const removed = *link;
    *link = removed->next;
    delete removed;
    --numPins;
}

void CMapObj::ClearPins()
{
    while (pins != nullptr) {
        MAP_PIN* const next = pins->next;
        delete pins;
        pins = next;
    }
    numPins = 0;
}
