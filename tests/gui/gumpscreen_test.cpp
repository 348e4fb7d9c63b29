// The rectangle helpers of window drawing and the screen as windows draw on it in a pass.

#include <gtest/gtest.h>

#include <vector>

#include "gui/gumpmanager.h"
#include "gui/gumpscreen.h"
#include "guitest.h"

namespace {

using namespace guitest;

// Each row pairs two rectangles with the result GetRectIntersection must give. A side of the first
// that lies beyond the second is replaced by the second's own: in the second row left -10 becomes
// 0 while right 50 stays. Rectangles that do not meet give the whole of b, not an empty one, so
// this result cannot tell whether they overlap.
TEST(Rectangles, TheIntersectionKeepsTheSidesOfTheFirstThatLieInsideTheSecond)
{
    struct Case {
        RECT a, b, out;
    };
    const Case cases[] = {
        {{10, 10, 50, 50}, {0, 0, 100, 100}, {10, 10, 50, 50}},
        {{-10, -10, 50, 50}, {0, 0, 100, 100}, {0, 0, 50, 50}},
        {{50, 50, 150, 150}, {0, 0, 100, 100}, {50, 50, 100, 100}},
        {{200, 200, 300, 300}, {0, 0, 100, 100}, {0, 0, 100, 100}},  // outside: the sides of b
        {{0, 0, 100, 100}, {0, 0, 100, 100}, {0, 0, 100, 100}},
    };
    for (const Case& c : cases) {
        RECT out{};
        GetRectIntersection(&c.a, &c.b, &out);
        EXPECT_EQ(out, c.out) << c.a.left << ", " << c.a.top;
    }
    // Right and bottom are exclusive: one rectangle starting at x 10 only touches a, while the
    // other shares the single pixel (9, 9).
    const RECT a{0, 0, 10, 10}, touching{10, 0, 20, 10}, overlapping{9, 9, 20, 20};
    EXPECT_EQ(CGumpManager::RectIntersects(&a, &touching), 0);
    EXPECT_EQ(CGumpManager::RectIntersects(&a, &overlapping), 1);
}

TEST(Rectangles, DrawTransSkipsSeeThroughPixels)
{
    std::vector<std::uint16_t> destination(12, 7);
    const std::vector<std::uint16_t> source = {1, 0, 2, 9, 3, 0, 4, 9};
    // The height comes before the width: 2 rows of 3 pixels, with strides of 6 in the destination
    // and 4 in the source. The 9s lie past the width and are not copied.
    DrawTrans(2, 3, destination.data(), source.data(), 6, 4);
    EXPECT_EQ(destination, (std::vector<std::uint16_t>{1, 7, 2, 7, 7, 7, 3, 7, 4, 7, 7, 7}));
}

class Screen : public WindowTest {};

TEST_F(Screen, InAPassScreenPointsMapOntoTheRingAndNothingLeavesThePassArea)
{
    // A pass over the lower part of the screen after the ring's wrap: screen (0, 400) lives at
    // ring index 5.
    const RECT area{0, 400, 640, 480};
    GumpScreen::BeginPass(area, 5);
    EXPECT_EQ(GumpScreen::RingIndex(0, 400), 5);
    EXPECT_EQ(GumpScreen::RingIndex(3, 401), 5 + 640 + 3);
    const std::vector<std::uint16_t> block(100 * 100, 0x1234);
    const RECT everything{0, 0, 640, 480};
    // Columns 600 to 639 and rows 400 to 449 of the block survive the clipping, 40 by 50 pixels.
    GumpScreen::CopyPixels(pixcpy, block.data(), 100, 100, 100, &everything, 600, 350);
    GumpScreen::EndPass();
    int written = 0;
    for (std::size_t i = 0; i < frame.size(); ++i)
        if (frame[i] == 0x1234) {
            ++written;
            // Turns a ring index back into a screen position, in signed arithmetic because indices
            // below 5 go negative.
            const long long screen = static_cast<long long>(i) - 5 + 400LL * 640;
            EXPECT_GE(screen % 640, 600) << i;
            EXPECT_GE(screen / 640, 400) << i;
        }
    EXPECT_EQ(written, 40 * 50);
    EXPECT_EQ(GumpScreen::Area(), everything);
}

}  // namespace
