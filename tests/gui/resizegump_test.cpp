// The resize handle: the outline held within its limits with an even width, one HandleResize at
// the release, a target deleted meanwhile left alone, and a golden picture of a drag.

#include <gtest/gtest.h>

#include <vector>

#include "gui/resizegump.h"
#include "gumpreference.h"
#include "guitest.h"

namespace {

using namespace guitest;

constexpr std::uint16_t WHITE = 0x7FFF;
// Differs from both the world's 0 and the outline's white, so each pixel of the cut picture tells
// which of the three was drawn there.
constexpr std::uint16_t TARGET_COLOUR = 0x0C63;

// Keeps each HandleResize call in order instead of only the last, so a test can tell one report
// from two.
class ResizeTarget : public RecordingGump {
public:
    using RecordingGump::RecordingGump;
    struct Size {
        int width;
        int height;
        int tag;
        // Lets whole vectors of sizes be compared, while the struct can still be filled from
        // braces.
        bool operator==(const Size&) const = default;
    };
    void HandleResize(int w, int h, int tag) override { resizes.push_back({w, h, tag}); }
    std::vector<Size> resizes;
};

// Builds the pair under test, a target and a handle over it, and moves the pointer by screen
// positions. The outline is measured from the target's corner, so a target at (0, 0) makes the
// pointer's place the asked size itself.
class Resizing : public WindowTest {
protected:
    static ResizeTarget* Target(int x, int y, int w, int h)
    {
        auto* target = EK_NEW ResizeTarget(x, y, w, h, TARGET_COLOUR);
        target->PutInGump(nullptr);
        return target;
    }

    // A handle over the target as a resize button makes it, pressed at the target's (px, py).
    static CResizeGump* Handle(ResizeTarget* target, int px, int py, int minW, int minH, int maxW, int maxH, int tag)
    {
        // The press point must be set before the handle is made, because the starting outline is
        // taken from it and not from the target's size.
        target->pressX = px;
        target->pressY = py;
        auto* handle = EK_NEW CResizeGump(target->x, target->y, target->width, target->height, minW, minH, maxW, maxH,
                                          target, tag);
        handle->PutInGump(nullptr);
        return handle;
    }

    // Gives the pointer's place, then runs one mouse tick, so that the outline read afterwards
    // belongs to this place.
    static void DragTo(int x, int y)
    {
        MouseManager::OnMove(x, y);
        MouseManager::Update();
    }

    void DrawFrame()
    {
        // The whole 640 by 480 screen is redrawn, so the picture does not depend on which parts
        // were marked as changed.
        RECT screen{0, 0, 640, 480};
        CGumpManager::DrawAllGumps(&screen, 1);
    }
};

TEST_F(Resizing, TheOutlineStartsAtThePressPointHeldWithinTheLimits)
{
    ResizeTarget* target = Target(100, 80, 200, 150);
    // The press at (500, 10) breaks both limits: 500 is held to 301 and rounded up to 302, and 10
    // is raised to 98. Heights are not rounded.
    CResizeGump* handle = Handle(target, 500, 10, 93, 98, 301, 300, 1);
    EXPECT_EQ(handle->width, 302);   // the largest size, made even
    // The smallest width is rounded too, 93 to 94, so holding a width to either limit gives an
    // even number.
    EXPECT_EQ(handle->minResizeWidth, 94);
    EXPECT_EQ(handle->outlineWidth, 302);
    EXPECT_EQ(handle->outlineHeight, 98);
    EXPECT_EQ(MouseManager::pCapture, handle);
    EXPECT_STREQ(handle->name, "resize gump");
    // The handle covers the target but denies every hit tried here, so the search finds the target
    // beneath it. The mouse reaches the handle through the capture instead.
    EXPECT_FALSE(handle->InThisGump(10, 10));
    EXPECT_EQ(CGumpManager::GetGumpAt(110, 90, nullptr, 0), target);
}

TEST_F(Resizing, AnOddPointerPlaceGivesTheEvenWidthOneLarger)
{
    ResizeTarget* target = Target(0, 0, 200, 150);
    CResizeGump* handle = Handle(target, 200, 150, 50, 50, 400, 400, 0);
    DragTo(301, 211);
    // 301 becomes 302, while the height keeps its odd 211. The previous size is the outline before
    // this move, which began at the press point (200, 150).
    EXPECT_EQ(handle->outlineWidth, 302);
    EXPECT_EQ(handle->outlineHeight, 211);
    EXPECT_EQ(handle->previousWidth, 200);
    EXPECT_EQ(handle->previousHeight, 150);
}

TEST_F(Resizing, EqualWidthLimitsLeaveTheWidthAndChangeOnlyTheHeight)
{
    ResizeTarget* target = Target(20, 30, 280, 300);
    CResizeGump* handle = Handle(target, 280, 300, 280, 220, 280, 480 - 30 - 20, 0);
    // The places lie left of, right of and near the fixed width of 280. The heights fall below,
    // within and above the limits 220 and 430, so the last one, 900, is held to 430.
    for (const auto& [x, y] : {std::pair{10, 100}, std::pair{600, 250}, std::pair{290, 900}}) {
        DragTo(20 + x, 30 + y);
        EXPECT_EQ(handle->outlineWidth, 280);
    }
    EXPECT_EQ(handle->outlineHeight, 430);
}

TEST_F(Resizing, TheReleaseTellsTheTargetOnceAndTheHandleGoes)
{
    ResizeTarget* target = Target(0, 0, 200, 150);
    Handle(target, 200, 150, 50, 50, 400, 400, 1);
    DragTo(250, 260);
    DragTo(260, 270);
    MouseManager::OnLButtonUp(260, 270);
    // Two drags and a release give one report, carrying the last size and the tag the handle was
    // made with.
    EXPECT_EQ(target->resizes, (std::vector<ResizeTarget::Size>{{260, 270, 1}}));
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{target});
    EXPECT_EQ(MouseManager::pCapture, nullptr);
    // A further tick after the handle has gone must not bring a second report.
    MouseManager::Update();
    EXPECT_EQ(target->resizes.size(), 1u);
}

