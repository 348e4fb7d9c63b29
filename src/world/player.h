#pragma once
// The player's own mobile: one object, made at start-up, that lives for the whole run.

#include <cstdint>

#include "foundation/memorymanager.h"

class CPlayer {
public:
    CPlayer(std::uint32_t serial, std::int32_t body, std::int32_t increment);
    virtual ~CPlayer();

    // VALID_OBJECT_BIT_PATTERN from construction until destruction.
    std::uint32_t validWord = MemoryManager::VALID_OBJECT_BIT_PATTERN;
    std::uint32_t serial;
    std::int32_t body;
    std::int32_t increment;
    // The player's own light level, taken off the darkness.
    std::int32_t personalLightLevel = 0;
};

// The player, null outside the run.
extern CPlayer* pPlayerObject;
