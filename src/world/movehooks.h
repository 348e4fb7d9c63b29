#pragma once
// What the player's step protocol asks of the layers above the world model: the walk and resync
// requests go to the server through the connection (the network layer), and the pointer's
// distance from the view's centre chooses walking or running (the mouse). Their owners set the
// entries when they start; a null entry is skipped: no request leaves, and the player walks.

#include <cstdint>

struct MOVE_HOOKS {
    // Sends the walk request 0x02: the direction 0-7 (with 0x80 when running) and the sequence.
    void (*sendWalkRequest)(std::uint8_t direction, std::uint8_t sequence) = nullptr;
    // Sends the resync request 0x22, which asks the server where the player stands.
    void (*sendResyncRequest)() = nullptr;
    // True while the pointer lies in the ellipse around the view's centre that means walking.
    bool (*pointerIndicatesWalking)() = nullptr;
};
extern MOVE_HOOKS moveHooks;
