/*
 * Writes the land and the statics of a mostly empty map as sparse files. PaintedSpans names the
 * block ranges that hold land, and both the map pieces and the written part of the statics index
 * start from it. Blocks are numbered down each column, column * BLOCK_ROWS + row, so a whole
 * column of index entries lies in one run. Statics are grouped by block before they go into an
 * IndexedFile, whose data is written in full.
 */
#include "datagen/mapwriter.h"

#include <map>
#include <set>

#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

namespace {

using namespace world;

constexpr std::uint64_t MAP_FILE_SIZE = static_cast<std::uint64_t>(BLOCK_COLUMNS) * BLOCK_ROWS * MAP_BLOCK_BYTES;
constexpr std::uint64_t COLUMN_INDEX_BYTES = static_cast<std::uint64_t>(BLOCK_ROWS) * INDEX_ENTRY_SIZE;

// The block columns and rows that hold anything but holes.
struct BlockSpan {
    // Both ends are inclusive, in blocks and not in tiles.
    int column0, column1, row0, row1;
};

std::vector<BlockSpan> PaintedSpans()
{
    std::vector<BlockSpan> spans = {
        {REGION_X / BLOCK_SIZE, (REGION_X + REGION_SIZE - 1) / BLOCK_SIZE, REGION_Y / BLOCK_SIZE,
         (REGION_Y + REGION_SIZE - 1) / BLOCK_SIZE},
        {CAVE_X0 / BLOCK_SIZE, CAVE_X1 / BLOCK_SIZE, CAVE_Y0 / BLOCK_SIZE, CAVE_Y1 / BLOCK_SIZE},
    };
    for (const MarkerBlock& block : MARKER_BLOCKS)
        spans.push_back({block.column, block.column, block.row, block.row});
    return spans;
}

std::vector<OutputDir::Piece> MapPieces()
{
    std::vector<OutputDir::Piece> pieces;
    for (const BlockSpan& span : PaintedSpans())
        for (int column = span.column0; column <= span.column1; ++column)
            for (int row = span.row0; row <= span.row1; ++row)
                pieces.push_back({static_cast<std::uint64_t>(column * BLOCK_ROWS + row) * MAP_BLOCK_BYTES,
                                  MapBlockBytes(column, row)});
    return pieces;
}

Bytes StaticRecords(const std::vector<Static>& statics)
{
    ByteWriter records(statics.size() * STATIC_RECORD_BYTES);
    for (const Static& object : statics) {
        records.U16(object.graphic);
        // Records hold the place within the block, as the index entry already gives the block:
        // with blocks of 8 tiles, x 1003 is stored as 3.
        records.I8(object.x % BLOCK_SIZE);
        records.I8(object.y % BLOCK_SIZE);
        records.I8(object.z);
        records.U16(object.hue);
    }
    return records.Take();
}

// The index is written for every block column that holds statics or land (empty entries with
// offset -1); the columns between stay holes, which read as entries of length 0: no statics.
void WriteStatics(OutputDir& out)
{
    // The map sorts by block number, so the data file follows block order, while statics of one
    // block keep their order from Statics().
    std::map<int, std::vector<Static>> byBlock;
    for (const Static& object : Statics())
        byBlock[BlockNumber(object.x, object.y)].push_back(object);

    IndexedFile statics(static_cast<std::size_t>(BLOCK_COLUMNS) * BLOCK_ROWS);
    for (const auto& [block, objects] : byBlock)
        statics.Set(static_cast<std::size_t>(block), StaticRecords(objects));

    // The set drops columns that several spans or blocks share, so each is written once and in
    // ascending order.
    std::set<int> columns;
    for (const BlockSpan& span : PaintedSpans())
        for (int column = span.column0; column <= span.column1; ++column)
            columns.insert(column);
    for (const auto& [block, objects] : byBlock)
        columns.insert(block / BLOCK_ROWS);

    std::vector<OutputDir::Piece> pieces;
    for (const int column : columns)
        pieces.push_back({column * COLUMN_INDEX_BYTES,
                          statics.IndexBytes(static_cast<std::size_t>(column) * BLOCK_ROWS, BLOCK_ROWS)});
    out.WriteSparse("staidx0.mul", statics.Count() * INDEX_ENTRY_SIZE, pieces);
    out.Write("statics0.mul", statics.DataBytes());
}

}  // namespace

Bytes MapBlockBytes(int column, int row, bool patched)
{
    ByteWriter block(MAP_BLOCK_BYTES);
    block.U32(0);
    // Rows form the outer loop, so cells run along x first; 4 header bytes and 64 cells of 3 bytes
    // make 196.
    for (int y = 0; y < BLOCK_SIZE; ++y) {
        for (int x = 0; x < BLOCK_SIZE; ++x) {
            const int mapX = column * BLOCK_SIZE + x, mapY = row * BLOCK_SIZE + y;
            const LandCell cell = patched ? PatchedLandAt(mapX, mapY) : LandAt(mapX, mapY);
            block.U16(cell.tile);
            block.I8(cell.z);
        }
    }
    return block.Take();
}

void WriteMapFiles(OutputDir& out)
{
    out.WriteSparse("map0.mul", MAP_FILE_SIZE, MapPieces());
    WriteStatics(out);
}

}  // namespace datagen
