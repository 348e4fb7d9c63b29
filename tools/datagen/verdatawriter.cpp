#include "datagen/verdatawriter.h"

#include "datagen/mapwriter.h"
#include "datagen/sampleworld.h"

namespace datagen {

std::vector<PatchEntry> SamplePatches()
{
    using namespace world;
    const int patchedBlock = BlockNumber(PATCHED_BLOCK_X, PATCHED_BLOCK_Y);
    const int hiddenBlock = BlockNumber(HIDDEN_STATICS_X, HIDDEN_STATICS_Y);
    return {
        {patchfile::MAP, patchedBlock,
         MapBlockBytes(PATCHED_BLOCK_X / BLOCK_SIZE, PATCHED_BLOCK_Y / BLOCK_SIZE, true), 0},
        {patchfile::STATICS, hiddenBlock, {}, 0},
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
