#pragma once
// SerialIndex: the dynamic objects by serial, kept beside the dynamic list so that a serial is
// found without walking the list. Each object stands under the serial it has, with the number of
// its push, so that of several objects of one serial the one pushed last is found, as a walk of
// the list from its head (where pushes go) finds it.

#include <cstdint>
#include <unordered_map>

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
        std::uint64_t push;
        CDynamicObj* object;
    };
    using Entries = std::unordered_multimap<std::uint32_t, ENTRY>;

    Entries::iterator Locate(const CDynamicObj* object);

    Entries entries;
    std::uint64_t pushes = 0;
};
