/*
 * Checks that a GroupedPackets list hands back the address and length of the packets in the order
 * they were added while its array grows, and that clearing empties the list but keeps the grown
 * array.
 */
#include <gtest/gtest.h>

#include <vector>

#include "net/groupedpackets.h"

namespace {

TEST(GroupedPackets, TheListDoublesWhenFullAndKeepsEveryPacketInOrder)
{
    struct Step {
        int added;
        int capacity;
    };
    // The first number is the total added so far: the 17th packet doubles 16 places to 32, while
    // 65536 packets fill the array exactly without another doubling.
    const Step steps[] = {{1, 16}, {16, 16}, {17, 32}, {33, 64}, {1000, 1024}, {65536, 65536}};
    GroupedPackets group;
    std::vector<std::uint8_t> bytes(65536);
    int added = 0;
    for (const Step& step : steps) {
        for (; added < step.added; ++added)
            group.Add(bytes.data() + added, added % 7 + 1);
        EXPECT_EQ(group.Count(), step.added);
        EXPECT_EQ(group.Capacity(), step.capacity) << step.added;
    }
    for (int i = 0; i < group.Count(); ++i) {
        ASSERT_EQ(group.At(i).bytes, bytes.data() + i);
        ASSERT_EQ(group.At(i).length, i % 7 + 1);
    }
}

TEST(GroupedPackets, ClearingKeepsTheArrayForTheNextGroup)
{
    GroupedPackets group;
    std::uint8_t byte = 0;
    for (int i = 0; i < 40; ++i)
        group.Add(&byte, 1);
    group.Clear();
    EXPECT_EQ(group.Count(), 0);
    // Forty packets took the array from 16 over 32 to 64 places.
    EXPECT_EQ(group.Capacity(), 64);
    group.Add(&byte, 2);
    EXPECT_EQ(group.At(0).length, 2);
}

}  // namespace
