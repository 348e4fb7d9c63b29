#pragma once
// The store of overhead texts: when the server deletes an object, its texts wait here for a few
// seconds, and an object created again with the same serial shows them again with their old
// expiry (the server often deletes and re-sends objects, for example when they change).

#include <cstdint>

#include "foundation/simstr.h"

class CBarkInfo {
public:
    static constexpr std::uint8_t MAX_AGE = 5;  // in calls of AgeBarks, one a second

    std::uint32_t serial = 0;
    std::uint8_t age = 0;
    SimStr text;
    std::uint16_t hue = 0;
    std::uint16_t font = 0;
    std::uint32_t creationTime = 0;  // milliseconds
    std::uint32_t lifetime = 0;      // milliseconds
};

// Set while stored texts are shown again; the journal does not record them a second time.
extern std::int32_t rebark;
