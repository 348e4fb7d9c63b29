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
        HELD_PACKET* grown = EK_NEW HELD_PACKET[capacity + GROWTH];
        std::copy(packets, packets + count, grown);
        delete[] packets;
        packets = grown;
        capacity += GROWTH;
    }
    packets[count++] = {bytes, length};
}
