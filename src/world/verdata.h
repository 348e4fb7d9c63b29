#pragma once
// The patch file "verdata.mul": corrected records of the game's data files. LoadVersionFile maps
// it once, right after the data files are open, and walks its entries in file order:
//  - an entry for one of the 17 data files (ids 0-16, the FileNumber values) becomes a patch
//    entry in verLookup, which CDHDCache::GetCacheItem consults before the file itself; of two
//    entries for the same record the later one is found first; a length of 0 hides the record;
//  - an entry for the tile data (30), the animation data (31), the hues (32) or a font (33) is
//    decoded and handed to the receiver that the table's owner installed in verDataReceivers
//    when it built the table; a table without a receiver takes no patch;
//  - any other id is ignored.
// Every count, offset, length, group number, font number and glyph size is checked against the
// file before use; an entry that fails a check is skipped with a log line.
//
// The entries and the mapping live until FreeVersionFile (called by CDHDCache::shutdown).

#include <cstdint>
#include <span>

#include "world/dhdcache.h"

class CMMF;

constexpr int VERDATA_BUCKETS = 1024;
constexpr int VERDATA_ENTRY_BYTES = 20;

// File ids of the group patches.
constexpr std::int32_t VERDATA_TILEDATA = 30;
constexpr std::int32_t VERDATA_ANIMDATA = 31;
constexpr std::int32_t VERDATA_HUES = 32;
constexpr std::int32_t VERDATA_FONT = 33;

// A patch of one record of a data file: where its bytes lie in the patch file.
struct PATCH_ENTRY {
    std::int32_t index;   // the record or item number
    std::int32_t offset;  // from the start of "verdata.mul"
    std::int32_t length;  // 0: the record is hidden
    std::int32_t extra;   // stands in for the index entry's extra word
    PATCH_ENTRY* next;    // the next entry of its chain (an earlier entry of the file)
};

// Records per group of each group patch, and the table ranges of the group and font numbers.
constexpr int LAND_TILE_GROUPS = 512;  // groups 0-511 are land, 512-1023 items
constexpr int TILEDATA_GROUPS = 1024;
constexpr int TILEDATA_GROUP_RECORDS = 32;
constexpr int ANIMDATA_GROUPS = 2048;
constexpr int ANIMDATA_GROUP_RECORDS = 8;
constexpr int HUE_GROUPS = 375;
constexpr int HUE_GROUP_RECORDS = 8;
constexpr int NUM_PATCH_FONTS = 25;
constexpr int FONT_GLYPHS = 224;  // characters 32 to 255
constexpr int TILE_NAME_BYTES = 20;
constexpr int ANIM_FRAME_SLOTS = 64;
constexpr int HUE_COLORS = 32;

// Decoded group records, as "tiledata.mul", "animdata.mul" and "hues.mul" hold them. Names are
// the file's 20 bytes with a terminating 0 added.
struct LAND_TILE_PATCH {
    std::uint32_t flags;
    std::uint16_t texture;
    char name[TILE_NAME_BYTES + 1];
};

struct ITEM_TILE_PATCH {
    std::uint32_t flags;
    std::uint8_t weight;
    std::uint8_t quality;
    std::uint32_t amountWord;  // its low 16 bits are a static object's amount
    std::uint16_t animation;
    std::uint16_t hueWord;     // a static object's hue
    std::uint16_t value;
    std::uint8_t height;
    char name[TILE_NAME_BYTES + 1];
};

struct ANIMDATA_PATCH {
    std::int8_t frames[ANIM_FRAME_SLOTS];
    std::uint8_t currentFrame;
    std::uint8_t frameCount;  // at most 64: a larger count in the file is stored as 64
    std::uint8_t interval;
    std::uint8_t startDelay;
};

struct HUE_PATCH {
    std::uint16_t colors[HUE_COLORS];
    std::uint16_t tableStart;
    std::uint16_t tableEnd;
    char name[TILE_NAME_BYTES];  // the file's 20 bytes, the last one set to 0
};

// One glyph of a font patch; its pixels stay in the patch file: width x height 16-bit
// little-endian 555 colours, row by row (the receiver copies them at once).
struct FONT_GLYPH_PATCH {
    std::uint8_t width;
    std::uint8_t height;
    std::uint8_t yOffset;
    const std::uint8_t* pixels;
};

// Receivers of the group patches. The first number is the table index of the group's first
// record: land tile, item tile, animation record, hue record (hue number - 1); for a font, the
// font number 0-24.
struct VerDataReceivers {
    void (*landTiles)(int firstTile, std::span<const LAND_TILE_PATCH, TILEDATA_GROUP_RECORDS> records) = nullptr;
    void (*itemTiles)(int firstItem, std::span<const ITEM_TILE_PATCH, TILEDATA_GROUP_RECORDS> records) = nullptr;
    void (*animData)(int firstRecord, std::span<const ANIMDATA_PATCH, ANIMDATA_GROUP_RECORDS> records) = nullptr;
    void (*hues)(int firstHue, std::span<const HUE_PATCH, HUE_GROUP_RECORDS> records) = nullptr;
    void (*font)(int fontNumber, std::span<const FONT_GLYPH_PATCH, FONT_GLYPHS> glyphs) = nullptr;
};
extern VerDataReceivers verDataReceivers;

// The mapping of "verdata.mul" and its base (null while none), and the number of its entries.
extern CMMF* versionFile;
extern const std::uint8_t* verData;
extern std::int32_t numVerItems;
// The patch entries of each data file, bucket index & 1023; the newest entry heads its chain.
extern PATCH_ENTRY* verLookup[NUM_DATA_FILES][VERDATA_BUCKETS];

// Maps "verdata.mul" and applies its entries; does nothing when UseVerData is off or the file is
// missing. Once, after CDHDCache::Init.
void LoadVersionFile();
// The patch of record `index` of `file`, or null when none.
const PATCH_ENTRY* FindPatch(FileNumber file, int index);
// Frees every patch entry and unmaps the file; the state before any load.
void FreeVersionFile();
