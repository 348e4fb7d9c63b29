// The ping test: scores over given times, the judging of arriving datagrams, and whole tests on
// loopback: the client's own datagrams coming back to it, and the scripted server's UDP echo.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <thread>

#include "app/app.h"
#include "net/gameservers.h"
#include "net/pingtest.h"
#include "net/udpsocket.h"
#include "netfixture.h"
#include "netfixture.h"

namespace {

using nettest::Screens;

// Host byte order; code that fills a sockaddr passes it through htonl first.
constexpr std::uint32_t LOOPBACK = 0x7F000001u;

// One row fills all passes with one time and then overwrites the first pass, so a single odd pass
// can be set against 19 equal ones.
struct SCORE_CASE {
    const char* what;
    std::uint32_t every;    // the time of every pass
    std::uint32_t first;    // the first pass's time instead
    std::uint16_t score;
};

// A time of 0 stands for a missing echo and costs 200, so one missing pass among 5 ms ones gives
// 19 * 5 + 200 = 295. The score is 16 bits wide: 20 * 4000 = 80000 must stop at 65535. In the last
// row a plain 32-bit sum would wrap, 0xFFFFFFFF + 19 giving 18, so the sum itself must not wrap
// either.
const SCORE_CASE SCORE_CASES[] = {
    {"no echo at all", 0, 0, 20 * 200},
    {"5 ms every pass", 5, 5, 100},
    {"the same millisecond counts 1", 1, 1, 20},
    {"one pass missing", 5, 0, 19 * 5 + 200},
    {"slow echoes saturate", 4000, 4000, 65535},
    {"one huge time saturates", 1, 0xFFFFFFFFu, 65535},
};

class PingScoreCase : public testing::TestWithParam<SCORE_CASE> {};

TEST_P(PingScoreCase, Scores)
{
    const SCORE_CASE& c = GetParam();
    std::uint32_t times[PING_PASSES];
    std::fill(std::begin(times), std::end(times), c.every);
    times[0] = c.first;
    EXPECT_EQ(PingScore(times), c.score) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, PingScoreCase, testing::ValuesIn(SCORE_CASES));

// Zero is kept for a missing echo, so an echo within the same millisecond has to count as 1.
// Across the wrap the unsigned difference still holds: 3 - 0xFFFFFFFE is 5.
TEST(PingElapsed, AtLeastOneAndAcrossTheClocksWrap)
{
    EXPECT_EQ(PingElapsed(1000, 1000), 1u);
    EXPECT_EQ(PingElapsed(1000, 1005), 5u);
    EXPECT_EQ(PingElapsed(0xFFFFFFFEu, 3), 5u);
}

struct ECHO_CASE {
    const char* what;
    int length;
    std::uint8_t index;
    std::uint8_t pass;
    std::uint32_t from;
    std::uint16_t port;
    EchoVerdict verdict;
};

constexpr std::uint32_t SERVER_A = 0x7F000001u;
constexpr std::uint32_t SERVER_B = 0x7F000002u;
constexpr std::uint16_t PORT = 12000;

// A wrong length, address or port makes a datagram IGNORED. One of the right size from a listed
// server and port, but with a server or pass number that does not fit, is BOGUS. In the last row
// index 1 belongs to SERVER_B while the datagram comes from SERVER_A.
const ECHO_CASE ECHO_CASES[] = {
    {"an echo of server 1, pass 19", 40, 1, 19, SERVER_B, PORT, EchoVerdict::COUNTED},
    {"too short", 4, 0, 0, SERVER_A, PORT, EchoVerdict::IGNORED},
    {"too long", 41, 0, 0, SERVER_A, PORT, EchoVerdict::IGNORED},
    {"from an unlisted address", 40, 0, 0, 0x0A000001u, PORT, EchoVerdict::IGNORED},
    {"from another port", 40, 0, 0, SERVER_A, PORT + 1, EchoVerdict::IGNORED},
    {"a server past the list", 40, 2, 0, SERVER_A, PORT, EchoVerdict::BOGUS},
    {"a negative server", 40, 0xFF, 0, SERVER_A, PORT, EchoVerdict::BOGUS},
    {"a pass past 19", 40, 0, 20, SERVER_A, PORT, EchoVerdict::BOGUS},
    {"another server's datagram", 40, 1, 0, SERVER_A, PORT, EchoVerdict::BOGUS},
};

class EchoCase : public testing::TestWithParam<ECHO_CASE> {};

TEST_P(EchoCase, IsJudged)
{
    const ECHO_CASE& c = GetParam();
    const std::uint32_t servers[] = {SERVER_A, SERVER_B};
    const PING_TARGETS targets{servers, 2, PORT};
    // Larger than any length in the table, so the 41 byte case still lies within the buffer.
    std::uint8_t datagram[64] = {};
    // Byte 2 carries the server's index and byte 3 the pass; the other bytes stay zero in these
    // cases.
    datagram[2] = c.index;
    datagram[3] = c.pass;
    // The times and starts are globals shared by all cases; without the clearing, the 7 of the
    // counted case could show up in a later one.
    std::memset(pingTimes, 0, sizeof pingTimes);
    // Only the slot of server 1, pass 19 gets a start, so the counted echo taken at 5007 must
    // store 5007 - 5000 = 7.
    pingStart[1][19] = 5000;
    EXPECT_EQ(TakeEcho(datagram, c.length, c.from, c.port, targets, 5007), c.verdict) << c.what;
    if (c.verdict == EchoVerdict::COUNTED)
        EXPECT_EQ(pingTimes[1][19], 7u);
    else
        EXPECT_EQ(pingTimes[1][19], 0u);
}

INSTANTIATE_TEST_SUITE_P(Table, EchoCase, testing::ValuesIn(ECHO_CASES));

// A UDP port of 127.0.0.1 free at the moment.
std::uint16_t FreeUdpPort()
{
    const int probe = ::socket(AF_INET, SOCK_DGRAM, 0);
    // The port stays zero, which makes bind choose a free one; getsockname then reads it back.
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(LOOPBACK);
    socklen_t length = sizeof address;
    ::bind(probe, reinterpret_cast<sockaddr*>(&address), sizeof address);
    ::getsockname(probe, reinterpret_cast<sockaddr*>(&address), &length);
    ::close(probe);
    return ntohs(address.sin_port);
}

class PingTest : public nettest::NetTest {
protected:
    // Puts every server on loopback and gives its connection entry the mark 7777, so a test can
    // tell an entry that was scored from one that was left alone.
    void ListServers(int count)
    {
        ReplaceGameServerList(count);
        for (int n = 0; n < count; ++n) {
            CApp::serverIPs[n] = LOOPBACK;
            CApp::connection[n] = 7777;
        }
    }
};

TEST_F(PingTest, OwnDatagramsComeBackOnLoopback)
{
    // A server at the client's own port: every datagram it sends arrives at its own socket.
    ListServers(2);
    const std::uint16_t port = FreeUdpPort();
    TestPings(port, port);
    for (int n = 0; n < 2; ++n) {
        // Each pass counts at least 1, so 20 passes cannot score below 20. A score of 20 * 200
        // would mean that no echo was counted.
        EXPECT_GE(CApp::connection[n], PING_PASSES) << n;
        EXPECT_LT(CApp::connection[n], PING_PASSES * PING_MISSING_MS) << n;
    }
    EXPECT_TRUE(Screens().messages.empty()) << Screens().LastMessage().text;
    EXPECT_EQ(Screens().calls.front(), "SetWaitCursor 1");
    EXPECT_EQ(Screens().calls.back(), "SetWaitCursor 0");
}

TEST_F(PingTest, ScriptedServerEchoesEveryDatagram)
{
    // The sleep keeps the scenario from ending while the pings are still under way.
    nettest::ServerRun run("echo ping\nsleep 3000\n");
    ListServers(3);
    // Local port 0 leaves the choice of the client's port to the system.
    TestPings(0, run.Port("ping"));
    ASSERT_TRUE(run.Finish()) << run.Server().Failure();
    for (int n = 0; n < 3; ++n) {
        EXPECT_LT(CApp::connection[n], PING_PASSES * PING_MISSING_MS) << n;
        // Stricter than the score, which would stay under the limit even with some echoes lost: a
        // nonzero time in each slot shows that every pass was answered.
        for (int pass = 0; pass < PING_PASSES; ++pass)
            EXPECT_NE(pingTimes[n][pass], 0u) << n << " " << pass;
    }
}

TEST_F(PingTest, BogusEchoIsReportedOncePerTest)
{
    // A server that answers every datagram with one naming a server past the list.
    CUdpSocket server;
    ASSERT_TRUE(server.Open());
    ASSERT_TRUE(server.Bind(0));
    ListServers(1);
    std::thread answering([&server] {
        // Ends after 20 answers or after 3 seconds without a datagram, so the join below cannot
        // wait forever. A datagram of another size is not answered or counted.
        for (int answered = 0; answered < PING_PASSES && server.WaitReadable(3000);) {
            std::uint8_t datagram[PING_DATAGRAM_BYTES];
            std::uint32_t ip = 0;
            std::uint16_t port = 0;
            if (server.ReceiveFrom(datagram, sizeof datagram, &ip, &port) != PING_DATAGRAM_BYTES)
                continue;
            // Only one server is listed, so index 5 is past the list while address, port and
            // length are all right.
            datagram[2] = 5;
            server.SendTo(datagram, sizeof datagram, ip, port);
            ++answered;
        }
    });
    TestPings(0, server.LocalPort());
    // The thread uses the socket by reference and must end before the socket goes out of scope.
    answering.join();
    int bogus = 0;
    for (const auto& message : Screens().messages)
        bogus += message.text == "Bogus return ping" ? 1 : 0;
    EXPECT_EQ(bogus, 1);
    // All 20 echoes were refused, so every pass counts as missing: 20 * 200 = 4000.
    EXPECT_EQ(CApp::connection[0], PING_PASSES * PING_MISSING_MS);
}

TEST_F(PingTest, FailedBindScoresNothing)
{
    // Holds its port for the whole test, so the client's own bind to that port must fail.
    CUdpSocket taken;
    ASSERT_TRUE(taken.Open());
    ASSERT_TRUE(taken.Bind(0));
    ListServers(2);
    // Times left from an earlier test: scoring them after the failed bind would give 20 * 3 = 60
    // in place of the 7777 checked below.
    std::fill(&pingTimes[0][0], &pingTimes[0][0] + MAX_PING_SERVERS * PING_PASSES, 3u);
    TestPings(taken.LocalPort(), taken.LocalPort());
    EXPECT_EQ(Screens().LastMessage().text, "Bind Failed");
    EXPECT_EQ(Screens().LastMessage().owner, LoginWindow::NONE);
    EXPECT_EQ(CApp::connection[0], 7777);
    EXPECT_EQ(CApp::connection[1], 7777);
    // The wait cursor has to be taken back on the failure path too.
    EXPECT_EQ(Screens().calls.back(), "SetWaitCursor 0");
}

TEST_F(PingTest, AtMost32ServersAreTested)
{
    ListServers(40);
    const std::uint16_t port = FreeUdpPort();
    TestPings(port, port);
    // Index 31 is the last one tested; from 32 on the entries keep their mark.
    EXPECT_LT(CApp::connection[31], PING_PASSES * PING_MISSING_MS);
    EXPECT_EQ(CApp::connection[32], 7777);
    EXPECT_EQ(CApp::connection[39], 7777);
}

}  // namespace
