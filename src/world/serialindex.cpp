/*
 * Keeps entries in a hash table keyed by serial, where objects sharing a serial coexist and the
 * push number ranks them. Lookup of an object goes through its current serial, so an indexed
 * object's serial must change through Rename, or its entry is lost.
 */
#include "world/serialindex.h"

#include "world/dynamicobj.h"

void SerialIndex::Add(CDynamicObj* object)
{
    entries.insert({++pushes, object, object->serial});
}

void SerialIndex::Remove(const CDynamicObj* object)
{
    if (ENTRY* const found = Locate(object))
        entries.erase(found);
}

void SerialIndex::Rename(CDynamicObj* object, std::uint32_t serial)
{
    ENTRY* const found = Locate(object);
    object->serial = serial;
    if (found == nullptr)
        return;
    // Copied out before the erase, since the key cannot change in place.
    ENTRY moved = *found;
    entries.erase(found);
    moved.serial = serial;
    entries.insert(moved);
}

CDynamicObj* SerialIndex::Find(std::uint32_t serial) const
{
    const ENTRY* latest = nullptr;
    // With pushes 3 and 7 under one serial, 7 wins in either visiting order.
    entries.forEachOf(serial, [&latest](const ENTRY& entry) {
        if (latest == nullptr || entry.push > latest->push)
            latest = &entry;
    });
    return latest != nullptr ? latest->object : nullptr;
}

void SerialIndex::Clear()
{
    entries.clear();
}

SerialIndex::ENTRY* SerialIndex::Locate(const CDynamicObj* object)
{
    return entries.find(object->serial, [object](const ENTRY& entry) { return entry.object == object; });
}
