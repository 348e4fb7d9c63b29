#pragma once
// Drawing of the world draw list into the frame.

#include <cstdint>

class DrawManager {
public:
    // Clears popTerrain.
    static void startup();
    static void shutdown();

    // 1 while the land over the player is hidden (the player stands under higher land, in a
    // cave): land above terrPopAltitude is not drawn.
    static std::int32_t popTerrain;
    static std::int32_t terrPopAltitude;
};
