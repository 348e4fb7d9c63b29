#pragma once
// The tile data of "tiledata.mul": one record per land tile and one per item graphic, 16384 of
// each, read once at start-up into the flat tables of CObjectManager (itemTileData,
// terrTileData). Everything that looks a record up by a number that may come from outside
// (graphic plus increment, a land tile, a graphic the server sent) goes through GetItemTile and
// GetLandTile, which answer a zero record outside 0-16383.
//
// File layout (little-endian): the land section, 512 groups of a 4-byte header and 32 land
// records of 26 bytes {u32 flags, u16 texture, char name[20]}; then the item section, 512 groups
// of a 4-byte header and 32 item records of 37 bytes {u32 flags, u8 weight, u8 quality, u32 word,
// u16 animation, u16 word, u16 value, u8 height, char name[20]}.

#include <cstddef>
#include <cstdint>

constexpr int NUM_TILE_RECORDS = 16384;
constexpr int TILE_NAME_LENGTH = 20;
constexpr int TILE_GROUP_RECORDS = 32;
constexpr int TILE_GROUP_HEADER_BYTES = 4;
constexpr int LAND_TILE_RECORD_BYTES = 26;
constexpr int ITEM_TILE_RECORD_BYTES = 37;

// Item tile data flags.
namespace TileFlag {
constexpr std::uint32_t SORTS_LOWER = 0x1;   // listed before the plain items of its altitude
constexpr std::uint32_t SEE_THROUGH = 0x4;   // seen and lit through: never pops, lets light pass
constexpr std::uint32_t TRANSLUCENT = 0x8;   // drawn blended with what lies behind
constexpr std::uint32_t BLOCKING = 0x40;
constexpr std::uint32_t SURFACE = 0x200;
constexpr std::uint32_t BRIDGE = 0x400;
constexpr std::uint32_t STACKABLE = 0x800;
constexpr std::uint32_t ARTICLE_A = 0x4000;
constexpr std::uint32_t ARTICLE_AN = 0x8000;
constexpr std::uint32_t ARTICLE_MASK = 0xC000;
constexpr std::uint32_t NEVER_DRAWN = 0x10000;
constexpr std::uint32_t FOLIAGE = 0x20000;
constexpr std::uint32_t PARTIAL_HUE = 0x40000;
constexpr std::uint32_t MAP = 0x100000;
constexpr std::uint32_t CONTAINER = 0x200000;
constexpr std::uint32_t WEARABLE = 0x400000;
constexpr std::uint32_t LIGHT_SOURCE = 0x800000;
constexpr std::uint32_t ANIMATED = 0x1000000;
constexpr std::uint32_t ROOF = 0x10000000;
constexpr std::uint32_t DOOR = 0x20000000;
}  // namespace TileFlag

struct ITEM_TILE_DATA {
    std::uint32_t flags;
    std::uint8_t weight;
    std::uint8_t quality;     // the layer of a wearable, the light id of a light source
    std::uint32_t amountWord;  // its low 16 bits: a static object's amount
    std::uint16_t animation;  // the body art of the item when worn
    std::uint16_t hueWord;    // a static object's hue
    std::uint16_t value;
    std::uint8_t height;
    char name[TILE_NAME_LENGTH + 1];
};

struct LAND_TILE_DATA {
    std::uint32_t flags;
    std::uint16_t texture;  // of a stretched land cell; 0 for none
    char name[TILE_NAME_LENGTH + 1];
};

// The record of an item graphic, or a zero record outside 0-16383 and before loading.
const ITEM_TILE_DATA& GetItemTile(int graphic);
// The record of a land tile, or a zero record outside 0-16383 and before loading.
const LAND_TILE_DATA& GetLandTile(int tile);

// Replaces the 32 records of tile data group `group` with a patch of "verdata.mul": `data` is the
// group as "tiledata.mul" holds it (a 4-byte header, then 32 land records for groups 0-511, 32
// item records for groups 512-1023), `length` its size in bytes. False, with nothing changed, for
// a group outside 0-1023, data too short, or before the tables exist.
[[nodiscard]] bool PatchTileDataGroup(int group, const std::uint8_t* data, std::size_t length);

// One record from its file layout; `bytes` holds ITEM_TILE_RECORD_BYTES (LAND_TILE_RECORD_BYTES).
ITEM_TILE_DATA ReadItemTileRecord(const std::uint8_t* bytes);
LAND_TILE_DATA ReadLandTileRecord(const std::uint8_t* bytes);

// The formatted item name of a tile: an article from its flags when not plural, and the
// "%plural/singular%" sections of the name resolved. One static buffer of 128 bytes, overwritten
// by the next call.
const char* GetPluralizedName(int tile, int plural);

// Scrolls: graphics 3827-3833 and 7981-8044.
bool IsScroll(int graphic);
// Blood and flesh art (graphic plus increment), for the censoring options.
bool IsBloodType(int number);
bool IsFleshType(int number);
