// The flat table against a standard map through long runs of inserts and erases, probe runs cut
// in their middle and round the table's end, keys that differ only in their high bits, and the
// promise that it allocates only when it grows.

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <random>
#include <set>
#include <type_traits>
#include <unordered_map>
#include <vector>

#include "foundation/flathash.h"
#include "foundation/memorymanager.h"

namespace {

struct NUMBER_ENTRY {
    using Key = std::uint64_t;
    std::uint64_t number = 0;
    std::uint32_t value = 0;  // 0 in an empty slot, so that 0 is a key like any other
    Key key() const { return number; }
    bool empty() const { return value == 0; }
};

struct POINTER_ENTRY {
    using Key = const void*;
    const void* pointer = nullptr;
    std::uint32_t value = 0;
    Key key() const { return pointer; }
    bool empty() const { return pointer == nullptr; }
};

template <typename Key>
Key KeyFromBits(std::uint64_t bits)
{
    if constexpr (std::is_pointer_v<Key>)
        return reinterpret_cast<Key>(static_cast<std::uintptr_t>(bits));
    else
        return bits;
}

struct KEY_FAMILY {
    const char* name;
    std::uint64_t (*bitsOf)(std::uint32_t n);
};

// The keys the registries meet, and keys that share all their low bits. None is 0, the null
// pointer.
const KEY_FAMILY KEY_FAMILIES[] = {
    {"counting serials", [](std::uint32_t n) { return std::uint64_t{0x40000000} + n; }},
    {"16-byte aligned pointers", [](std::uint32_t n) { return std::uint64_t{0x7F3A00001000} + 16 * std::uint64_t{n}; }},
    {"page-aligned pointers", [](std::uint32_t n) { return std::uint64_t{0x7F3A00000000} + 4096 * std::uint64_t{n}; }},
    {"alike below bit 32", [](std::uint32_t n) { return std::uint64_t{n + 1} << 32; }},
    {"alike below bit 52", [](std::uint32_t n) { return std::uint64_t{n + 1} << 52; }},
};

// Numbers take 0 as a key like any other.
const KEY_FAMILY FROM_ZERO = {"from zero", [](std::uint32_t n) { return std::uint64_t{n}; }};

constexpr std::uint32_t POOL = 700;

using Reference = std::unordered_map<std::uint64_t, std::uint32_t>;

template <typename Entry>
void ExpectSameAsReference(FlatHash<Entry>& table, const Reference& reference, const KEY_FAMILY& family)
{
    ASSERT_EQ(table.size(), reference.size());
    ASSERT_TRUE(std::has_single_bit(table.slotCount()));
    ASSERT_GE(table.slotCount(), 2 * table.size());
    for (std::uint32_t n = 0; n < POOL; ++n) {
        const std::uint64_t bits = family.bitsOf(n);
        const auto key = KeyFromBits<typename Entry::Key>(bits);
        const auto expected = reference.find(bits);
        const Entry* found = table.find(key);
        ASSERT_EQ(found != nullptr, expected != reference.end()) << family.name << " key " << n;
        ASSERT_EQ(table.contains(key), found != nullptr) << family.name << " key " << n;
        if (found != nullptr) {
            ASSERT_EQ(found->value, expected->second) << family.name << " key " << n;
        }
    }
}

// Inserts favoured, then erases, then both alike: the table grows while full of entries, and
// erases cut runs of every length in their middle.
template <typename Entry>
void RunAgainstReference(const KEY_FAMILY& family)
{
    constexpr std::uint32_t OPERATIONS = 6000;
    std::mt19937 random(20261220);
    FlatHash<Entry> table;
    Reference reference;
    std::uint32_t growths = 0;
    for (std::uint32_t operation = 1; operation <= OPERATIONS; ++operation) {
        const std::uint32_t insertPercent = operation < 2000 ? 75 : operation < 4000 ? 25 : 50;
        const std::uint64_t bits = family.bitsOf(random() % POOL);
        const auto key = KeyFromBits<typename Entry::Key>(bits);
        const std::size_t slotsBefore = table.slotCount();
        if (random() % 100 < insertPercent) {
            if (Entry* found = table.find(key))
                found->value = operation;
            else
                table.insert({key, operation});
            reference[bits] = operation;
        } else {
            if (Entry* found = table.find(key))
                table.erase(found);
            reference.erase(bits);
        }
        if (table.slotCount() != slotsBefore && table.size() > 1)
            ++growths;
        if (operation % 50 == 0)
            ExpectSameAsReference(table, reference, family);
    }
    ExpectSameAsReference(table, reference, family);
    EXPECT_GE(growths, 5u) << family.name;
}

TEST(FlatHash, NumberKeysAgreeWithAMapThroughThousandsOfInsertsAndErases)
{
    for (const KEY_FAMILY& family : KEY_FAMILIES)
        RunAgainstReference<NUMBER_ENTRY>(family);
    RunAgainstReference<NUMBER_ENTRY>(FROM_ZERO);
}

TEST(FlatHash, PointerKeysAgreeWithAMapThroughThousandsOfInsertsAndErases)
{
    for (const KEY_FAMILY& family : KEY_FAMILIES)
        RunAgainstReference<POINTER_ENTRY>(family);
}

// The first `wanted` keys whose home, in a table of 2^bits slots, is `home`.
std::vector<std::uint64_t> KeysWithHome(std::size_t home, std::uint32_t bits, std::size_t wanted)
{
    std::vector<std::uint64_t> keys;
    for (std::uint64_t key = 1; keys.size() < wanted; ++key)
        if (flatHashHome(key, bits) == home)
            keys.push_back(key);
    return keys;
}

void ExpectHolds(FlatHash<NUMBER_ENTRY>& table, const Reference& present, const std::vector<std::uint64_t>& everyKey)
{
    EXPECT_EQ(table.size(), present.size());
    for (const std::uint64_t key : everyKey) {
        const NUMBER_ENTRY* found = table.find(key);
        const auto expected = present.find(key);
        ASSERT_EQ(found != nullptr, expected != present.end()) << key;
        if (found != nullptr) {
            EXPECT_EQ(found->value, expected->second) << key;
        }
    }
}

void EraseKey(FlatHash<NUMBER_ENTRY>& table, Reference& present, std::uint64_t key)
{
    NUMBER_ENTRY* const found = table.find(key);
    ASSERT_NE(found, nullptr) << key;
    table.erase(found);
    present.erase(key);
}

// A run wrapping round the table's end: three keys of the second last slot, one of the last,
// and one of slot 2 standing at its home. An erase in the middle moves back the entries whose
// home lies at or before the hole and leaves the one at its home.
TEST(FlatHash, ErasesInTheMiddleOfARunRoundTheEndKeepEveryOtherKeyFound)
{
    FlatHash<NUMBER_ENTRY> table;
    for (std::uint32_t n = 1; n <= 8; ++n)
        table.insert({n, n});
    table.clear();
    const std::size_t slots = table.slotCount();
    const auto bits = static_cast<std::uint32_t>(std::countr_zero(slots));
    const std::vector<std::uint64_t> shared = KeysWithHome(slots - 2, bits, 3);
    const std::uint64_t ofLast = KeysWithHome(slots - 1, bits, 1)[0];
    const std::uint64_t ofSlotTwo = KeysWithHome(2, bits, 1)[0];
    const std::vector<std::uint64_t> everyKey = {shared[0], shared[1], shared[2], ofLast, ofSlotTwo};

    Reference present;
    std::uint32_t value = 0;
    for (const std::uint64_t key : everyKey) {
        table.insert({key, ++value});
        present[key] = value;
    }
    ASSERT_NO_FATAL_FAILURE(ExpectHolds(table, present, everyKey));

    const std::uint64_t eraseOrder[] = {shared[1], shared[0], ofSlotTwo, ofLast, shared[2]};
    for (const std::uint64_t key : eraseOrder) {
        ASSERT_NO_FATAL_FAILURE(EraseKey(table, present, key));
        ASSERT_NO_FATAL_FAILURE(ExpectHolds(table, present, everyKey));
        table.insert({shared[1], ++value});
        present[shared[1]] = value;
        ASSERT_NO_FATAL_FAILURE(ExpectHolds(table, present, everyKey));
        ASSERT_NO_FATAL_FAILURE(EraseKey(table, present, shared[1]));
        ASSERT_NO_FATAL_FAILURE(ExpectHolds(table, present, everyKey));
    }
    EXPECT_EQ(table.slotCount(), slots);
}

TEST(FlatHash, EntriesOfOneKeyAreEachFoundAndErasedAlone)
{
    FlatHash<NUMBER_ENTRY> table;
    constexpr std::uint64_t KEY = 0x40000010;
    for (std::uint32_t value = 1; value <= 5; ++value)
        table.insert({KEY, value});
    table.insert({KEY + 1, 9});
    table.erase(table.find(KEY, [](const NUMBER_ENTRY& entry) { return entry.value == 3; }));

    std::multiset<std::uint32_t> seen;
    table.forEachOf(KEY, [&seen](const NUMBER_ENTRY& entry) { seen.insert(entry.value); });
    EXPECT_EQ(seen, (std::multiset<std::uint32_t>{1, 2, 4, 5}));
    EXPECT_EQ(table.find(KEY, [](const NUMBER_ENTRY& entry) { return entry.value == 3; }), nullptr);
    ASSERT_NE(table.find(KEY + 1), nullptr);
    EXPECT_EQ(table.find(KEY + 1)->value, 9u);
    EXPECT_EQ(table.size(), 5u);
}

TEST(FlatHash, ClearForgetsEveryEntryAndKeepsTheSlots)
{
    FlatHash<NUMBER_ENTRY> table;
    for (std::uint32_t n = 1; n <= 100; ++n)
        table.insert({n, n});
    const std::size_t slots = table.slotCount();
    table.clear();
    EXPECT_EQ(table.size(), 0u);
    EXPECT_EQ(table.slotCount(), slots);
    for (std::uint64_t n = 1; n <= 100; ++n)
        EXPECT_FALSE(table.contains(n)) << n;
    table.forEachOf(1, [](const NUMBER_ENTRY&) { ADD_FAILURE() << "an entry outlived the clear"; });
}

TEST(FlatHash, AnEmptyTableFindsNothing)
{
    FlatHash<POINTER_ENTRY> table;
    int object = 0;
    EXPECT_EQ(table.find(&object), nullptr);
    EXPECT_FALSE(table.contains(&object));
    EXPECT_EQ(table.slotCount(), 0u);
}

// A thousand keys into two thousand slots land on as many homes as chance would give, or more,
// whatever their low bits: a home taken from the low bits alone would put the aligned pointers
// on an eighth of the slots or fewer.
TEST(FlatHash, KeysAlikeInTheirLowBitsSpreadOverTheHomes)
{
    constexpr std::uint32_t BITS = 11;
    constexpr std::uint32_t KEYS = 1024;
    for (const KEY_FAMILY& family : KEY_FAMILIES) {
        std::set<std::size_t> homes;
        for (std::uint32_t n = 0; n < KEYS; ++n)
            homes.insert(flatHashHome(family.bitsOf(n), BITS));
        EXPECT_GE(homes.size(), KEYS * 3 / 4) << family.name;
    }
}

// The recorded heap counts every allocation: a table grown to its size makes none over any
// number of erases and inserts, nor when refilled after a clear.
TEST(FlatHash, AllocatesOnlyWhenItGrows)
{
    constexpr std::uint32_t COUNT = 1000;
    FlatHash<NUMBER_ENTRY> table;
    const MemoryManager::Figures before = MemoryManager::figures();
    for (std::uint32_t n = 1; n <= COUNT; ++n)
        table.insert({n * 16, n});
    const MemoryManager::Figures grown = MemoryManager::figures();
    EXPECT_LT(grown.numAllocatedBlocks - before.numAllocatedBlocks, COUNT / 50);
    for (std::uint32_t round = 0; round < 3; ++round) {
        for (std::uint32_t n = 1; n <= COUNT; ++n)
            table.erase(table.find(n * 16));
        for (std::uint32_t n = 1; n <= COUNT; ++n)
            table.insert({n * 16, n});
    }
    table.clear();
    for (std::uint32_t n = 1; n <= COUNT; ++n)
        table.insert({n * 16, n});
    EXPECT_EQ(MemoryManager::figures().numAllocatedBlocks, grown.numAllocatedBlocks);
    EXPECT_EQ(table.size(), COUNT);
}

}  // namespace
