#pragma once
// Small Targa pictures, one of each kind the client reads: uncompressed (image type 2) and
// run-length (type 10) true colour, each in 24 and in 16 bits, without colour map or image id,
// rows stored bottom first. All four hold the same picture: colour bands, a flat run for the
// run-length packets and a black square (which the client turns into its near-black).

#include <cstdint>
#include <string>
#include <vector>

#include "datagen/bytewriter.h"
#include "datagen/outputdir.h"

namespace datagen {

constexpr int TARGA_WIDTH = 32;
constexpr int TARGA_HEIGHT = 24;

struct TargaKind {
    const char* file;
    std::uint8_t imageType;  // 2 uncompressed, 10 run-length
    std::uint8_t depth;      // 24 or 16
};
const std::vector<TargaKind>& TargaKinds();

// The picture as 555 pixels, row by row from the top; black is 0.
const std::vector<std::uint16_t>& TargaPicture();

// The file of one kind holding a picture of width x height 555 pixels (rows from the top). The
// run-length form codes each row on its own, repeated pixels as runs.
Bytes TargaFile(const TargaKind& kind, const std::vector<std::uint16_t>& pixels, int width, int height);

// Writes the four pictures.
void WriteTargaPictures(OutputDir& out);

}  // namespace datagen
