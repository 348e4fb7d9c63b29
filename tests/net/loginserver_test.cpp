/*
 * Exercises ChooseServer, which turns the current entry of the login server list (argument 0) or
 * of the backup list (argument 1) into serverIP and serverPort. The tests fill the lists, set the
 * matching index global and read the shared globals back, so a call is judged by the state it
 * leaves as well as by its return value.
 */
#include <gtest/gtest.h>

#include "app/loginservers.h"
#include "net/loginserver.h"
#include "netfixture.h"
#include "platform/platform.h"
#include "support/testsupport.h"

namespace {

class ChooseServerTest : public nettest::NetTest {};

TEST_F(ChooseServerTest, NumericEntryGivesItsAddressAndPort)
{
    AddLoginServer("10.1.2.3,2593", false);
    AddLoginServer("127.0.0.1,7775", false);
    currentLoginServ = 1;
    isConnected = 1;
    connectedToUserserv = 1;
    ektest::LogWatch log;
    EXPECT_TRUE(ChooseServer(0));
    EXPECT_EQ(serverIP, 0x7F000001u);
    EXPECT_EQ(serverPort, 7775);
    EXPECT_EQ(isConnected, 0);
    EXPECT_EQ(connectedToUserserv, 0);
    EXPECT_TRUE(log.contains("File:loginserver.cpp, Function:ChooseServer: begin.\n"));
}

TEST_F(ChooseServerTest, HostEntryIsResolved)
{
    AddLoginServer("127.0.0.1,7775", false);
    AddLoginServer("localhost,2593", true);
    currentBackupLoginServ = 0;
    EXPECT_TRUE(ChooseServer(1));
    EXPECT_EQ(serverIP, 0x7F000001u);
    EXPECT_EQ(serverPort, 2593);
}

TEST_F(ChooseServerTest, EntryOutsideTheListStartsAgainAtTheFirst)
{
    AddLoginServer("127.0.0.2,7775", false);
    currentLoginServ = -1;
    EXPECT_TRUE(ChooseServer(0));
    EXPECT_EQ(currentLoginServ, 0);
    EXPECT_EQ(serverIP, 0x7F000002u);
}

TEST_F(ChooseServerTest, NoLoginServerIsReportedAndChoosesNothing)
{
    serverIP = 0x7F000009u;
    ektest::LogWatch log;
    EXPECT_FALSE(ChooseServer(0));
    EXPECT_FALSE(ChooseServer(1));
    EXPECT_EQ(programShutdown, 0);
    EXPECT_EQ(serverIP, 0x7F000009u);
    EXPECT_TRUE(log.contains("EKReport::error: ChooseServer: no login server is configured.\n"));
    EXPECT_TRUE(log.contains("EKReport::error: ChooseServer: no backup login server is configured.\n"));
}

TEST_F(ChooseServerTest, EntryWithoutAnAddressIsSkipped)
{
    // An empty host name is never handed to the resolver; 0.0.0.0 is no address either.
    AddLoginServer(",2593", false);
    AddLoginServer("0.0.0.0,2593", false);
    serverIP = 0x7F000009u;
    for (const int entry : {0, 1}) {
        currentLoginServ = entry;
        // A fresh watch for each entry keeps the first entry's message from satisfying the check
        // for the second.
        ektest::LogWatch log;
        EXPECT_FALSE(ChooseServer(0)) << entry;
        EXPECT_EQ(serverIP, 0x7F000009u);
        EXPECT_TRUE(log.contains("has no address; skipped.\n")) << log.text();
    }
}

}  // namespace
