#pragma once
// The status of a mobile as the server's full status packet (0x11) reports it: what a status
// window shows. The handler fills one record and copies it, by value, into every status window of
// the mobile; the health packets change the six vital values of a window's copy.

#include <cstdint>

struct MOBILE_STATUS {
    static constexpr int NAME_BYTES = 30;
    // The longest name a record holds: the field less its terminator.
    static constexpr int MAX_NAME = NAME_BYTES - 1;

    char name[NAME_BYTES] = {};  // always 0-terminated
    std::uint8_t sex = 0;        // 0 male, any other value female
    std::uint16_t strength = 0;
    std::uint16_t dexterity = 0;
    std::uint16_t intelligence = 0;
    std::uint16_t hitPoints = 0;
    std::uint16_t maxHitPoints = 0;
    std::uint16_t stamina = 0;
    std::uint16_t maxStamina = 0;
    std::uint16_t mana = 0;
    std::uint16_t maxMana = 0;
    std::uint32_t gold = 0;
    std::uint16_t armor = 0;
    std::uint16_t weight = 0;
};
