#pragma once
// The animation data of item art ("animdata.mul"): which item graphics cycle through frames and
// how fast, and the per-tick advance of every animated item in the world.
//
// File layout: 2048 groups, each a 4-byte header and 8 records of 68 bytes {i8 frame offsets[64],
// u8 current frame, u8 frame count, u8 interval (ticks per frame, 0 = not animated), u8 start
// delay}; record n belongs to item graphic n. Frame k of graphic n shows graphic n + offset[k].
//
// Items of one graphic share one record, so they show the same frame, and the frame advances
// once per tick however many such items there are.

#include <cstddef>
#include <cstdint>

struct ANIMDATA {
    static constexpr int MAX_FRAMES = 64;

    std::int8_t frameOffsets[MAX_FRAMES];
    std::uint8_t curFrame;
    std::uint8_t frameCount;
    std::uint8_t interval;
    std::uint8_t startDelay;
    std::uint32_t lastTick;  // the tick at which the frame last advanced
};

class animCrap {
public:
    static constexpr int NUM_RECORDS = 16384;
    static constexpr int GROUP_RECORDS = 8;
    static constexpr int NUM_GROUPS = NUM_RECORDS / GROUP_RECORDS;
    static constexpr int GROUP_HEADER_BYTES = 4;
    static constexpr int RECORD_BYTES = 68;
    static constexpr std::uint8_t DEFAULT_INTERVAL = 8;

    // Reads "animdata.mul"; without it every record keeps interval 8 and no frames.
    static void startup();
    static void shutdown();
    // Replaces the 8 records of group `group` with a patch of "verdata.mul": `data` is the group as
    // "animdata.mul" holds it (a 4-byte header, then 8 records), `length` its size in bytes.
    // False, with nothing changed, for a group outside 0-2047 or data too short.
    [[nodiscard]] static bool PatchGroup(int group, const std::uint8_t* data, std::size_t length);
    // One tick: every animated item in the world whose interval has come shows its next frame.
    static void Update();
    // An animation record a stand-alone server sends; the data files' records stay.
    static void SetAnimData(int group, int record, char* data);

    static ANIMDATA animData[NUM_RECORDS];
    // Calls of Update since start-up.
    static std::uint32_t tick;
};

// One record from its file layout (RECORD_BYTES at `bytes`); the frame count is held to 64 and
// the current frame below the frame count.
ANIMDATA ReadAnimRecord(const std::uint8_t* bytes);
