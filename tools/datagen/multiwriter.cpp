/*
 * Packs the pieces of each multi into one item of an IndexedFile and writes the index and data
 * files from it.
 */
#include "datagen/multiwriter.h"

#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"

namespace datagen {

void WriteMultis(OutputDir& out)
{
    IndexedFile multis(world::multi::COUNT);
    for (int number = 0; number < world::multi::COUNT; ++number) {
        const std::vector<world::MultiPiece> pieces = world::MultiPieces(number);
        if (pieces.empty())
            continue;
        ByteWriter item(pieces.size() * MULTI_PIECE_BYTES);
        for (const world::MultiPiece& piece : pieces) {
            // The five fields take 2 + 2 + 2 + 2 + 4 = 12 bytes.
            item.U16(piece.graphic);
            item.I16(piece.x);
            item.I16(piece.y);
            item.I16(piece.z);
            item.U32(piece.flags);
        }
        multis.Set(static_cast<std::size_t>(number), item.Data());
    }
    out.Write("multi.idx", multis.IndexBytes());
    out.Write("multi.mul", multis.DataBytes());
}

}  // namespace datagen
