#pragma once
// "regions.mul" in its three layouts, chosen by the file's first u16: the oldest (no version
// word, 58-byte records), 0xFACE (103-byte records) and 0xFACF (107-byte records). Each layout is
// written under a name of its own; "regions.mul" is the 0xFACF one.

#include <string_view>

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

enum class RegionLayout { Oldest, Face, Facf };

constexpr std::string_view REGIONS_FILE = "regions.mul";
constexpr std::string_view REGIONS_OLDEST_FILE = "regions_oldest.mul";
constexpr std::string_view REGIONS_FACE_FILE = "regions_face.mul";
constexpr std::string_view REGIONS_FACF_FILE = "regions_facf.mul";

constexpr std::uint16_t REGIONS_VERSION_FACE = 0xFACE;
constexpr std::uint16_t REGIONS_VERSION_FACF = 0xFACF;

Bytes RegionFileBytes(RegionLayout layout);

void WriteRegionFiles(OutputDir& out);

}  // namespace datagen
