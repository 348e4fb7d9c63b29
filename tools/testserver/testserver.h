#pragma once
// A scripted login and game server on 127.0.0.1 for the tests: it plays a scenario (scenario.h),
// reads the client's seed, undoes its cipher, compresses what it sends as a game server, and
// records every packet it receives in order. The program in main.cpp runs one; tests can run one
// in a thread of their own.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "characterentry.h"
#include "scenario.h"
#include "serverwire.h"
#include "udpecho.h"

namespace testserver {

struct ReceivedPacket {
    int connection;                   // 1 for the first accepted connection, and so on
    std::vector<std::uint8_t> bytes;  // deciphered, the whole packet
};

class TestServer {
public:
    explicit TestServer(Scenario scenario);
    ~TestServer();
    TestServer(const TestServer&) = delete;
    TestServer& operator=(const TestServer&) = delete;

    // Opens the listeners named by the scenario's listen steps and the UDP echoes of its echo
    // steps, before the run, so that their ports are known at once. False with Failure() when one
    // cannot be opened.
    bool Listen();
    // The port of a listener or an echo, 0 when there is none of that name.
    std::uint16_t Port(const std::string& listener) const;
    const std::map<std::string, std::uint16_t>& Ports() const { return ports; }

    // Plays the steps; false with Failure() at the first that fails or when the time is up.
    bool Run(int timeoutMilliseconds);
    // Plays the steps again and again until the time is up, each play from the first step after
    // the last one ended, played whole or not (the client cancelled, went back to its main menu or
    // lost its link), so that the road stays open to a client that comes back. `ended` hears of
    // each play: its number, whether it was played whole and why not.
    void Serve(int timeoutMilliseconds, const std::function<void(int play, bool whole, const std::string& why)>& ended);

    const std::vector<ReceivedPacket>& Packets() const { return packets; }
    const std::vector<std::uint32_t>& Seeds() const { return seeds; }
    const std::string& Failure() const { return failure; }
    // The lines the program prints: "seed N XXXXXXXX" and "packet N <hex>" in order. The bytes of
    // password fields are printed as "**"; Packets() keeps them.
    std::string Report() const;
    // Called with each of those lines (ending in a line feed) as soon as its seed or packet has
    // arrived, for a watcher that follows the run.
    void ReportEachLine(std::function<void(const std::string& line)> report) { reportLine = std::move(report); }

private:
    struct Connection {
        int descriptor = -1;
        int number = 0;
        std::uint32_t peerAddress = 0;
        bool seeded = false;
        ClientCipher cipher{0};
        std::vector<std::uint8_t> pending;  // deciphered bytes not yet framed
        // The listener of a relay that the client follows on this connection, until the accept
        // step of that listener; then the seed step after it, which reads nothing.
        std::string relayedInPlaceTo;
        bool seedIsKept = false;
    };

    bool RunStep(const Step& step);
    bool Accept(const std::string& listener);
    bool ReadSeed(const Step& step);
    bool ExpectPacket(const Step& step);
    bool AcknowledgeSteps(const Step& step);
    bool Relay(const Step& step);
    // The next packet the client sends that no step has taken yet; null when none comes (the
    // step then failed).
    const ReceivedPacket* NextPacket(const Step& step);
    bool SendBytes(const std::vector<std::uint8_t>& bytes);
    bool WaitClose();
    bool PlayAccountLogin(const Step& step);
    // The enter step: the client's choice of a character, let in or refused.
    bool EnterCharacter(const Step& step);
    // The world step: answers the client as the sample world's game server until it closes.
    bool RunWorld(const Step& step);
    bool ClientLeftOrFail(const Step& step);
    // Reads whatever arrives within the remaining time (at most `waitMilliseconds` when that is
    // not negative); false on a closed connection or when nothing came.
    bool ReadSome(std::vector<std::uint8_t>& raw, bool& closed, int waitMilliseconds = -1);
    // Moves whole packets from `pending` into `packets`; false when the stream cannot be framed.
    bool FramePending();
    int MillisecondsLeft() const;
    bool Fail(const Step& step, const std::string& why);
    void CloseCurrent();
    void Reported(const std::string& line) const;

    std::function<void(const std::string& line)> reportLine;

    Scenario scenario;
    std::map<std::string, int> listeners;
    std::map<std::string, std::uint16_t> ports;
    std::vector<std::unique_ptr<UdpEcho>> echoes;
    Connection current;
    int connections = 0;
    bool compressing = false;
    std::size_t nextUnexpected = 0;  // packets before this index were matched by expect steps
    std::int64_t deadline = 0;
    std::vector<ReceivedPacket> packets;
    std::vector<std::uint32_t> seeds;
    std::string failure;
    // The character the last enter step let in, which the world step dresses.
    ENTERED_CHARACTER entered;
};

}  // namespace testserver
