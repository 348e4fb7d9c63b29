#pragma once
// The ping test behind the server chooser's sort by connection: 20 passes of one small UDP
// datagram to every listed game server, each echo timed, and a score per server in
// CApp::connection (lower is better). The test blocks until it ends: up to 4 s of trying to send
// per pass and 8 s of waiting for the echoes.
//
// Only an echo of the test's own size from a listed server's address and port counts; a counted
// echo whose server or pass does not exist is a bogus one, reported once per test.

#include <cstdint>

inline constexpr int MAX_PING_SERVERS = 32;
inline constexpr int PING_PASSES = 20;
inline constexpr int PING_DATAGRAM_BYTES = 40;
inline constexpr std::uint32_t PING_SEND_LIMIT_MS = 4000;
inline constexpr std::uint32_t PING_RECEIVE_MS = 8000;
// What a pass without an echo adds to a score.
inline constexpr std::uint32_t PING_MISSING_MS = 200;

// The UDP port of the test: the client's own and every server's (12000).
extern std::uint16_t portnum;
// When each datagram left (GetTickCount) and how long its echo took (0: none), per server and
// pass; they keep their values from one test to the next.
extern std::uint32_t pingStart[MAX_PING_SERVERS][PING_PASSES];
extern std::uint32_t pingTimes[MAX_PING_SERVERS][PING_PASSES];

// The score of one server: the sum of its echo times, PING_MISSING_MS for a pass without one, at
// most 65535.
std::uint16_t PingScore(const std::uint32_t (&times)[PING_PASSES]);
// The time from sending to the echo on the wrapping millisecond clock, at least 1.
std::uint32_t PingElapsed(std::uint32_t sent, std::uint32_t now);

// The servers a test pings: the first `count` addresses (host order), all at one port.
struct PING_TARGETS {
    const std::uint32_t* addresses;
    int count;
    std::uint16_t port;
};

enum class EchoVerdict : std::uint8_t {
    COUNTED,  // an echo of a server and pass of the test: its time is in pingTimes
    BOGUS,    // from a listed server, of the test's size, but naming no server or pass it was sent for
    IGNORED,  // of another size, or from an address and port the test did not ping
};

// Judges one datagram that arrived at `now` from `ip`:`port` and stores a counted echo's time.
EchoVerdict TakeEcho(const std::uint8_t* bytes, int length, std::uint32_t ip, std::uint16_t port,
                     const PING_TARGETS& targets, std::uint32_t now);

// Tests the servers of the list in CApp (CApp::numVeylmarchs, CApp::serverIPs; at most
// MAX_PING_SERVERS) on portnum and stores their scores in CApp::connection.
void TestPings();
// The same with the client bound to `localPort` (0: any free port) and the servers pinged at
// `serverPort`.
void TestPings(std::uint16_t localPort, std::uint16_t serverPort);
