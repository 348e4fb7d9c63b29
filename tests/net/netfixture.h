#pragma once
// Shared helpers of the network tests: the dispatched packets, seen through the dispatch observer,
// and a fixture that puts the shared network state back to its start before and after each test.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "testserver.h"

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

// A test server playing its scenario in a thread of its own.
class ServerRun {
public:
    explicit ServerRun(const std::string& text, int timeoutMilliseconds = 8000);
    ~ServerRun();
    ServerRun(const ServerRun&) = delete;
    ServerRun& operator=(const ServerRun&) = delete;

    std::uint16_t Port(const char* name = "login") const { return server.Port(name); }
    // Waits for the end of the scenario; true when it was played whole.
    bool Finish();
    const testserver::TestServer& Server() const { return server; }

private:
    testserver::TestServer server;
    std::thread thread;
    bool played = false;
};

}  // namespace nettest
