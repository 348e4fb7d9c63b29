#pragma once
// What the windows send to the server, as the server receives it: the scripted test server on
// 127.0.0.1 in a thread of the test, which undoes the client's cipher and keeps every packet, and
// a connection of the client to it in CApp::pSock for the life of the object.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "testserver.h"

namespace guitest {

class WireCapture {
public:
    using Bytes = std::vector<std::uint8_t>;

    WireCapture() : server(Scenario())
    {
        EXPECT_TRUE(server.Listen()) << server.Failure();
        thread = std::thread([this] { played = server.Run(TIMEOUT_MS); });
        previous = CApp::pSock;
        savedSeed = connectionSeed;
        connectionSeed = SEED;
        CApp::pSock = EK_NEW CClientSock();
        EXPECT_EQ(CApp::pSock->Connect(LOOPBACK, server.Port("game")), 1);
    }
    ~WireCapture()
    {
        Close();
        CApp::pSock = previous;
        connectionSeed = savedSeed;
    }
    WireCapture(const WireCapture&) = delete;
    WireCapture& operator=(const WireCapture&) = delete;

    // Sends what is left, closes the connection and answers every packet the server received, in
    // order.
    std::vector<Bytes> Packets()
    {
        Close();
        std::vector<Bytes> packets;
        for (const testserver::ReceivedPacket& packet : server.Packets())
            packets.push_back(packet.bytes);
        return packets;
    }

private:
    static constexpr std::uint32_t LOOPBACK = 0x7F000001u;
    static constexpr std::uint32_t SEED = 0x0A0B0C0Du;
    static constexpr int TIMEOUT_MS = 8000;

    static testserver::Scenario Scenario()
    {
        testserver::Scenario scenario;
        std::string error;
        EXPECT_TRUE(testserver::ParseScenario("listen game\naccept game\nseed\nwait-close\n", scenario, error))
            << error;
        return scenario;
    }

    void Close()
    {
        if (CApp::pSock != nullptr && CApp::pSock != previous) {
            CApp::pSock->ForceAllSend();
            delete CApp::pSock;
            CApp::pSock = previous;
        }
        if (thread.joinable())
            thread.join();
        EXPECT_TRUE(played) << server.Failure();
    }

    testserver::TestServer server;
    std::thread thread;
    bool played = false;
    CClientSock* previous = nullptr;
    std::uint32_t savedSeed = 0;
};

}  // namespace guitest
