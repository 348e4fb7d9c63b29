/*
 * Measures the round trip to each listed server and turns it into one score per server. TestPings
 * opens and binds a socket, runs the whole sending phase and only then reads the echoes. The two
 * tables link the phases: SendPasses writes the departure tick, TakeEcho subtracts it from the
 * arrival tick, and PingScore sums a server's row. Bytes 2 and 3 of a datagram carry the server
 * and the pass, which is how an echo finds its cell.
 */
#include "net/pingtest.h"

#include <algorithm>
#include <cstring>

#include "app/app.h"
#include "net/loginscreens.h"
#include "net/udpsocket.h"
#include "platform/platform.h"

std::uint16_t portnum = 12000;
std::uint32_t pingStart[MAX_PING_SERVERS][PING_PASSES] = {};
std::uint32_t pingTimes[MAX_PING_SERVERS][PING_PASSES] = {};

namespace {

constexpr std::uint32_t MAX_SCORE = 0xFFFF;
constexpr int INDEX_BYTE = 2;
constexpr int PASS_BYTE = 3;

void Report(const char* text)
{
    CLoginScreens::Current().ShowError(text, LoginWindow::NONE, MessageStyle::PLAIN, false);
}

// Sends one datagram, trying again while the socket refuses, for at most PING_SEND_LIMIT_MS.
bool SendWithin(CUdpSocket& socket, const std::uint8_t* datagram, std::uint32_t ip, std::uint16_t port)
{
    const std::uint32_t first = GetTickCount();
    while (!socket.SendTo(datagram, PING_DATAGRAM_BYTES, ip, port)) {
        // The unsigned difference stays right when the tick count wraps; the 1 ms wait below keeps
        // the retry from spinning.
        if (GetTickCount() - first >= PING_SEND_LIMIT_MS)
            return false;
        socket.WaitWritable(1);
    }
    return true;
}

void SendPasses(CUdpSocket& socket, const PING_TARGETS& targets)
{
    std::uint8_t datagram[PING_DATAGRAM_BYTES] = {};
    // The port goes high byte first: 12000 is 0x2EE0, so the bytes are 0x2E and 0xE0.
    datagram[0] = static_cast<std::uint8_t>(portnum >> 8);
    datagram[1] = static_cast<std::uint8_t>(portnum);
    for (int pass = 0; pass < PING_PASSES; ++pass) {
        for (int server = 0; server < targets.count; ++server) {
            // Zero means no echo yet, so a time from an earlier test cannot count for this
            // datagram.
            pingTimes[server][pass] = 0;
            datagram[INDEX_BYTE] = static_cast<std::uint8_t>(server);
            datagram[PASS_BYTE] = static_cast<std::uint8_t>(pass);
            if (!SendWithin(socket, datagram, targets.addresses[server], targets.port)) {
                Report("Couldn't send for 4 seconds.");
                // Leaves only the server loop; the next pass starts again at the first server.
                break;
            }
            pingStart[server][pass] = GetTickCount();
        }
    }
}

void ReceiveEchoes(CUdpSocket& socket, const PING_TARGETS& targets)
{
    const std::uint32_t start = GetTickCount();
    const int expected = targets.count * PING_PASSES;
    bool bogusShown = false;
    for (int taken = 0; taken < expected;) {
        const std::uint32_t passed = GetTickCount() - start;
        // The 8 seconds cover the whole phase, not each datagram: after 3000 ms the next wait
        // lasts at most 5000.
        if (passed >= PING_RECEIVE_MS || !socket.WaitReadable(static_cast<int>(PING_RECEIVE_MS - passed)))
            return;
        std::uint8_t datagram[PING_DATAGRAM_BYTES];
        std::uint32_t ip = 0;
        std::uint16_t port = 0;
        const int length = socket.ReceiveFrom(datagram, sizeof datagram, &ip, &port);
        if (length < 0)
            continue;
        const EchoVerdict verdict = TakeEcho(datagram, length, ip, port, targets, GetTickCount());
        if (verdict == EchoVerdict::IGNORED)
            continue;
        // Bogus echoes count towards the expected total, ignored ones do not; with 3 servers the
        // loop ends at 60.
        ++taken;
        if (verdict == EchoVerdict::BOGUS && !bogusShown) {
            Report("Bogus return ping");
            bogusShown = true;
        }
    }
}

bool Listed(const PING_TARGETS& targets, std::uint32_t ip, std::uint16_t port)
{
    return port == targets.port && std::find(targets.addresses, targets.addresses + targets.count, ip) !=
                                       targets.addresses + targets.count;
}

}  // namespace

std::uint16_t PingScore(const std::uint32_t (&times)[PING_PASSES])
{
    std::uint32_t score = 0;
    // Time and sum are both capped, so the result fits 16 bits. 19 echoes of 50 ms and one missing
    // give 950 + 200 = 1150.
    for (const std::uint32_t time : times)
        score = std::min(MAX_SCORE, score + std::min(MAX_SCORE, time != 0 ? time : PING_MISSING_MS));
    return static_cast<std::uint16_t>(score);
}

std::uint32_t PingElapsed(std::uint32_t sent, std::uint32_t now)
{
    // Unsigned subtraction survives the wrap: sent at 0xFFFFFFF0 and back at 0x10 gives 32. An
    // echo within the same tick gives 1, since 0 would read as none.
    return std::max<std::uint32_t>(1, now - sent);
}

EchoVerdict TakeEcho(const std::uint8_t* bytes, int length, std::uint32_t ip, std::uint16_t port,
                     const PING_TARGETS& targets, std::uint32_t now)
{
    if (length != PING_DATAGRAM_BYTES || !Listed(targets, ip, port))
        return EchoVerdict::IGNORED;
    // Read as signed, so a byte of 200 becomes -56 and fails the range check.
    const int server = static_cast<std::int8_t>(bytes[INDEX_BYTE]);
    const int pass = static_cast<std::int8_t>(bytes[PASS_BYTE]);
    if (server < 0 || server >= targets.count || pass < 0 || pass >= PING_PASSES ||
        targets.addresses[server] != ip)
        return EchoVerdict::BOGUS;
    pingTimes[server][pass] = PingElapsed(pingStart[server][pass], now);
    return EchoVerdict::COUNTED;
}

void TestPings()
{
    TestPings(portnum, portnum);
}

void TestPings(std::uint16_t localPort, std::uint16_t serverPort)
{
    CLoginScreens& screens = CLoginScreens::Current();
    screens.SetWaitCursor(true);
    CUdpSocket socket;
    if (!socket.Open()) {
        Report("Socket Creation Failed");
    } else if (!socket.Bind(localPort)) {
        // Nothing was measured: the scores stay as they were.
        Report("Bind Failed");
    } else {
        // The tables have 32 rows, so a longer list is cut and the servers beyond keep their old
        // scores.
        const PING_TARGETS targets{CApp::serverIPs, std::min(CApp::numVeylmarchs, MAX_PING_SERVERS), serverPort};
        SendPasses(socket, targets);
        ReceiveEchoes(socket, targets);
        for (int server = 0; server < targets.count; ++server)
            CApp::connection[server] = PingScore(pingTimes[server]);
    }
    screens.SetWaitCursor(false);
}
