#include <gtest/gtest.h>

#include <ctime>

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/keepalive.h"
#include "net/netglobals.h"
#include "netfixture.h"

namespace {

class KeepAliveTest : public nettest::NetTest {
protected:
    // One step of the keep-alive at `seconds`.
    void stepAt(std::time_t seconds)
    {
        mainLoopSecs = seconds;
        KeepAlive();
    }
};

TEST_F(KeepAliveTest, NoPingIsDueWhileNotConnected)
{
    stepAt(100000);
    stepAt(100500);
    EXPECT_EQ(lastPingTime, 100500);
}

// The first ping after connecting follows more than 60 seconds after the last unconnected step;
// each ping (0x73 with sequence 0, two bytes) goes into the connection's output.
TEST_F(KeepAliveTest, TheFirstPingComesAMinuteAfterConnecting)
{
    CApp::pSock = EK_NEW CClientSock();
    stepAt(200000);
    isConnected = 1;
    stepAt(200060);
    EXPECT_EQ(lastPingTime, 200000);
    EXPECT_EQ(CApp::pSock->OutputCount(), 0);
    stepAt(200061);
    EXPECT_EQ(lastPingTime, 200061);
    EXPECT_EQ(CApp::pSock->OutputCount(), 2);
    stepAt(200100);
    EXPECT_EQ(lastPingTime, 200061);
    isConnected = 0;
    connectedToUserserv = 1;
    stepAt(200122);
    EXPECT_EQ(lastPingTime, 200122);
    EXPECT_EQ(CApp::pSock->OutputCount(), 4);
}

TEST_F(KeepAliveTest, APingDueWithoutAConnectionObjectOnlyMovesTheTime)
{
    stepAt(300000);
    isConnected = 1;
    stepAt(300061);
    EXPECT_EQ(lastPingTime, 300061);
}

}  // namespace
