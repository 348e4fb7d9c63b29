#pragma once
// The data files of the rendering tests: a sample data set whose art and gump art files hold the
// pictures of the tests instead, written once per test process, and opened through the data file
// cache for a test's lifetime.

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "datagen/artwriter.h"
#include "datagen/bytewriter.h"
#include "datagen/indexedfile.h"
#include "datagen/outputdir.h"
#include "datagen/sampleworld.h"
#include "rendertest.h"
#include "world/datafiles.h"

namespace rendertest {

// Art numbers of the test art files.
namespace art {
constexpr int LAND_ZERO = 0;
constexpr int LAND_SHORT = 5;     // 2000 bytes: fewer than a land tile's pixels
constexpr int LAND_PATCHED = 7;   // a 2048-byte record, as a patched land tile is stored
constexpr int LAND_MISSING = 9;
constexpr int SAMPLE = 16385;     // the 7 x 5 sample picture of the carrier tests
constexpr int TRUNCATED = 16386;
constexpr int RUN_PAST_WIDTH = 16387;
constexpr int HUGE_HEADER = 16388;  // width and height 65535 in a record of a few bytes
constexpr int ODD_ADDRESS = 16389;  // a whole record that starts on an odd byte of the file
constexpr int ONE_BYTE = 16390;
constexpr int MISSING = 16391;
}  // namespace art

// Gump art ids of the test gump art files.
namespace gump {
constexpr int SAMPLE = 10;       // the 6 x 4 sample picture of the blitter tests
constexpr int TOO_WIDE = 11;     // 2000 pixels wide
constexpr int MISSING = 12;
constexpr int BAR = 20;          // 30 x 3: column c has colour c + 1
constexpr int FRAME = 40;        // 40 top, 41 middle, 42 bottom: the stretched frame of 200 rows
constexpr int STRIPES = 60;      // 60 top, 61 and 62 middles, 63 bottom, all 10 wide
constexpr int NO_SECOND = 70;    // 70 top, 71 middle, 72 missing
constexpr int NO_MIDDLE = 80;    // 80 top, 81 missing
}  // namespace gump

constexpr std::uint16_t FRAME_TOP = 0x7C00, FRAME_MIDDLE = 0x03E0, FRAME_BOTTOM = 0x001F;
constexpr std::uint16_t STRIPE_A = 0x1111, STRIPE_B = 0x2222;

inline datagen::Bytes WordBytes(const std::vector<std::uint16_t>& words)
{
    datagen::ByteWriter bytes;
    for (const std::uint16_t word : words)
        bytes.U16(word);
    return bytes.Take();
}

inline datagen::Bytes LandTileBytes(std::size_t pixels)
{
    std::vector<std::uint16_t> words(pixels);
    for (std::size_t i = 0; i < pixels; ++i)
        words[i] = static_cast<std::uint16_t>(i + 1);
    return WordBytes(words);
}

// A solid w x h gump picture of one colour.
inline datagen::Bytes SolidGump(int w, int h, std::uint16_t colour)
{
    return GumpRecord(std::vector<std::vector<GumpRun>>(static_cast<std::size_t>(h), {{w, colour}}));
}

inline void WritePictureFiles(const std::string& directory)
{
    datagen::IndexedFile artFile(datagen::ART_INDEX_ENTRIES);
    artFile.Set(art::LAND_ZERO, LandTileBytes(1012));
    artFile.Set(art::LAND_SHORT, LandTileBytes(1000));
    artFile.Set(art::LAND_PATCHED, LandTileBytes(1024));
    const std::vector<std::uint16_t> sample = SampleArt();
    artFile.Set(art::SAMPLE, WordBytes(sample));
    artFile.Set(art::TRUNCATED, WordBytes(std::vector<std::uint16_t>(sample.begin(), sample.end() - 3)));
    artFile.Set(art::RUN_PAST_WIDTH, WordBytes(ArtRecord(4, {{{1, {1, 2, 3, 4}}}})));
    artFile.Set(art::HUGE_HEADER, WordBytes({8, 0, 0xFFFF, 0xFFFF, 0, 0}));
    artFile.Set(art::ONE_BYTE, {0x01});
    artFile.Set(art::ODD_ADDRESS, WordBytes(sample));

    datagen::IndexedFile gumpFile(datagen::world::gump::INDEX_ENTRIES);
    const auto setGump = [&](int id, const datagen::Bytes& record, int w, int h) {
        gumpFile.Set(static_cast<std::size_t>(id), record, GumpExtra(w, h));
    };
    setGump(gump::SAMPLE,
            GumpRecord({{{6, 0x7FFF}},
                        {{2, 0x7C00}, {2, 0}, {2, 0x001F}},
                        {{3, 0x03E0}, {0, 0x7FFF}, {3, 0x7C00}},
                        {{4, 0x4210}, {5, 0x0421}}}),
            6, 4);
    setGump(gump::TOO_WIDE, SolidGump(2000, 1, 0x1234), 2000, 1);
    std::vector<GumpRun> columns;
    for (int c = 0; c < 30; ++c)
        columns.push_back({1, static_cast<std::uint16_t>(c + 1)});
    setGump(gump::BAR, GumpRecord({columns, columns, columns}), 30, 3);
    setGump(gump::FRAME, SolidGump(20, 30, FRAME_TOP), 20, 30);
    setGump(gump::FRAME + 1, SolidGump(16, 25, FRAME_MIDDLE), 16, 25);
    // The bottom piece is opaque only in its first two columns, so that what lies under it shows.
    setGump(gump::FRAME + 2,
            GumpRecord(std::vector<std::vector<GumpRun>>(20, {{2, FRAME_BOTTOM}, {18, 0}})), 20, 20);
    setGump(gump::STRIPES, SolidGump(10, 4, FRAME_TOP), 10, 4);
    setGump(gump::STRIPES + 1, SolidGump(10, 3, STRIPE_A), 10, 3);
    setGump(gump::STRIPES + 2, SolidGump(10, 2, STRIPE_B), 10, 2);
    setGump(gump::STRIPES + 3, SolidGump(10, 2, FRAME_BOTTOM), 10, 2);
    setGump(gump::NO_SECOND, SolidGump(10, 4, FRAME_TOP), 10, 4);
    setGump(gump::NO_SECOND + 1, SolidGump(10, 3, STRIPE_A), 10, 3);
    setGump(gump::NO_MIDDLE, SolidGump(10, 4, FRAME_TOP), 10, 4);
    setGump(gump::NO_MIDDLE + 2, SolidGump(10, 2, FRAME_BOTTOM), 10, 2);

    datagen::OutputDir out(directory);
    out.Write("artidx.mul", artFile.IndexBytes());
    out.Write("art.mul", artFile.DataBytes());
    out.Write("gumpidx.mul", gumpFile.IndexBytes());
    out.Write("gumpart.mul", gumpFile.DataBytes());
    ASSERT_TRUE(out.Ok()) << out.Error();
}

// The sample data set with the test pictures, written on first use.
inline const datatest::SampleSet& PictureSet()
{
    static const datatest::SampleSet set;
    static const bool written = (WritePictureFiles(set.path()), true);
    (void)written;
    return set;
}

// The picture set opened through the data file cache (a maximum install) for a test's lifetime.
class PictureFilesTest : public testing::Test {
protected:
    datatest::OpenDataFiles files{PictureSet().path(), {}};
};

}  // namespace rendertest
