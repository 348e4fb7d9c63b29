/*
 * Gathers the sample patches and lays them out as one patch file. SamplePatches gets its blocks
 * from the writers of the ordinary files, mostly with their patched flag set, so a patch has the
 * same format as the data it replaces. PatchFileBytes then writes the entry table and the blocks
 * in two passes over the same list.
 */
#include "datagen/verdatawriter.h"

#include "datagen/animdatawriter.h"
#include "datagen/artpictures.h"
#include "datagen/artwriter.h"
#include "datagen/fontwriter.h"
#include "datagen/hueswriter.h"
#include "datagen/mapwriter.h"
#include "datagen/sampleworld.h"
#include "datagen/tiledatawriter.h"

namespace datagen {

std::vector<PatchEntry> SamplePatches()
{
    using namespace world;
    const int patchedBlock = BlockNumber(PATCHED_BLOCK_X, PATCHED_BLOCK_Y);
    const int hiddenBlock = BlockNumber(HIDDEN_STATICS_X, HIDDEN_STATICS_Y);
    // Tile data and animation data are patched by whole group, so the sign's graphic is divided
    // down to the group that holds it.
    const std::size_t signGroup = item::PATCHED_SIGN / TILEDATA_GROUP_RECORDS;
    const std::size_t blinkGroup = item::BLINKING_SIGN / ANIMDATA_GROUP_RECORDS;
    // The order matters for the two entries of the patched sign: FirstPatch has to come before
    // LatestPatch.
    return {
        {patchfile::MAP, patchedBlock,
         MapBlockBytes(PATCHED_BLOCK_X / BLOCK_SIZE, PATCHED_BLOCK_Y / BLOCK_SIZE, true), 0},
        {patchfile::STATICS, hiddenBlock, {}, 0},
        // Item groups of the tile data are numbered from 512, after the land groups.
        {patchfile::TILEDATA, static_cast<std::int32_t>(TILEDATA_GROUPS + signGroup),
         ItemTileGroupBytes(signGroup, true), 0},
        {patchfile::ANIMDATA, static_cast<std::int32_t>(blinkGroup), AnimDataGroupBytes(blinkGroup, true), 0},
        {patchfile::HUES, hue::PATCHED_GROUP, HueGroupBytes(hue::PATCHED_GROUP, true), 0},
        {patchfile::FONT, PATCHED_FONT, FontGlyphRecords(FontStyleOf(PATCHED_FONT, true)), 0},
        // Two entries for the same art: the later one is the one to show.
        {patchfile::ART, static_cast<std::int32_t>(ItemArtNumber(item::PATCHED_SIGN)),
         EncodeItemArt(PatchedSignPicture(SignArt::FirstPatch)), 0},
        {patchfile::ART, static_cast<std::int32_t>(ItemArtNumber(item::HIDDEN_SIGN)), {}, 0},
        {patchfile::ART, static_cast<std::int32_t>(ItemArtNumber(item::PATCHED_SIGN)),
         EncodeItemArt(PatchedSignPicture(SignArt::LatestPatch)), 0},
    };
}

Bytes PatchFileBytes(const std::vector<PatchEntry>& entries)
{
    ByteWriter file;
    file.U32(static_cast<std::uint32_t>(entries.size()));
    // Data starts behind the count and the table: with the nine sample entries, at 4 + 9 * 20 =
    // 184.
    std::size_t dataOffset = 4 + entries.size() * patchfile::ENTRY_BYTES;
    for (const PatchEntry& entry : entries) {
        file.I32(entry.fileId);
        file.I32(entry.index);
        file.U32(static_cast<std::uint32_t>(dataOffset));
        file.U32(static_cast<std::uint32_t>(entry.data.size()));
        file.U32(entry.extra);
        // An empty block does not move the offset, so a hiding entry has length 0 and the same
        // offset as the entry after it.
        dataOffset += entry.data.size();
    }
    // The blocks must follow in entry order, without gaps, because the offsets above were summed
    // that way.
    for (const PatchEntry& entry : entries)
        file.Append(entry.data);
    return file.Take();
}

void WritePatchFile(OutputDir& out)
{
    out.Write("verdata.mul", PatchFileBytes(SamplePatches()));
}

}  // namespace datagen
