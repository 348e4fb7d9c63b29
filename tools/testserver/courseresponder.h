#pragma once
// The map item of the sample world's game server: it lies near the player; a use of it opens its
// course window (0x90) over the painted region with four pins (0x56, command 1), and a request to
// edit (0x56, command 6) is granted (command 7 with 1).

#include <cstdint>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class CourseResponder {
public:
    static constexpr std::uint32_t MAP = 0x40000105;
    // Where the map item lies, from the player's start.
    static constexpr int MAP_DX = 0, MAP_DY = 3;
    // The course window: its art and the world rectangle it shows in a map area of its size.
    static constexpr std::uint16_t ART = 5021;
    static constexpr int AREA_X1 = 864, AREA_Y1 = 864, AREA_X2 = 1312, AREA_Y2 = 1312;
    static constexpr int MAP_WIDTH = 224, MAP_HEIGHT = 224;
    struct Pin {
        int x;
        int y;
    };
    // The pins of the course, in the packet's picture coordinates.
    static constexpr Pin PINS[] = {{40, 60}, {100, 90}, {150, 150}, {190, 110}};

    // The map item's report (0x1A) at the world entry.
    std::vector<WirePacket> Enter() const;
    // The answers to one whole packet of the client; none for a packet the course does not take.
    std::vector<WirePacket> Answer(const WirePacket& packet) const;

    static WirePacket Command(std::uint8_t command, std::uint8_t value, int x, int y);
};

}  // namespace testserver
