/*
 * Decodes art and texture data by hand and checks it against the tables of the sample world. The
 * index leads to a raw record, and item records go through DecodeItemArt, which rebuilds the
 * covered pixels row by row and reports a broken layout through wellFormed instead of failing.
 * Covered pixels of colour 0 stay distinct from pixels no run covers, which the run sample relies
 * on. Replacement art comes from the patch entries and goes through the same decoder.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

// A run-length item art record decoded by hand; pixels no run covers are absent.
struct ItemArt {
    std::uint32_t width = 0, height = 0;
    std::map<std::pair<int, int>, std::uint32_t> pixels;
    std::vector<std::uint32_t> endSkips;
    bool wellFormed = true;
};

ItemArt DecodeItemArt(const std::string& record)
{
    ItemArt art;
    art.width = U16At(record, 4);
    art.height = U16At(record, 6);
    // Eight header bytes, then a 16-bit offset per row; a height of 8 puts the first run at byte
    // 24.
    const std::size_t runsStart = 8 + 2 * art.height;
    art.wellFormed = U32At(record, 0) == record.size() - runsStart;
    for (std::uint32_t y = 0; y < art.height && art.wellFormed; ++y) {
        // Row offsets count 16-bit words from runsStart, hence the doubling: 10 means 20 bytes
        // further on.
        std::size_t at = runsStart + 2 * static_cast<std::size_t>(U16At(record, 8 + 2 * y));
        std::uint32_t x = 0;
        while (at + 4 <= record.size()) {
            const std::uint32_t skip = U16At(record, at), count = U16At(record, at + 2);
            at += 4;
            if (count == 0) {
                art.endSkips.push_back(skip);
                break;
            }
            x += skip;
            // A run may end exactly on the right edge. One that crosses it, or whose pixels go
            // past the record, ends the decoding, as the row loop also tests wellFormed.
            if (x + count > art.width || at + 2 * count > record.size()) {
                art.wellFormed = false;
                break;
            }
            for (std::uint32_t i = 0; i < count; ++i, at += 2)
                art.pixels[{static_cast<int>(x + i), static_cast<int>(y)}] = U16At(record, at);
            // The next skip counts from the end of this run: a run of 4 at x 5 ends at 9, and a
            // skip of 3 puts the next at 12.
            x += count;
        }
    }
    // A row that runs out of record before its closing pair leaves no end skip, so the count comes
    // up short here.
    art.wellFormed = art.wellFormed && art.endSkips.size() == art.height;
    return art;
}

std::string ArtRecord(std::uint32_t artNumber)
{
    return ItemOf(SampleFile("artidx.mul"), SampleFile("art.mul"), artNumber);
}

TEST(ArtWriter, IndexCoversEveryArtNumberAndPointsInsideTheData)
{
    const std::string& index = SampleFile("artidx.mul");
    ASSERT_EQ(index.size(), 32768u * 12);
    int land = 0, items = 0;
    for (std::size_t n = 0; n < 32768; ++n) {
        const IndexEntry entry = EntryAt(index, n);
        if (entry.offset < 0)
            continue;
        ASSERT_LE(static_cast<std::size_t>(entry.offset + entry.length), SampleFile("art.mul").size()) << n;
        // Numbers below 16384 are land, the rest items. The land length of 2024 is 1012 pixels of
        // two bytes.
        if (n < 16384) {
            EXPECT_EQ(entry.length, 2024) << n;
            ++land;
        } else {
            EXPECT_TRUE(DecodeItemArt(ArtRecord(static_cast<std::uint32_t>(n))).wellFormed) << n;
            ++items;
        }
    }
    // Land art must match its table in number, while the item count below is only a lower bound.
    EXPECT_EQ(land, static_cast<int>(LandTiles().size()));
    EXPECT_GE(items, static_cast<int>(ItemTiles().size()) + item::CURSOR_COUNT + item::FIGURE_COUNT);
    EXPECT_LT(EntryAt(index, ItemArtNumber(5)).offset, 0);
    EXPECT_LT(EntryAt(index, 7).offset, 0);
}

TEST(ArtWriter, LandTileIsADiamondOfRawPixels)
{
    const std::string tile = ArtRecord(land::MARKER);
    // Rows of 2, 4 and so on up to 44 pixels, and the same back down, hold 506 + 506 = 1012
    // pixels.
    ASSERT_EQ(tile.size(), 1012u * 2);
    for (std::size_t i = 0; i < 1012; ++i)
        ASSERT_NE(U16At(tile, 2 * i), 0u) << "the whole diamond is opaque, pixel " << i;
}

TEST(ArtWriter, RunSampleHoldsEveryKindOfRun)
{
    const ItemArt art = DecodeItemArt(ArtRecord(ItemArtNumber(item::RUN_SAMPLE)));
    ASSERT_TRUE(art.wellFormed);
    EXPECT_EQ(art.width, 20u);
    EXPECT_EQ(art.height, 8u);
    // Tests whether a run covers the pixel, whatever its colour, so a pixel of 0 counts as
    // present.
    const auto at = [&](int x, int y) { return art.pixels.count({x, y}) != 0; };
    for (int x = 0; x < 20; ++x)
        EXPECT_TRUE(at(x, 0) && at(x, 7)) << x;
    // Row 1: a run after a skip of 5, then a run 3 past its end.
    EXPECT_FALSE(at(4, 1));
    EXPECT_TRUE(at(5, 1) && at(8, 1));
    EXPECT_FALSE(at(9, 1) || at(11, 1));
    EXPECT_TRUE(at(12, 1) && at(13, 1));
    // Row 2 is empty; row 3 holds a 0 pixel inside its run; row 4 ends on the right edge.
    for (int x = 0; x < 20; ++x)
        EXPECT_FALSE(at(x, 2)) << x;
    EXPECT_EQ(art.pixels.at({1, 3}), 0u);
    EXPECT_TRUE(at(19, 4));
    EXPECT_FALSE(at(18, 4));
    // Row 5: two adjacent runs; row 6: a run of 0 pixels, then one after a skip.
    EXPECT_TRUE(at(2, 5) && at(7, 5));
    EXPECT_EQ(art.pixels.at({1, 6}), 0u);
    EXPECT_TRUE(at(7, 6));
    EXPECT_EQ(art.endSkips[7], 5u);
}

TEST(ArtWriter, CursorsCarryTheirHotSpotMarkers)
{
    constexpr std::uint32_t GREEN = 0x03E0;
    for (int k = 0; k < item::CURSOR_COUNT; ++k) {
        const ItemArt art = DecodeItemArt(ArtRecord(ItemArtNumber(static_cast<std::uint16_t>(item::CURSOR_FIRST + k))));
        ASSERT_TRUE(art.wellFormed) << k;
        int markers = 0, hotX = -1, hotY = -1;
        for (const auto& [position, colour] : art.pixels) {
            if (colour != GREEN)
                continue;
            ++markers;
            // A marker in the top row gives the x of the hot spot and one in the left column its
            // y. Two markers with both values above 0 mean one on each edge and none in the
            // corner.
            if (position.second == 0)
                hotX = position.first;
            if (position.first == 0)
                hotY = position.second;
        }
        EXPECT_EQ(markers, 2) << k;
        EXPECT_GT(hotX, 0) << k;
        EXPECT_GT(hotY, 0) << k;
        // The top row is one run from column 0, so the marker's index in it is the hot spot.
        for (std::uint32_t x = 0; x < art.width; ++x)
            EXPECT_TRUE(art.pixels.count({static_cast<int>(x), 0})) << k;
    }
}

TEST(ArtWriter, EveryCursorShowsItsNumberSoThatTwoPicturesNeverLookAlike)
{
    std::set<std::map<std::pair<int, int>, std::uint32_t>> pictures;
    for (int k = 0; k < item::CURSOR_COUNT; ++k) {
        const ItemArt art = DecodeItemArt(ArtRecord(ItemArtNumber(static_cast<std::uint16_t>(item::CURSOR_FIRST + k))));
        int white = 0;
        for (const auto& [position, colour] : art.pixels)
            white += colour == 0x7FFF && position.first > 0 && position.second > 0 ? 1 : 0;
        EXPECT_GT(white, 5) << k;  // the digits
        EXPECT_TRUE(pictures.insert(art.pixels).second) << k;
    }
}

TEST(ArtWriter, PatchFileReplacesOneSignTwiceAndHidesAnother)
{
    std::vector<std::string> signVersions;
    // Both entries for the same number are collected in order, since FindPatch hands back a single
    // one.
    for (const PatchEntry& entry : PatchEntries())
        if (entry.fileId == 4 && entry.index == static_cast<std::int32_t>(ItemArtNumber(item::PATCHED_SIGN)))
            signVersions.push_back(entry.data);
    const PatchEntry* hidden = FindPatch(4, static_cast<std::int32_t>(ItemArtNumber(item::HIDDEN_SIGN)));
    ASSERT_NE(hidden, nullptr);
    EXPECT_EQ(hidden->length, 0);
    // The base file still holds art for this sign; only the patch entry, with its length of 0,
    // hides it.
    EXPECT_FALSE(ArtRecord(ItemArtNumber(item::HIDDEN_SIGN)).empty());
    ASSERT_EQ(signVersions.size(), 2u);
    const std::string original = ArtRecord(ItemArtNumber(item::PATCHED_SIGN));
    for (const std::string& version : signVersions) {
        EXPECT_TRUE(DecodeItemArt(version).wellFormed);
        EXPECT_NE(version, original);
    }
    EXPECT_NE(signVersions[0], signVersions[1]);
}

TEST(TextureWriter, TexturesAreSquaresSizedByTheirExtraWord)
{
    const std::string& index = SampleFile("texidx.mul");
    ASSERT_EQ(index.size(), static_cast<std::size_t>(texture::COUNT) * 12);
    EXPECT_LT(EntryAt(index, 0).offset, 0);
    for (const std::uint16_t t : {texture::GRASS, texture::DIRT, texture::ROCK, texture::SAND}) {
        const IndexEntry entry = EntryAt(index, t);
        // An extra word of 1 means a side of 128, so 128 * 128 * 2 = 32768 bytes; otherwise a side
        // of 64 gives 8192.
        const std::int32_t side = entry.extra == 1 ? 128 : 64;
        EXPECT_EQ(entry.length, side * side * 2) << t;
        EXPECT_EQ(entry.extra, t == texture::ROCK ? 1u : 0u) << t;
    }
    // Land tile data names the textures that exist.
    for (const LandTile& tile : LandTiles()) {
        // Texture 0 stands for none, in line with the empty entry 0 checked above.
        if (tile.texture == 0)
            continue;
        EXPECT_GE(EntryAt(index, tile.texture).offset, 0) << tile.tile;
    }
}

}  // namespace
