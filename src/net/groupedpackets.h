#pragma once
// The packets of a server-marked group, held in place in the buffer being framed until the
// group's end marker arrives. The list keeps only where each packet lies and how long it is.

#include <cstdint>

struct HELD_PACKET {
    std::uint8_t* bytes;
    int length;
};

class GroupedPackets {
public:
    GroupedPackets();
    ~GroupedPackets();
    GroupedPackets(const GroupedPackets&) = delete;
    GroupedPackets& operator=(const GroupedPackets&) = delete;

    // Appends one packet. A full array doubles (to FIRST_CAPACITY entries at first), so that a
    // group of many small packets costs time in proportion to their number.
    void Add(std::uint8_t* bytes, int length);
    // Forgets every held packet; the array is kept.
    void Clear() { count = 0; }

    int Count() const { return count; }
    const HELD_PACKET& At(int index) const { return packets[index]; }
    // The framing moves held packets within their buffer and records their new places here.
    HELD_PACKET& At(int index) { return packets[index]; }
    int Capacity() const { return capacity; }

    static constexpr int FIRST_CAPACITY = 16;

private:
    int count = 0;
    int capacity = 0;
    HELD_PACKET* packets = nullptr;
};