TEST_F(Resizing, ATargetDeletedWhileTheHandleIsHeldIsNotCalled)
{
    ResizeTarget* target = Target(0, 0, 200, 150);
    CResizeGump* handle = Handle(target, 200, 150, 50, 50, 400, 400, 0);
    // Deleting the target clears the handle's pointer to it. The drag and the release that follow
    // must do without a target, and the handle still has to leave the list.
    delete target;
    EXPECT_EQ(handle->target, nullptr);
    DragTo(250, 260);
    MouseManager::OnLButtonUp(250, 260);
    EXPECT_TRUE(TopLevel().empty());
}

TEST_F(Resizing, EscapeLeavesTheHandle)
{
    ResizeTarget* target = Target(0, 0, 200, 150);
    CResizeGump* handle = Handle(target, 200, 150, 50, 50, 400, 400, 0);
    // The handle is the only other window on top of the target, so a handle closed by Escape would
    // show here.
    CGumpManager::HandleEscape();
    EXPECT_EQ(TopLevel(), std::vector<CGump*>{handle});
}

TEST_F(Resizing, ADragShowsAWhiteOutlineTwoPixelsWideOverTheTarget)
{
    ResizeTarget* target = Target(100, 80, 200, 150);
    Handle(target, 200, 150, 100, 100, 300, 300, 0);
    DragTo(100 + 251, 80 + 181);
    // The width asked for is 251 and becomes 252; the height stays 181. The right edge therefore
    // takes columns 250 and 251, and the bottom edge rows 179 and 180.
    DrawFrame();
    // The picture by hand: the target's colour over its rectangle, the world (0) around it, and
    // the outline of 252 x 181 from the target's corner.
    rendertest::Picture expected{320, 280, std::vector<std::uint16_t>(320 * 280, 0)};
    for (int y = 0; y < 280; ++y)
        for (int x = 0; x < 320; ++x) {
            const int tx = x - 20, ty = y - 20;  // the cut starts 20 pixels above and left of the target
            std::uint16_t p = tx >= 0 && ty >= 0 && tx < 200 && ty < 150 ? TARGET_COLOUR : 0;
            const bool inside = tx >= 0 && ty >= 0 && tx < 252 && ty < 181;
            // White is set after the target's colour, since the outline lies over the target where
            // they meet along the top and left.
            if (inside && (tx < 2 || ty < 2 || tx >= 250 || ty >= 179))
                p = WHITE;
            expected.pixels[static_cast<std::size_t>(y * 320 + x)] = p;
        }
    // The hand-made picture is held against the stored one first, then the drawn window against
    // the hand-made one, so a failure shows which side changed.
    EXPECT_TRUE(MatchesGolden(expected, "resize_drag"));
    EXPECT_TRUE(Cut(capture.shown, 640, 80, 60, 320, 280) == expected);
    // A smaller drag leaves no trace of the larger outline.
    DragTo(100 + 120, 80 + 110);
    DrawFrame();
    // Column 251 at row 100 was on the old right edge and lies outside the 200 wide target, so it
    // must be world again. The new outline is 120 by 110, and row 109 is its last.
    EXPECT_EQ(capture.shown[static_cast<std::size_t>((80 + 100) * 640 + 100 + 251)], 0);
    EXPECT_EQ(capture.shown[static_cast<std::size_t>((80 + 109) * 640 + 100 + 50)], WHITE);
}

}  // namespace
