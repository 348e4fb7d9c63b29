/*
 * Encodes the pictures as art and texture records and writes them with their index files. Item art
 * goes from Canvas through RowRuns, which splits a row into runs of visible pixels, to
 * RunLengthRecord, which lays out the bytes; land tiles and textures are stored as plain pixels.
 * Both writers fill an IndexedFile first and write its index and data at the end.
 */
#include "datagen/artwriter.h"

#include <vector>

#include "datagen/artpictures.h"
#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

// The skip counts transparent pixels from the end of the previous run, or from the left edge for a
// row's first run.
struct Run {
    int skip;
    std::vector<std::uint16_t> pixels;
};
using Row = std::vector<Run>;

// Builds the record from rows of runs; endSkips[r] is the skip written in row r's end marker.
Bytes RunLengthRecord(int width, const std::vector<Row>& rows, const std::vector<int>& endSkips)
{
    ByteWriter runs;
    std::vector<std::uint32_t> rowOffsets;
    for (std::size_t r = 0; r < rows.size(); ++r) {
        // Offsets count 16-bit words from the first run, not bytes. They are stored in 16 bits, so
        // each row must start below word 65536.
        rowOffsets.push_back(static_cast<std::uint32_t>(runs.Size() / 2));
        for (const Run& run : rows[r]) {
            runs.U16(static_cast<std::uint32_t>(run.skip));
            runs.U16(static_cast<std::uint32_t>(run.pixels.size()));
            for (const std::uint16_t pixel : run.pixels)
                runs.U16(pixel);
        }
        // A pixel count of 0 ends the row, so no run may be empty. endSkips needs one entry per
        // row.
        runs.U16(static_cast<std::uint32_t>(endSkips[r]));
        runs.U16(0);
    }
    ByteWriter record(8 + 2 * rows.size() + runs.Size());
    record.U32(static_cast<std::uint32_t>(runs.Size()));
    record.U16(static_cast<std::uint32_t>(width));
    record.U16(static_cast<std::uint32_t>(rows.size()));
    for (const std::uint32_t offset : rowOffsets)
        record.U16(offset);
    record.Append(runs.Data());
    return record.Take();
}

Row RowRuns(const Canvas& picture, int y)
{
    Row row;
    int end = 0;
    for (int x = 0; x < picture.Width();) {
        if (picture.At(x, y) == 0) {
            ++x;
            continue;
        }
        // A row with visible pixels at 5 to 8 and 12 to 13 gives skips 5 and 3, since 12 - 9 = 3.
        // A fully transparent row gives no runs.
        Run run{x - end, {}};
        while (x < picture.Width() && picture.At(x, y) != 0)
            run.pixels.push_back(picture.At(x++, y));
        end = x;
        row.push_back(std::move(run));
    }
    return row;
}

void SetItemArt(IndexedFile& art, std::uint16_t graphic, const Bytes& record)
{
    art.Set(world::ItemArtNumber(graphic), record);
}

}  // namespace

// Writes only the diamond, without a header: rows of 2 up to 44 and back to 2 pixels, 1012 in all.
// The picture must be 44 x 44.
Bytes EncodeLandTile(const Canvas& picture)
{
    ByteWriter pixels(2 * LAND_TILE_PIXELS);
    for (int row = 0; row < LAND_TILE_SIZE; ++row) {
        const int width = LandRowWidth(row);
        for (int x = (LAND_TILE_SIZE - width) / 2; x < (LAND_TILE_SIZE + width) / 2; ++x)
            pixels.U16(picture.At(x, row));
    }
    return pixels.Take();
}

Bytes EncodeItemArt(const Canvas& picture)
{
    std::vector<Row> rows;
    for (int y = 0; y < picture.Height(); ++y)
        rows.push_back(RowRuns(picture, y));
    return RunLengthRecord(picture.Width(), rows, std::vector<int>(rows.size(), 0));
}

// Written by hand because RowRuns cannot produce these cases: zero pixels inside a run, two runs
// that touch (skip 0), and an end marker with a skip of 5. It also has an empty row and a run
// ending in the last column.
Bytes RunSampleArt()
{
    constexpr std::uint16_t R = Rgb(31, 0, 0), G = Rgb(0, 31, 0), B = Rgb(0, 0, 31), W = Rgb(31, 31, 31);
    const std::vector<Row> rows = {
        {{0, std::vector<std::uint16_t>(20, W)}},
        {{5, {R, R, R, R}}, {3, {G, G}}},
        {},
        {{0, {B, 0, B}}},
        {{19, {R}}},
        {{2, {G, G, G}}, {0, {B, B, B}}},
        {{1, {0, 0}}, {4, {R}}},
        {{0, std::vector<std::uint16_t>(20, G)}},
    };
    return RunLengthRecord(20, rows, {0, 0, 0, 0, 0, 0, 0, 5});
}

void WriteArt(OutputDir& out)
{
    IndexedFile art(ART_INDEX_ENTRIES);
    for (const std::uint16_t tile : LandArtTiles())
        art.Set(tile, EncodeLandTile(LandTilePicture(tile)));
    for (const std::uint16_t graphic : ItemArtGraphics())
        SetItemArt(art, graphic, graphic == world::item::RUN_SAMPLE ? RunSampleArt() : EncodeItemArt(ItemPicture(graphic)));
    for (int k = 0; k < world::item::CURSOR_COUNT; ++k)
        SetItemArt(art, static_cast<std::uint16_t>(world::item::CURSOR_FIRST + k), EncodeItemArt(CursorPicture(k).picture));
    out.Write("artidx.mul", art.IndexBytes());
    out.Write("art.mul", art.DataBytes());
}

void WriteTextures(OutputDir& out)
{
    IndexedFile textures(world::texture::COUNT);
    // Starts at 1, so entry 0 gets no record. The last argument of Set is 1 for a 128-pixel
    // texture and 0 for a 64-pixel one.
    for (std::uint16_t texture = 1; texture < world::texture::COUNT; ++texture) {
        const Canvas picture = TexturePicture(texture);
        ByteWriter pixels(picture.Pixels().size() * 2);
        for (const std::uint16_t pixel : picture.Pixels())
            pixels.U16(pixel);
        textures.Set(texture, pixels.Data(), picture.Width() == 128 ? 1 : 0);
    }
    out.Write("texidx.mul", textures.IndexBytes());
    out.Write("texmaps.mul", textures.DataBytes());
}

}  // namespace datagen
