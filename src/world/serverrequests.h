#pragma once
// What the world model and the windows over it ask of the server on the player's behalf: using
// an object, picking one up and putting it down or on, casting the spell of a scroll, and the
// status and skills of a mobile. The requests are packets of the connection (src/net); the world
// model and the window framework reach it only through here. Without a connection object nothing
// is sent.

#include <cstdint>

class ServerRequests {
public:
    // Asks the server to use (double-click) the object.
    static void SendUse(std::uint32_t serial);
    // Asks the server for an object's name (the look request, 0x09).
    static void SendLook(std::uint32_t serial);
    // Asks the server for `amount` of the object, which the player picks up.
    static void SendPickUp(std::uint32_t serial, std::uint16_t amount);
    // Asks the server to put the dragged object into a container (x = y = 0xFFFF, z = 0) or on
    // the ground at the cell and height (container 0xFFFFFFFF).
    static void SendDrop(std::uint32_t serial, std::uint16_t x, std::uint16_t y, std::int8_t z,
                         std::uint32_t container);
    // Asks the server to put the dragged object on the mobile's layer.
    static void SendEquip(std::uint32_t serial, std::uint8_t layer, std::uint32_t mobile);
    // Asks for the status of a mobile.
    static void SendStatusQuery(std::uint32_t serial);
    // Asks for the player's skill list, whose answer then opens the skills window.
    static void SendSkillsQuery(std::uint32_t serial);
    // Begins casting the spell of a scroll that casts without asking the server, with the kind of
    // target it wants (0 none, 1 a place, 2 a mobile).
    static void CastScroll(int targetKind, std::uint32_t scrollSerial);
};
