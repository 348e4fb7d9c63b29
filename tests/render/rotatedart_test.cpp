/*
 * Checks drawing of run-length art turned by an angle: first the sine and cosine tables, then the
 * bounding box of a turned rectangle, then the pixels themselves. The drawing tests share a
 * fixture that puts a private frame behind GraphicManager::pMainBitmap, draws one small numbered
 * picture into it, and compares each frame pixel with the art pixel that SkipDrawHandler::GetPixel
 * reads at the position the turn maps it to. A 0 from GetPixel means nothing was drawn there, so
 * the background is expected.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/platform.h"
#include "render/graphicmanager.h"
#include "render/rotatedart.h"
#include "render/skipdrawhandler.h"
#include "rendertest.h"

namespace {

using rendertest::ArtRecord;

// An index counts 256ths of a full turn and 65536 stands for 1.0, so index 64 is a quarter turn
// and 32 is 45 degrees.
TEST(RotationTables, HoldSineAndCosineInFixedPoint)
{
    EXPECT_EQ(costab[0], 65536);
    EXPECT_EQ(sintab[0], 0);
    EXPECT_EQ(costab[64], 0);
    EXPECT_EQ(sintab[64], 65536);
    EXPECT_EQ(costab[128], -65536);
    EXPECT_EQ(sintab[128], 0);
    EXPECT_EQ(sintab[192], -65536);
    EXPECT_EQ(sintab[32], 46340);  // sin 45 degrees, truncated
    EXPECT_EQ(costab[32], 46340);
    EXPECT_EQ(sintab[1], 1608);    // sin of 1/128 of a half turn x 65536 = 1608.4
}

struct RectCase {
    int angle;
    RECT in;
    RECT out;
};

constexpr RectCase RECT_CASES[] = {
    {0, {0, 0, 20, 10}, {0, 0, 20, 10}},
    {64, {0, 0, 20, 10}, {5, -5, 15, 15}},  // a quarter turn: 10 x 20 about the same centre
    {128, {0, 0, 20, 10}, {0, 0, 20, 10}},
    {256 + 64, {0, 0, 20, 10}, {5, -5, 15, 15}},  // angles are taken modulo 256
    {32, {-10, -10, 10, 10}, {-15, -14, 14, 15}},  // shifts round toward minus infinity
};

TEST(GetRotatedRect, GivesTheBoundingBoxOfTheTurnedRectangle)
{
    for (const RectCase& c : RECT_CASES) {
        // GetRotatedRect changes the rectangle in place, so each case works on a copy.
        RECT r = c.in;
        GetRotatedRect(c.angle, &r);
        EXPECT_EQ(r.left, c.out.left) << c.angle;
        EXPECT_EQ(r.top, c.out.top) << c.angle;
        EXPECT_EQ(r.right, c.out.right) << c.angle;
        EXPECT_EQ(r.bottom, c.out.bottom) << c.angle;
    }
}

TEST(GetRotatedRect, AHugeRectangleDoesNotOverflow)
{
    // A coordinate of 1000000 times a table value of 65536 is about 6.5e10, beyond 32 bits, so the
    // products need a wider type.
    RECT r = {-1000000, -1000000, 1000000, 1000000};
    GetRotatedRect(64, &r);
    EXPECT_EQ(r.right - r.left, 2000000);
}

// Points the main bitmap at a frame of its own for a test's lifetime.
class RotatedArt : public testing::Test {
protected:
    static constexpr int ROWS = 20;
    // Neither 0 nor one of the art's pixel values 1 to 33, so an untouched pixel cannot pass for a
    // drawn one.
    static constexpr std::uint16_t BACKGROUND = 0x0842;

    RotatedArt() : frame(static_cast<std::size_t>(screenWidth * ROWS), BACKGROUND), saved(GraphicManager::pMainBitmap)
    {
        GraphicManager::pMainBitmap = frame.data();
    }
    // Runs before the members are destroyed, so the global pointer never outlives the frame it was
    // aimed at.
    ~RotatedArt() override { GraphicManager::pMainBitmap = saved; }

    std::uint16_t At(int x, int y) const { return frame[static_cast<std::size_t>(y * screenWidth + x)]; }

    // 7 x 5, every pixel but a few distinct and opaque.
    const std::vector<std::uint16_t> art = ArtRecord(7, {
                                                            {{0, {1, 2, 3, 4, 5, 6, 7}}},
                                                            {{0, {8, 9, 10}}, {1, {11, 12, 13}}},
                                                            {{0, {14, 15, 16, 17, 18, 19, 20}}},
                                                            {{1, {21, 22, 23, 24, 25, 26}}},
                                                            {{0, {27, 28, 29, 30, 31, 32, 33}}},
                                                        });
    const RECT box = {0, 0, 7, 5};
    const RECT everywhere = {0, 0, 640, ROWS};
    std::vector<std::uint16_t> frame;
    std::uint16_t* saved;
};

TEST_F(RotatedArt, AngleZeroShowsThePictureAsItIs)
{
    DrawSkipRotated(art.data(), &box, 10, 3, 0, &everywhere);
    for (int by = 0; by < 5; ++by)
        for (int bx = 0; bx < 7; ++bx) {
            // The art has two holes, (3, 1) and (0, 3), where the background must show through.
            const std::uint16_t pixel = SkipDrawHandler::GetPixel(art.data(), bx, by);
            EXPECT_EQ(At(10 + bx, 3 + by), pixel == 0 ? BACKGROUND : pixel) << bx << "," << by;
        }
    EXPECT_EQ(At(9, 3), BACKGROUND);
    EXPECT_EQ(At(17, 3), BACKGROUND);
}

TEST_F(RotatedArt, AHalfTurnShowsThePictureUpsideDown)
{
    DrawSkipRotated(art.data(), &box, 10, 3, 128, &everywhere);
    for (int by = 0; by < 5; ++by)
        for (int bx = 0; bx < 7; ++bx) {
            const std::uint16_t pixel = SkipDrawHandler::GetPixel(art.data(), 6 - bx, 4 - by);
            EXPECT_EQ(At(10 + bx, 3 + by), pixel == 0 ? BACKGROUND : pixel) << bx << "," << by;
        }
}

TEST_F(RotatedArt, AQuarterTurnTurnsColumnsIntoRows)
{
    // A box of the turned picture's size about the same centre (3, 2). With a quarter turn
    // (cos 0, sin 1) box point (bx, by) samples the picture at (by - 2 + 3, 2 - (bx - 3)).
    const RECT turned = {1, -1, 6, 6};
    DrawSkipRotated(art.data(), &turned, 20, 5, 64, &everywhere);
    for (int by = -1; by < 6; ++by)
        for (int bx = 1; bx < 6; ++bx) {
            // For example the box corner (1, -1) samples (0, 4), which is pixel 27, and lands on
            // the frame at (20, 5).
            const int u = by - 2 + 3, v = 2 - (bx - 3);
            const bool inside = u >= 0 && u < 7 && v >= 0 && v < 5;
            const std::uint16_t pixel = inside ? SkipDrawHandler::GetPixel(art.data(), u, v) : 0;
            EXPECT_EQ(At(20 + bx - 1, 5 + by + 1), pixel == 0 ? BACKGROUND : pixel) << bx << "," << by;
        }
}

TEST_F(RotatedArt, OnlyPixelsInsideTheClipAreWritten)
{
    // Right and bottom are exclusive: columns 12 to 14 and rows 4 and 5 may change.
    const RECT clip = {12, 4, 15, 6};
    DrawSkipRotated(art.data(), &box, 10, 3, 0, &clip);
    for (int y = 0; y < ROWS; ++y)
        for (int x = 0; x < 30; ++x) {
            const bool inside = x >= 12 && x < 15 && y >= 4 && y < 6;
            // Most of these points lie outside the art, some at negative coordinates; GetPixel
            // answers 0 for them.
            const std::uint16_t pixel = SkipDrawHandler::GetPixel(art.data(), x - 10, y - 3);
            EXPECT_EQ(At(x, y), inside && pixel != 0 ? pixel : BACKGROUND) << x << "," << y;
        }
}

TEST_F(RotatedArt, NothingIsDrawnWithoutArtOrFrame)
{
    DrawSkipRotated(nullptr, &box, 10, 3, 0, &everywhere);
    // Set to null only after the first call, so that each call lacks exactly one thing.
    GraphicManager::pMainBitmap = nullptr;
    DrawSkipRotated(art.data(), &box, 10, 3, 0, &everywhere);
    EXPECT_EQ(frame, std::vector<std::uint16_t>(frame.size(), BACKGROUND));
}

}  // namespace
