#pragma once
// SerialIndex: the dynamic objects by serial, kept beside the dynamic list so that a serial is
// found without walking the list. Each object stands under the serial it has, with the number of
// its push, so that of several objects of one serial the one pushed last is found, as a walk of
// the list from its head (where pushes go) finds it. The entries sit in a flat table that
// allocates only as it grows, never per object.

#include <cstdint>

#include "foundation/flathash.h"

class CDynamicObj;

class SerialIndex {
public:
    // The object enters under its serial, as pushed now.
    void Add(CDynamicObj* object);
    // The object leaves; nothing when it is not there.
    void Remove(const CDynamicObj* object);
    // Sets the object's serial; an object in the index moves under the new one and keeps its push.
    void Rename(CDynamicObj* object, std::uint32_t serial);
    // The object of that serial pushed last, or null.
    CDynamicObj* Find(std::uint32_t serial) const;
    // Forgets every object.
    void Clear();

private:
    struct ENTRY {
        using Key = std::uint32_t;
        std::uint64_t push = 0;
        CDynamicObj* object = nullptr;  // null in an empty slot
        std::uint32_t serial = 0;
        Key key() const { return serial; }
        bool empty() const { return object == nullptr; }
    };

    // The object's entry under its present serial, or null.
    ENTRY* Locate(const CDynamicObj* object);

    FlatHash<ENTRY> entries;
    std::uint64_t pushes = 0;
};
