#pragma once
// The item reports the sample world's responders share, over the land of the sample world.

#include <cstdint>

#include "wirewriter.h"

namespace testserver {

// The height of the sample world's land at a cell.
int LandHeight(int x, int y);

// 0x1A of an item standing at a cell; an amount is sent when it is above 1.
WirePacket ItemReport(std::uint32_t serial, std::uint16_t graphic, std::uint16_t amount, int x, int y);

}  // namespace testserver
