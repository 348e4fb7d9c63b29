#pragma once
// FlatHash: a hash table in one flat array of slots, for registries that take in and let go of
// entries by the thousand. It allocates only when it grows, one block per doubling, never per
// entry; it never shrinks, and clear keeps the slots for the entries to come.
//
// Collisions probe linearly: an entry lies at its key's home slot or after it, with no empty slot
// between, so a lookup stops at the first empty slot. An erase keeps that true by moving back into
// the hole each later entry of the run whose home does not lie between the hole and itself (a
// backward shift), so no tombstones build up over any number of inserts and erases.
//
// The table doubles before it would pass half full. A lookup that misses reads about
// (1 + 1/(1-a)^2)/2 slots at load a: 2.5 at one half, 8.5 at three quarters. Every insert of a new
// key misses first and the slots are a few words wide, so the memory of a half-empty table is the
// cheaper side.
//
// An entry type names its key and says when a slot holds nothing; a value-initialised entry is an
// empty slot:
//     using Key = ...;        a pointer or an unsigned integer
//     Key key() const;
//     bool empty() const;
// Several entries may share a key: all of them lie in the run that reaches from the key's home.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <utility>
#include <vector>

#include "foundation/assertion.h"

// The home slot of a key's bits in a table of 2^bits slots (1 <= bits <= 63): the high bits of
// the key times 2^64 over the golden ratio. Every bit of the key reaches the high bits of the
// product, so pointers, whose low four bits are always zero, and serials counting up spread evenly.
constexpr std::size_t flatHashHome(std::uint64_t keyBits, std::uint32_t bits)
{
    return static_cast<std::size_t>((keyBits * 0x9E3779B97F4A7C15ull) >> (64 - bits));
}

template <typename Entry>
class FlatHash {
public:
    using Key = typename Entry::Key;
    static_assert(std::is_pointer_v<Key> || std::is_unsigned_v<Key>, "a key is a pointer or an unsigned integer");

    // The first entry of the key, or null. An entry pointer holds until the next insert or erase.
    Entry* find(Key key) { return find(key, [](const Entry&) { return true; }); }

    // The first entry of the key for which match(entry) holds, or null.
    template <typename Match>
    Entry* find(Key key, Match match)
    {
        const std::size_t slot = slotOf(key, match);
        return slot != NONE ? &slots[slot] : nullptr;
    }

    [[nodiscard]] bool contains(Key key) const
    {
        return slotOf(key, [](const Entry&) { return true; }) != NONE;
    }

    // Calls visit(entry) for each entry of the key, in no particular order.
    template <typename Visit>
    void forEachOf(Key key, Visit visit) const
    {
        if (count == 0)
            return;
        for (std::size_t slot = home(key); !slots[slot].empty(); slot = after(slot))
            if (slots[slot].key() == key)
                visit(slots[slot]);
    }

    // Adds the entry, which is not empty, beside any others of its key.
    void insert(const Entry& entry)
    {
        EK_ASSERT(!entry.empty());
        if ((count + 1) * 2 > slots.size())
            grow();
        place(entry);
        ++count;
    }

    // Removes an entry that find answered.
    void erase(Entry* entry)
    {
        std::size_t hole = static_cast<std::size_t>(entry - slots.data());
        for (std::size_t slot = after(hole); !slots[slot].empty(); slot = after(slot)) {
            if (stepsBetween(home(slots[slot].key()), slot) < stepsBetween(hole, slot))
                continue;
            slots[hole] = slots[slot];
            hole = slot;
        }
        slots[hole] = Entry{};
        --count;
    }

    void clear()
    {
        std::fill(slots.begin(), slots.end(), Entry{});
        count = 0;
    }

    std::size_t size() const { return count; }
    // A power of two, at least twice the entries; 0 before the first insert.
    std::size_t slotCount() const { return slots.size(); }

private:
    static constexpr std::size_t NONE = ~std::size_t{0};
    static constexpr std::uint32_t FIRST_BITS = 4;

    static std::uint64_t bitsOf(Key key)
    {
        if constexpr (std::is_pointer_v<Key>)
            return reinterpret_cast<std::uintptr_t>(key);
        else
            return key;
    }

    std::size_t home(Key key) const { return flatHashHome(bitsOf(key), bits); }
    std::size_t after(std::size_t slot) const { return (slot + 1) & (slots.size() - 1); }
    // The steps from slot `from` forward to slot `to`, round the table's end.
    std::size_t stepsBetween(std::size_t from, std::size_t to) const { return (to - from) & (slots.size() - 1); }

    template <typename Match>
    std::size_t slotOf(Key key, Match match) const
    {
        if (count == 0)
            return NONE;
        for (std::size_t slot = home(key); !slots[slot].empty(); slot = after(slot))
            if (slots[slot].key() == key && match(slots[slot]))
                return slot;
        return NONE;
    }

    void place(const Entry& entry)
    {
        std::size_t slot = home(entry.key());
        while (!slots[slot].empty())
            slot = after(slot);
        slots[slot] = entry;
    }

    void grow()
    {
        const std::uint32_t grownBits = bits == 0 ? FIRST_BITS : bits + 1;
        const std::vector<Entry> older = std::exchange(slots, std::vector<Entry>(std::size_t{1} << grownBits));
        bits = grownBits;
        for (const Entry& entry : older)
            if (!entry.empty())
                place(entry);
    }

    std::vector<Entry> slots;
    std::uint32_t bits = 0;
    std::size_t count = 0;
};
