#pragma once
// "tiledata.mul": 512 groups of 32 land records (26 bytes: u32 flags, u16 texture, name[20]),
// then 512 groups of 32 item records (37 bytes: u32 flags, u8 weight, u8 quality, u32 word,
// u16 animation, u16 word, u16 value, u8 height, name[20]); every group starts with a 4-byte
// header (0). 1,036,288 bytes.

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t TILEDATA_GROUP_RECORDS = 32;
constexpr std::size_t LAND_RECORD_BYTES = 26;
constexpr std::size_t ITEM_RECORD_BYTES = 37;
constexpr std::size_t LAND_GROUP_BYTES = 4 + TILEDATA_GROUP_RECORDS * LAND_RECORD_BYTES;
constexpr std::size_t ITEM_GROUP_BYTES = 4 + TILEDATA_GROUP_RECORDS * ITEM_RECORD_BYTES;
constexpr std::size_t TILEDATA_GROUPS = 512;
constexpr std::size_t LAND_SECTION_BYTES = TILEDATA_GROUPS * LAND_GROUP_BYTES;

// One group of item records as the file holds it, or (`patched`) as the patch file gives it.
Bytes ItemTileGroupBytes(std::size_t group, bool patched = false);

void WriteTileData(OutputDir& out);

}  // namespace datagen
