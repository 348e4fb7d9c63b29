#include "datagen/verdatawriter.h"

#include "datagen/animdatawriter.h"
#include "datagen/mapwriter.h"
#include "datagen/sampleworld.h"
#include "datagen/tiledatawriter.h"

namespace datagen {

std::vector<PatchEntry> SamplePatches()
{
    using namespace world;
    const int patchedBlock = BlockNumber(PATCHED_BLOCK_X, PATCHED_BLOCK_Y);
    const int hiddenBlock = BlockNumber(HIDDEN_STATICS_X, HIDDEN_STATICS_Y);
    const std::size_t signGroup = item::PATCHED_SIGN / TILEDATA_GROUP_RECORDS;
    const std::size_t blinkGroup = item::BLINKING_SIGN / ANIMDATA_GROUP_RECORDS;
    return {
        {patchfile::MAP, patchedBlock,
         MapBlockBytes(PATCHED_BLOCK_X / BLOCK_SIZE, PATCHED_BLOCK_Y / BLOCK_SIZE, true), 0},
        {patchfile::STATICS, hiddenBlock, {}, 0},
        // Item groups of the tile data are numbered from 512, after the land groups.
        {patchfile::TILEDATA, static_cast<std::int32_t>(TILEDATA_GROUPS + signGroup),
         ItemTileGroupBytes(signGroup, true), 0},
        {patchfile::ANIMDATA, static_cast<std::int32_t>(blinkGroup), AnimDataGroupBytes(blinkGroup, true), 0},
    };
}

Bytes PatchFileBytes(const std::vector<PatchEntry>& entries)
{
    ByteWriter file;
    file.U32(static_cast<std::uint32_t>(entries.size()));
    std::size_t dataOffset = 4 + entries.size() * patchfile::ENTRY_BYTES;
    for (const PatchEntry& entry : entries) {
        file.I32(entry.fileId);
        file.I32(entry.index);
        file.U32(static_cast<std::uint32_t>(dataOffset));
        file.U32(static_cast<std::uint32_t>(entry.data.size()));
        file.U32(entry.extra);
        dataOffset += entry.data.size();
    }
    for (const PatchEntry& entry : entries)
        file.Append(entry.data);
    return file.Take();
}

void WritePatchFile(OutputDir& out)
{
    out.Write("verdata.mul", PatchFileBytes(SamplePatches()));
}

}  // namespace datagen
