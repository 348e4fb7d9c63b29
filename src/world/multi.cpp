/*
 * Keeps a linked list of piece objects with their offsets from a host and puts them into the world
 * as one group. AddComponent appends to the list, Move walks it from the front, and
 * DeleteAllComponents, which the destructor also runs, empties it.
 */
#include "world/multi.h"

#include <algorithm>
#include <cstdlib>

#include "foundation/memorymanager.h"
#include "world/obj.h"

CMulti::CMulti(int number) : multiNumber(number) {}

CMulti::~CMulti()
{
    DeleteAllComponents();
}

void CMulti::AddComponent(CObj* object, int x, int y, int z)
{
    auto* component = EK_NEW MULTI_COMPONENT{object,
                                              static_cast<std::int16_t>(x),
                                              static_cast<std::int16_t>(y),
                                              static_cast<std::int16_t>(z),
                                              lastComponent,
                                              nullptr};
    if (lastComponent != nullptr)
        lastComponent->next = component;
    else
        firstComponent = component;
    lastComponent = component;
    // The offsets are small: the distance on the map is the larger of the two.
    radius = std::max({radius, std::abs(x), std::abs(y)});
}

void CMulti::Move(Coords position)
{
    for (MULTI_COMPONENT* component = firstComponent; component != nullptr; component = component->next) {
        CObj* const object = component->object;
        // ToWorld asserts that the object is in the void, so a piece still standing in the world
        // leaves it first. With the host at x 100, a piece of offset -3 lands at 97.
        if (object->inVoid == 0)
            object->ToVoid();
        object->ToWorld(Coords(position.x + component->x, position.y + component->y, position.z + component->z));
    }
    placed = 1;
}

void CMulti::DeleteAllComponents()
{
    while (MULTI_COMPONENT* component = firstComponent) {
        // The next record is read before this one is freed.
        firstComponent = component->next;
        if (componentDeleteDisabled == 0)
            component->object->Release();
        delete component;
    }
    lastComponent = nullptr;
    placed = 0;
    multiNumber = -1;
}

void CMulti::DisableComponentDelete(int disable)
{
    componentDeleteDisabled = disable;
}
