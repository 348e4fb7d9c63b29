#pragma once
// What the world model asks of the server on the player's behalf: using an object, picking one
// up, and casting the spell of a scroll. The requests are packets of the connection (src/net);
// the world model reaches it only through here. Without a connection object nothing is sent.

#include <cstdint>

class ServerRequests {
public:
    // Asks the server to use (double-click) the object.
    static void SendUse(std::uint32_t serial);
    // Asks the server for `amount` of the object, which the player picks up.
    static void SendPickUp(std::uint32_t serial, std::uint16_t amount);
    // Begins casting the spell of a scroll that casts without asking the server, with the kind of
    // target it wants (0 none, 1 a place, 2 a mobile).
    static void CastScroll(int targetKind, std::uint32_t scrollSerial);
};
