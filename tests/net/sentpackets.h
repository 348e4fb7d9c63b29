#pragma once
// What the client sends, seen from the other end of a real connection: a listener on 127.0.0.1
// accepts CApp::pSock's connection, undoes its cipher with the test server's own decipher and
// cuts the stream into packets by the test server's framing.

#include <cstdint>
#include <vector>

#include "serverwire.h"

namespace nettest {

class SentPackets {
public:
    // Connects a new CApp::pSock (the old one is deleted) to a listener of its own.
    SentPackets();
    // Deletes CApp::pSock.
    ~SentPackets();
    SentPackets(const SentPackets&) = delete;
    SentPackets& operator=(const SentPackets&) = delete;

    bool Connected() const { return accepted >= 0; }
    // Sends what the client has buffered and answers every whole packet that arrived since the
    // last call, in order.
    std::vector<std::vector<std::uint8_t>> Take();

private:
    int listener = -1;
    int accepted = -1;
    bool seeded = false;
    testserver::ClientCipher cipher{0};
    std::vector<std::uint8_t> pending;
};

}  // namespace nettest
