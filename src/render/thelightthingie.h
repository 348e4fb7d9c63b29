#pragma once
// The lighting of the world view and its light levels, 0 (full light) to 31 (black).

#include <cstdint>

class thelightthingie {
public:
    static void startup();
    static void shutdown();
};

// The global light level from the server.
extern std::int32_t darkness;
// The player's own light, taken off the darkness.
extern std::int32_t ambientLightLevel;
