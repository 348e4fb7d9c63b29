/*
 * Decodes the house and the boat that the generator wrote to multi.idx and multi.mul and compares
 * them with the constants of the sample world. An index entry gives the range of an item's bytes,
 * PiecesOf cuts that range into 12-byte pieces, and Radius measures how far the pieces flagged 1
 * reach from the host cell. An empty entry decodes to no pieces, so the tests assert that there
 * are some before they look at the first.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

struct Piece {
    std::uint32_t graphic;
    std::int32_t x, y, z;
    std::uint32_t flags;
};

std::vector<Piece> PiecesOf(int number)
{
    const std::string item = ItemOf(SampleFile("multi.idx"), SampleFile("multi.mul"), static_cast<std::size_t>(number));
    std::vector<Piece> pieces;
    // The bound adds to the position instead of subtracting from the size, which would wrap around
    // for an empty item. A tail shorter than 12 bytes is dropped.
    for (std::size_t at = 0; at + 12 <= item.size(); at += 12)
        pieces.push_back({U16At(item, at), I16At(item, at + 2), I16At(item, at + 4), I16At(item, at + 6), U32At(item, at + 8)});
    return pieces;
}

int Radius(const std::vector<Piece>& pieces)
{
    int radius = 0;
    // Pieces with other flags do not widen the radius. A counted piece at (-2, 1) gives 2, the
    // larger of the two distances.
    for (const Piece& piece : pieces)
        if (piece.flags == 1)
            radius = std::max({radius, std::abs(piece.x), std::abs(piece.y)});
    return radius;
}

TEST(MultiWriter, IndexHoldsTheHouseAndTheBoatOnly)
{
    const std::string& index = SampleFile("multi.idx");
    ASSERT_EQ(index.size(), static_cast<std::size_t>(multi::COUNT) * 12);
    for (int n = 0; n < multi::COUNT; ++n) {
        const IndexEntry entry = EntryAt(index, static_cast<std::size_t>(n));
        if (n == multi::HOUSE || n == multi::BOAT) {
            EXPECT_GE(entry.offset, 0);
            EXPECT_EQ(entry.length % 12, 0);
            EXPECT_LE(static_cast<std::size_t>(entry.offset + entry.length), SampleFile("multi.mul").size());
        } else {
            EXPECT_LT(entry.offset, 0) << n;
        }
    }
}

TEST(MultiWriter, HouseStartsWithItsHostGraphicAndHasAHiddenPiece)
{
    const std::vector<Piece> house = PiecesOf(multi::HOUSE);
    ASSERT_FALSE(house.empty());
    EXPECT_EQ(house[0].graphic, item::HOUSE_SIGN);
    EXPECT_EQ(Radius(house), 2);
    int hidden = 0, doors = 0, roofs = 0;
    // Piece 0 is the sign checked above, so counting starts after it.
    for (std::size_t i = 1; i < house.size(); ++i) {
        hidden += house[i].flags != 1;
        doors += house[i].graphic == item::DOOR && house[i].x == 0 && house[i].y == 2;
        roofs += house[i].graphic == item::ROOF && house[i].z == ROOF_Z;
    }
    EXPECT_EQ(hidden, 1);
    EXPECT_EQ(doors, 1);
    EXPECT_EQ(roofs, 16);
}

TEST(MultiWriter, BoatReachesThreeCellsFromItsHost)
{
    const std::vector<Piece> boat = PiecesOf(multi::BOAT);
    ASSERT_FALSE(boat.empty());
    EXPECT_EQ(boat[0].graphic, item::DECK);
    EXPECT_EQ(Radius(boat), 3);
    EXPECT_EQ(boat.back().graphic, item::TILLER);
}

}  // namespace
