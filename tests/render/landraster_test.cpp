// Land rasterising: the rows of a land tile's diamond and the fixed-point textured triangles.

#include <gtest/gtest.h>

#include <vector>

#include "render/landraster.h"
#include "render/skipdrawhandler.h"
#include "renderdata.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

// Leaves a black margin around a 44-pixel-wide tile, so that pixels drawn outside the diamond can
// be seen.
constexpr int SIZE = 64;

class LandTileDrawing : public PictureFilesTest {
protected:
    LandTileDrawing() { UseFrame(frame, SIZE, SIZE); }

    // There is no range check: x and y must both lie in 0 to SIZE - 1.
    std::uint16_t At(int x, int y) const { return frame[static_cast<std::size_t>(y * SIZE + x)]; }

    std::vector<std::uint16_t> frame;
    // Members are built before the constructor's body runs, so this one exists before UseFrame
    // switches the frame.
    SavedFrameState saved;
};

TEST_F(LandTileDrawing, TheRowTablesDrawTheLowerHalfOnePixelNarrower)
{
    // Row 21 is the widest. The upper half holds 2 + 4 + ... + 44 = 506 pixels, and row 22 skips
    // the first of its own, so its offset is 507 and its width 42.
    EXPECT_EQ(tileLineWidth[21], 44);
    EXPECT_EQ(tileScreenOffset[21], 0);
    EXPECT_EQ(tileLineWidth[22], 42);
    EXPECT_EQ(tileScreenOffset[22], 1);
    EXPECT_EQ(tileLineOffset[22], 507);
    EXPECT_EQ(tileLineWidth[43], 0);
    // The sum of a row's offset and width, one past its last column: 21 + 2 for row 0.
    EXPECT_EQ(tso_tlw[0], 23);
}

TEST_F(LandTileDrawing, ADiamondIsCopiedRowByRow)
{
    const RECT all{0, 0, SIZE, SIZE};
    DrawTerrainTile(art::LAND_ZERO, 2, 3, &all);
    // Land tile 0 holds the pixels 1, 2, 3, ... in order.
    EXPECT_EQ(At(2 + 21, 3), 1);
    EXPECT_EQ(At(2 + 22, 3), 2);
    // Rows 0 to 20 hold 2 + 4 + ... + 42 = 462 pixels, so row 21 starts with pixel 463.
    EXPECT_EQ(At(2, 3 + 21), 1 + LandRowStart(21));
    // Row 22 runs from pixel 508 in column 1 to pixel 549 in column 42; columns 0 and 43 stay
    // black.
    EXPECT_EQ(At(2 + 1, 3 + 22), 1 + 507);
    EXPECT_EQ(At(2, 3 + 22), 0);
    EXPECT_EQ(At(2 + 42, 3 + 22), 1 + 507 + 41);
    EXPECT_EQ(At(2 + 43, 3 + 22), 0);
    for (int x = 0; x < SIZE; ++x)
        EXPECT_EQ(At(x, 3 + 43), 0) << x;  // row 43 is never drawn
}

TEST_F(LandTileDrawing, AOneColumnClipDrawsOnlyTheRowsThatCoverIt)
{
    // Column 5 of the tile, which is column 7 of the frame.
    const RECT column{2 + 5, 0, 2 + 6, SIZE};
    DrawTerrainTile(art::LAND_ZERO, 2, 3, &column);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const int r = y - 3;
            // A row covers the column when 5 lies between its offset and its exclusive end. That
            // holds for rows 16 to 26, since the offset shrinks by one a row to 0 at row 21 and
            // then grows again.
            const bool covered = x == 7 && r >= 0 && r < 43 && tileScreenOffset[r] <= 5 && tso_tlw[r] > 5;
            EXPECT_EQ(At(x, y) != 0, covered) << x << "," << y;
        }
}

TEST_F(LandTileDrawing, AMissingTileDrawsTileZeroAndTheGreyedOneItsGrey)
{
    const RECT all{0, 0, SIZE, SIZE};
    DrawTerrainTile(art::LAND_MISSING, 0, 0, &all);
    EXPECT_EQ(At(21, 0), 1);
    // Drawn over the tile already there: each pixel value is the index of its grey in GrayPal.
    DrawTerrainTileGreyed(art::LAND_ZERO, 0, 0, &all);
    EXPECT_EQ(At(21, 0), GraphicManager::GrayPal[1]);
    EXPECT_EQ(At(0, 21), GraphicManager::GrayPal[1 + LandRowStart(21)]);
}

// Triangles of a plain white texture at full light show exactly the pixels they cover.
class Triangle : public testing::Test {
protected:
    Triangle() : texture(64 * 64, 0x7FFF) { UseFrame(frame, SIZE, SIZE); }

