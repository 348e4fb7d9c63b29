/*
 * Builds the whole tile data file in memory, land groups first and item groups after, and writes
 * it once. Each record is found by its place in the file, so tiles and graphics the sample world
 * does not define still take their full space as zero records. ItemTileGroupBytes also serves the
 * patch file, which asks it for a single group with the patched sign renamed.
 */
#include "datagen/tiledatawriter.h"

#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr std::size_t NAME_BYTES = 20;

const world::LandTile* FindLand(std::size_t tile)
{
    for (const world::LandTile& land : world::LandTiles())
        if (land.tile == tile)
            return &land;
    return nullptr;
}

const world::ItemTile* FindItem(std::size_t graphic)
{
    for (const world::ItemTile& item : world::ItemTiles())
        if (item.graphic == graphic)
            return &item;
    return nullptr;
}

// Group 2, for example, covers tiles 64 to 95; a tile the world lacks gets zero flags, no texture
// and an empty name.
Bytes LandTileGroupBytes(std::size_t group)
{
    ByteWriter bytes(LAND_GROUP_BYTES);
    bytes.U32(0);
    for (std::size_t tile = group * TILEDATA_GROUP_RECORDS; tile < (group + 1) * TILEDATA_GROUP_RECORDS; ++tile) {
        const world::LandTile* land = FindLand(tile);
        bytes.U32(land != nullptr ? land->flags : 0);
        bytes.U16(land != nullptr ? land->texture : 0);
        bytes.FixedText(land != nullptr ? land->name : "", NAME_BYTES);
    }
    return bytes.Take();
}

void WriteItemRecord(ByteWriter& bytes, const world::ItemTile* item, std::string_view name)
{
    // A graphic without an entry must still fill its 37 bytes, or the records behind it would
    // shift to other graphics.
    if (item == nullptr) {
        bytes.Zeros(ITEM_RECORD_BYTES);
        return;
    }
    bytes.U32(item->flags);
    bytes.U8(item->weight);
    bytes.U8(item->quality);
    bytes.U32(0);  // a static object's amount
    bytes.U16(item->animation);
    bytes.U16(0);  // a static object's hue
    bytes.U16(0);  // value
    bytes.U8(item->height);
    bytes.FixedText(name, NAME_BYTES);
}

}  // namespace

Bytes ItemTileGroupBytes(std::size_t group, bool patched)
{
    ByteWriter bytes(ITEM_GROUP_BYTES);
    bytes.U32(0);
    for (std::size_t graphic = group * TILEDATA_GROUP_RECORDS; graphic < (group + 1) * TILEDATA_GROUP_RECORDS;
         ++graphic) {
        const world::ItemTile* item = FindItem(graphic);
        // The patch changes nothing but the sign's name; its flags and measures still come from
        // the item table.
        const bool renamed = patched && graphic == world::item::PATCHED_SIGN;
        WriteItemRecord(bytes, item, renamed ? world::PATCHED_SIGN_NAME : (item != nullptr ? item->name : ""));
    }
    return bytes.Take();
}

void WriteTileData(OutputDir& out)
{
    // Reserves 512 * 836 + 512 * 1188 = 1,036,288 bytes.
    ByteWriter file(LAND_SECTION_BYTES + TILEDATA_GROUPS * ITEM_GROUP_BYTES);
    for (std::size_t group = 0; group < TILEDATA_GROUPS; ++group)
        file.Append(LandTileGroupBytes(group));
    for (std::size_t group = 0; group < TILEDATA_GROUPS; ++group)
        file.Append(ItemTileGroupBytes(group));
    out.Write("tiledata.mul", file.Data());
}

}  // namespace datagen
