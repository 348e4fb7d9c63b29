#include "world/serialindex.h"

#include "world/dynamicobj.h"

void SerialIndex::Add(CDynamicObj* object)
{
    entries.emplace(object->serial, ENTRY{++pushes, object});
}

void SerialIndex::Remove(const CDynamicObj* object)
{
    const Entries::iterator found = Locate(object);
    if (found != entries.end())
        entries.erase(found);
}

void SerialIndex::Rename(CDynamicObj* object, std::uint32_t serial)
{
    const Entries::iterator found = Locate(object);
    if (found == entries.end()) {
        object->serial = serial;
        return;
    }
    const ENTRY entry = found->second;
    entries.erase(found);
    object->serial = serial;
    entries.emplace(serial, entry);
}

CDynamicObj* SerialIndex::Find(std::uint32_t serial) const
{
    const ENTRY* latest = nullptr;
    const auto [first, last] = entries.equal_range(serial);
    for (auto at = first; at != last; ++at)
        if (latest == nullptr || at->second.push > latest->push)
            latest = &at->second;
    return latest != nullptr ? latest->object : nullptr;
}

void SerialIndex::Clear()
{
    entries.clear();
}

SerialIndex::Entries::iterator SerialIndex::Locate(const CDynamicObj* object)
{
    const auto [first, last] = entries.equal_range(object->serial);
    for (auto at = first; at != last; ++at)
        if (at->second.object == object)
            return at;
    return entries.end();
}
