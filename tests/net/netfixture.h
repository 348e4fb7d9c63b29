#pragma once
// Shared helpers of the network tests: the dispatched packets, seen through the dispatch observer,
// and a fixture that puts the shared network state back to its start before and after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"

namespace nettest {

using Bytes = std::vector<std::uint8_t>;

// Every packet that reached PacketManager::Dispatch since the fixture started, in order.
std::vector<Bytes>& Dispatched();

class NetTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
};

// A variable packet of the given type and total length, its fields filled with a counting pattern.
Bytes VariablePacket(std::uint8_t type, int length, std::uint8_t fill = 0);
// A fixed packet of the given type with its table length.
Bytes FixedPacket(std::uint8_t type, std::uint8_t fill = 0);

Bytes Join(const std::vector<Bytes>& packets);

}  // namespace nettest
