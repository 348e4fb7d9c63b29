#pragma once
// A map position: cell x and y and altitude z, passed by value.

#include <cstdint>

struct Coords {
    constexpr Coords() = default;
    constexpr Coords(int cellX, int cellY, int altitude)
        : x(static_cast<std::int16_t>(cellX)), y(static_cast<std::int16_t>(cellY)), z(static_cast<std::int16_t>(altitude))
    {
    }

    std::int16_t x = 0;
    std::int16_t y = 0;
    std::int16_t z = 0;
};