    void Draw(Point2d a, Point2d b, Point2d c, const RECT& clip)
    {
        // The three zeros are the light at the corners; at 0 white keeps its value, so a pixel
        // that is not 0 has been covered.
        DrawTriangle(frame.data(), texture.data(), 0, a, b, c, 0, 0, 0, &clip);
    }

    bool Drawn(int x, int y) const { return frame[static_cast<std::size_t>(y * SIZE + x)] != 0; }

    std::vector<std::uint16_t> texture;
    std::vector<std::uint16_t> frame;
    SavedFrameState saved;
};

TEST_F(Triangle, AFlatTopRowStartsOnePixelLeftOfItsLeftVertex)
{
    const RECT all{0, 0, SIZE, SIZE};
    Draw({10, 5, 1}, {30, 5, 2}, {20, 25, 3}, all);
    // The top edge runs from x 10 to 30, and the row drawn is 9 to 30, both ends included.
    EXPECT_FALSE(Drawn(8, 5));
    EXPECT_TRUE(Drawn(9, 5));
    EXPECT_TRUE(Drawn(30, 5));
    EXPECT_FALSE(Drawn(31, 5));
}

TEST_F(Triangle, TheUpperPartEndsOnItsRightEdgeAndTheLowerPartBeforeIt)
{
    const RECT all{0, 0, SIZE, SIZE};
    // Top (20, 2), middle (40, 20) on the right, bottom (20, 40).
    Draw({20, 2, 1}, {40, 20, 2}, {20, 40, 3}, all);
    EXPECT_TRUE(Drawn(20, 2));
    EXPECT_TRUE(Drawn(39, 20));  // the middle row still belongs to the upper part (the slope truncates)
    EXPECT_FALSE(Drawn(41, 20));
    int rightmost = 0;
    for (int x = 0; x < SIZE; ++x)
        if (Drawn(x, 30))
            rightmost = x;
    EXPECT_LT(rightmost, 31);  // the right edge at row 30 lies at x 30: that pixel is left out
    EXPECT_GT(rightmost, 26);
}

TEST_F(Triangle, ClippingAwayTheTopKeepsTheRestInPlace)
{
    const RECT all{0, 0, SIZE, SIZE};
    Draw({5, 1, 1}, {50, 20, 2}, {12, 60, 4}, all);
    const std::vector<std::uint16_t> whole = frame;
    frame.assign(frame.size(), 0);
    // Row 30 lies below the middle corner at row 20, so the whole upper part and ten rows of the
    // lower part are skipped. Both edges still have to be moved on to row 30, or the rest would be
    // drawn in the wrong columns.
    const RECT lower{0, 30, SIZE, SIZE};
    Draw({5, 1, 1}, {50, 20, 2}, {12, 60, 4}, lower);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x)
            EXPECT_EQ(frame[static_cast<std::size_t>(y * SIZE + x)],
                      y >= 30 ? whole[static_cast<std::size_t>(y * SIZE + x)] : 0)
                << x << "," << y;
}

TEST_F(Triangle, LightDarkensAndTextureCoordinatesStayInside)
{
    const RECT all{0, 0, SIZE, SIZE};
    DrawTriangle(frame.data(), texture.data(), 0, {2, 0, 1}, {62, 30, 2}, {2, 62, 4}, 16, 16, 16, &all);
    // Light 16 leaves 31 x (32 - 16) / 32 = 15 of each component.
    EXPECT_EQ(frame[static_cast<std::size_t>(20 * SIZE + 10)], 15 << 10 | 15 << 5 | 15);
    // Corners outside the texture's range (a 64 x 64 texture drawn as 128 x 128) read no further
    // than its last pixel.
    std::vector<std::uint16_t> small(64 * 64, 0x001F);
    DrawTriangle(frame.data(), small.data(), 0, {2, 0, 3}, {62, 30, 3}, {2, 62, 3}, 0, 0, 0, &all);
    EXPECT_EQ(frame[static_cast<std::size_t>(20 * SIZE + 10)], 0x001F);
}

TEST(LandCut, TheTopBottomDiagonalCutsWhenItIsTheFlatterOne)
{
    const std::int8_t flat[4] = {0, 0, 0, 0};
    // The raised corner tilts the other diagonal by 5 and leaves the top-bottom one level.
    const std::int8_t ridge[4] = {0, 5, 0, 0};
    // Here the top corner is raised, so the top-bottom diagonal climbs 6 and the other is the
    // flatter one. Two equally flat diagonals, as in the first case, count as vertical.
    const std::int8_t valley[4] = {6, 0, 0, 0};
    EXPECT_TRUE(isVertical(flat));
    EXPECT_TRUE(isVertical(ridge));
    EXPECT_FALSE(isVertical(valley));
}

}  // namespace
