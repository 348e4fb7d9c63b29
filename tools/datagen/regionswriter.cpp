/*
 * Serialises the sample regions in each of the three layouts and writes them out. RegionFileBytes
 * builds a whole file in memory: the version word if the layout has one, then one record per
 * region, where the fields shared by all layouts come first and the newer ones follow.
 */
#include "datagen/regionswriter.h"

#include "datagen/sampleworld.h"

namespace datagen {

namespace {

constexpr std::size_t NAME_BYTES = 40;

// These fields take 40 + 7 x 2 + 4 = 58 bytes, the whole record of the oldest layout.
void WriteCommonFields(ByteWriter& file, const world::Region& region)
{
    file.FixedText(region.name, NAME_BYTES);
    file.U16(region.number);
    file.I16(region.x);
    file.I16(region.y);
    file.I16(region.width);
    file.I16(region.height);
    file.I16(region.zMin);
    file.I16(region.zMax);
    file.U32(0);  // read but not kept by the client
}

}  // namespace

Bytes RegionFileBytes(RegionLayout layout)
{
    ByteWriter file;
    if (layout == RegionLayout::Face)
        file.U16(REGIONS_VERSION_FACE);
    else if (layout == RegionLayout::Facf)
        file.U16(REGIONS_VERSION_FACF);
    for (const world::Region& region : world::Regions()) {
        WriteCommonFields(file, region);
        if (layout == RegionLayout::Oldest)
            continue;
        // Face adds 40 + 2 + 2 + 1 = 45 bytes, making 103. Facf adds two more words, making 107,
        // but they sit before and after d, so a Facf record is not a Face record with a longer
        // tail.
        file.FixedText(region.secondName, NAME_BYTES);
        file.U16(region.a);
        file.U16(region.b);
        if (layout == RegionLayout::Facf)
            file.U16(region.c);
        file.U8(region.d);
        if (layout == RegionLayout::Facf)
            file.U16(region.e);
    }
    return file.Take();
}

void WriteRegionFiles(OutputDir& out)
{
    const Bytes newest = RegionFileBytes(RegionLayout::Facf);
    out.Write(REGIONS_FILE, newest);
    out.Write(REGIONS_FACF_FILE, newest);
    out.Write(REGIONS_FACE_FILE, RegionFileBytes(RegionLayout::Face));
    out.Write(REGIONS_OLDEST_FILE, RegionFileBytes(RegionLayout::Oldest));
}

}  // namespace datagen
