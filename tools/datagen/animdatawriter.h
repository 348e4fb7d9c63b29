#pragma once
// "animdata.mul": 2048 groups, each a 4-byte header (0) and 8 records of 68 bytes
// {i8 frame offsets[64], u8 current frame, u8 frame count, u8 interval, u8 start delay};
// record n belongs to item graphic n. 1,122,304 bytes.

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr std::size_t ANIMDATA_GROUPS = 2048;
constexpr std::size_t ANIMDATA_GROUP_RECORDS = 8;
constexpr std::size_t ANIMDATA_RECORD_BYTES = 68;
constexpr std::size_t ANIMDATA_GROUP_BYTES = 4 + ANIMDATA_GROUP_RECORDS * ANIMDATA_RECORD_BYTES;

// One group as the file holds it, or (`patched`) as the patch file gives it.
Bytes AnimDataGroupBytes(std::size_t group, bool patched = false);

void WriteAnimData(OutputDir& out);

}  // namespace datagen
