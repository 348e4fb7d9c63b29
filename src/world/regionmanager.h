#pragma once
// The named boxes of the map, loaded from "regions.mul" at start-up into a table indexed by
// region number. The table lives until shut-down; nothing else in the client consults it.

#include <cstdint>

// One region. Its box covers x..x + width - 1 and y..y + height - 1.
class CRegion {
public:
    static constexpr int NAME_BYTES = 40;

    CRegion() { wipe(); }
    // Clears every field.
    void wipe();

    char name[NAME_BYTES + 1];  // the file's 40 bytes, always terminated
    std::int16_t x;
    std::int16_t y;
    std::int16_t width;
    std::int16_t height;
    std::int16_t zMin;
    std::int16_t zMax;
    char secondName[NAME_BYTES + 1];  // the music name of the newer layouts
    // The further values of the newer layouts; 0 when the file has none.
    std::uint16_t a;
    std::uint16_t b;
    std::uint16_t c;
    std::uint8_t d;
    std::uint16_t e;
};

class RegionManager {
public:
    static constexpr int MAX_REGIONS = 8192;

    // Empties the table and reads "regions.mul"; a missing file leaves the table empty.
    static void startup();
    // Frees the regions.
    static void shutdown();
    // Reads the file into the table; a record replaces an earlier one of its number, a number of
    // MAX_REGIONS or more is skipped, and a short file keeps the records before the short field.
    static void readRegionsIntoMemory();

    // The region of each number, null when there is none.
    static CRegion* region[MAX_REGIONS];

private:
    static void clearTable();
};
