#pragma once
// A sample data set whose gump art the tests choose: the whole sample set written afresh, with
// its gump art replaced by the sample pictures plus pieces of the tests' own sizes. Every test
// piece carries a pattern that differs from pixel to pixel and from piece to piece, so that a
// picture shows where each copy of a piece landed. The tests' view of these pieces is computed
// from the pattern, apart from the client's blitters.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <utility>

#include "datagen/dataset.h"
#include "datagen/gumpwriter.h"
#include "datagen/indexedfile.h"
#include "datagen/languagewriter.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "support/testsupport.h"

namespace guitest {

// The size of a test piece.
struct PieceSize {
    int width;
    int height;
};
using PieceSizes = std::map<int, PieceSize>;

// Pixel (x, y) of test piece `id`: never 0, never the same for two neighbours.
inline std::uint16_t PiecePixel(int id, int x, int y)
{
    return static_cast<std::uint16_t>(((id * 131 + x * 7 + y * 97) & 0x7FFE) | 1);
}

inline datagen::Bytes PieceRecord(int id, int w, int h)
{
    datagen::Bytes bytes;
    const auto put = [&](std::uint32_t word) {
        for (int i = 0; i < 4; ++i)
            bytes.push_back(static_cast<std::uint8_t>(word >> (8 * i)));
    };
    for (int row = 0; row < h; ++row)
        put(static_cast<std::uint32_t>(h + row * w));
    for (int row = 0; row < h; ++row)
        for (int column = 0; column < w; ++column)
            put(1u << 16 | PiecePixel(id, column, row));
    return bytes;
}

// The sample set with `pieces` in place of (or beside) its gump art (`missing` ids left out), and
// the sample language files.
class ArtSet {
public:
    explicit ArtSet(const PieceSizes& pieces, std::initializer_list<int> missing = {})
    {
        std::string error;
        EXPECT_TRUE(datagen::WriteDataSet(dir.path(), {}, error)) << error;
        datagen::IndexedFile gumps(datagen::world::gump::INDEX_ENTRIES);
        const auto left_out = [&](int id) {
            for (const int m : missing)
                if (m == id)
                    return true;
            return pieces.count(id) != 0;
        };
        for (const datagen::world::Gump& gump : datagen::world::Gumps())
            if (!left_out(gump.id))
                gumps.Set(static_cast<std::size_t>(gump.id), datagen::EncodeGump(datagen::GumpPicture(gump)),
                          static_cast<std::uint32_t>(gump.width) << 16 | static_cast<std::uint32_t>(gump.height));
        for (const auto& [id, size] : pieces)
            gumps.Set(static_cast<std::size_t>(id), PieceRecord(id, size.width, size.height),
                      static_cast<std::uint32_t>(size.width) << 16 | static_cast<std::uint32_t>(size.height));
        datagen::OutputDir out(dir.path());
        out.Write("gumpidx.mul", gumps.IndexBytes());
        out.Write("gumpart.mul", gumps.DataBytes());
        // The language codes, so that a user language other than English can be chosen.
        datagen::WriteLanguageFiles(out);
        EXPECT_TRUE(out.Ok()) << out.Error();
    }

    const std::string& path() const { return dir.path(); }

private:
    ektest::TempDir dir;
};

}  // namespace guitest
