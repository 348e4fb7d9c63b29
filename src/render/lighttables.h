#pragma once
// The light table: how a 5-bit colour component darkens at a light level, 0 (full light) to 31
// (black). Fixed at compile time, so it is ready before any code runs.

#include <array>
#include <cstdint>

constexpr int NUM_LIGHT_LEVELS = 32;
constexpr int NUM_COMPONENT_VALUES = 32;

using LightTable = std::array<std::array<std::uint8_t, NUM_COMPONENT_VALUES>, NUM_LIGHT_LEVELS>;

constexpr LightTable MakeLightTable()
{
    LightTable table{};
    for (int level = 0; level < NUM_LIGHT_LEVELS; ++level)
        for (int value = 0; value < NUM_COMPONENT_VALUES; ++value)
            table[level][value] = static_cast<std::uint8_t>(value * (NUM_LIGHT_LEVELS - level) / NUM_LIGHT_LEVELS);
    return table;
}

// llight[level][value] = value x (32 - level) / 32, rounded down.
inline constexpr LightTable llight = MakeLightTable();
