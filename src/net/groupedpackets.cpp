/*
 * Grows the array of packet addresses and lengths; the packet bytes themselves are neither copied
 * nor freed here.
 */
#include "net/groupedpackets.h"

#include <algorithm>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

GroupedPackets::GroupedPackets()
{
    EKReport::message("GroupedPackets::GroupedPackets(): begin.\n");
}

GroupedPackets::~GroupedPackets()
{
    delete[] packets;
}

void GroupedPackets::Add(std::uint8_t* bytes, int length)
{
    if (count == capacity) {
        // Capacities run 16, 32, 64 and so on; the old array is freed after its entries are
        // copied.
        const int grownCapacity = capacity == 0 ? FIRST_CAPACITY : capacity * 2;
        HELD_PACKET* grown = EK_NEW HELD_PACKET[grownCapacity];
        std::copy(packets, packets + count, grown);
        delete[] packets;
        packets = grown;
        capacity = grownCapacity;
    }
    packets[count++] = {bytes, length};
}
