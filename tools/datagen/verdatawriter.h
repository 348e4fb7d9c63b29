#pragma once
// The patch file "verdata.mul": a u32 entry count, 20-byte entries {i32 file id, i32 index,
// i32 offset, i32 length, i32 extra}, then the data blocks. The sample patches replace a map
// block, hide a block's statics, replace an art record twice (the later entry wins), hide an art
// record, replace a group of tile data, of animation data and of hues, and replace a font.

#include <cstdint>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

namespace patchfile {
constexpr std::int32_t MAP = 0;
constexpr std::int32_t STATICS = 2;
constexpr std::int32_t ART = 4;
constexpr std::int32_t TILEDATA = 30;
constexpr std::int32_t ANIMDATA = 31;
constexpr std::int32_t HUES = 32;
constexpr std::int32_t FONT = 33;
constexpr std::size_t ENTRY_BYTES = 20;
}  // namespace patchfile

struct PatchEntry {
    std::int32_t fileId;
    std::int32_t index;
    Bytes data;  // empty: the patch hides the record
    std::uint32_t extra;
};

// The patches of the sample set, in file order.
std::vector<PatchEntry> SamplePatches();

Bytes PatchFileBytes(const std::vector<PatchEntry>& entries);

void WritePatchFile(OutputDir& out);

}  // namespace datagen
