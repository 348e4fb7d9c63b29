/*
 * Builds the item animation table group by group, giving each graphic either its sample animation
 * or an empty record. WriteAnimData joins the unpatched groups into one file, while a caller
 * wanting patch data asks AnimDataGroupBytes for a single group.
 */
#include "datagen/animdatawriter.h"

#include <array>

#include "datagen/sampleworld.h"

namespace datagen {

namespace {

void WriteRecord(ByteWriter& bytes, const world::AnimRecord& record)
{
    // A frame count of 0 marks a graphic without animation, whatever its other fields hold.
    if (record.frameCount == 0) {
        bytes.Zeros(ANIMDATA_RECORD_BYTES);
        return;
    }
    for (const std::int8_t offset : record.offsets)
        bytes.I8(offset);
    bytes.U8(0);  // the current frame, advanced in memory only
    bytes.U8(record.frameCount);
    bytes.U8(record.interval);
    bytes.U8(record.startDelay);
}

}  // namespace

Bytes AnimDataGroupBytes(std::size_t group, bool patched)
{
    // The blinking sign animates only through the patch file.
    const std::array<world::AnimRecord, 2> animated = {world::CampfireAnimation(), world::BlinkingSignAnimation()};
    // Unpatched data uses the first entry only, so the array order matters.
    const std::size_t used = patched ? animated.size() : 1;

    ByteWriter bytes(ANIMDATA_GROUP_BYTES);
    bytes.U32(0);
    // Group 3, for example, covers graphics 24 to 31.
    for (std::size_t graphic = group * ANIMDATA_GROUP_RECORDS; graphic < (group + 1) * ANIMDATA_GROUP_RECORDS;
         ++graphic) {
        world::AnimRecord record{};
        for (std::size_t i = 0; i < used; ++i)
            if (animated[i].graphic == graphic)
                record = animated[i];
        WriteRecord(bytes, record);
    }
    return bytes.Take();
}

void WriteAnimData(OutputDir& out)
{
    ByteWriter file(ANIMDATA_GROUPS * ANIMDATA_GROUP_BYTES);
    for (std::size_t group = 0; group < ANIMDATA_GROUPS; ++group)
        file.Append(AnimDataGroupBytes(group));
    out.Write("animdata.mul", file.Data());
}

}  // namespace datagen
