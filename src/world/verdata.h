#pragma once
// The patch file "verdata.mul": corrected records of the game's data files. LoadVersionFile maps
// it once, right after the data files are open, and walks its entries in file order:
//  - an entry for one of the 17 data files (ids 0-16, the FileNumber values) becomes a patch
//    entry in verLookup, which CDHDCache::GetCacheItem consults before the file itself; of two
//    entries for the same record the later one is found first; a length of 0 hides the record;
//  - an entry for the tile data (30), the animation data (31), the hues (32) or a font (33) is
//    checked and handed to the receiver that the table's owner installed in verDataReceivers
//    when it built the table; a table without a receiver takes no patch;
//  - any other id is ignored.
// Every count, offset, length, group number, font number and glyph size is checked against the
// file before use; an entry that fails a check is skipped with a log line.
//
// The entries and the mapping live until FreeVersionFile (called by CDHDCache::shutdown).

#include <cstddef>
#include <cstdint>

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

// The table ranges of the group and font numbers, and the bytes each group needs.
constexpr int TILEDATA_GROUPS = 1024;  // groups 0-511 are land records, 512-1023 item records
constexpr int LAND_TILE_GROUPS = 512;
constexpr int ANIMDATA_GROUPS = 2048;
constexpr int HUE_GROUPS = 375;
constexpr int NUM_PATCH_FONTS = 25;
constexpr int FONT_GLYPHS = 224;  // characters 32 to 255
constexpr std::size_t LAND_TILE_GROUP_BYTES = 4 + 32 * 26;
constexpr std::size_t ITEM_TILE_GROUP_BYTES = 4 + 32 * 37;
constexpr std::size_t ANIMDATA_GROUP_BYTES = 4 + 8 * 68;
constexpr std::size_t HUE_GROUP_BYTES = 4 + 8 * 88;

// A receiver of one kind of group patch. `number` is the entry's group number (for a font, its
// font number), already checked against the table's range; `data` is the entry's block as the
// table's own file lays out a group (its 4-byte header, then the records), or for a font its 224
// glyphs {u8 width, u8 height, u8 vertical offset, width x height u16 pixels}, every one checked
// to lie inside the block; `length` is the block's size, at least a whole group. The bytes stay in
// the patch file: the receiver copies what it keeps. It answers false when it refuses the patch.
// What each table takes: the tile data 32 land records (group g: tiles 32g to 32g + 31) or 32 item
// records (group g: items 32(g - 512) on), each field by field; the animation data 8 records from
// 8g, a frame count above 64 held at 64; the hues 8 records from table index 8g, the 20th name
// byte set to 0 and none of the repairs made to loaded colours; a font replaces font `number`.
using GroupPatchReceiver = bool (*)(int number, const std::uint8_t* data, std::size_t length);

// The receivers, installed by the tables' owners; a null receiver leaves its patches unapplied.
struct VerDataReceivers {
    GroupPatchReceiver tileData = nullptr;  // CObjectManager's land and item tables
    GroupPatchReceiver animData = nullptr;  // animCrap::animData
    GroupPatchReceiver hues = nullptr;      // HueManager::HueTables
    GroupPatchReceiver font = nullptr;      // FontManager's fonts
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
