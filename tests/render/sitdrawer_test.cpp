// Seated mobiles: the seat table, the facing a seat turns a sitter to, who sits and who does not,
// the folded picture of two dressed sitters (one on a throne whose back covers it) against a
// reference that folds the generator's frames by the displacement rules itself, and the seated
// picture's pixels for picking.

#include <gtest/gtest.h>

#include <algorithm>
#include <array>

#include "datagen/artpictures.h"
#include "mobilescene.h"
#include "render/sitdrawer.h"
#include "world/movemanager.h"

namespace {

using namespace rendertest;

constexpr int DIRECTION_OF[8] = {3, 2, 1, 0, 1, 2, 3, 4};
constexpr bool MIRRORED[8] = {true, true, true, false, false, false, false, false};
constexpr int SOUTH_X = sample::CHAIR_SOUTH_X, SOUTH_Y = sample::CHAIR_SOUTH_Y;
constexpr int THRONE_X = sample::THRONE_X, THRONE_Y = sample::THRONE_Y;

TEST(SeatTable, SeatsAreFoundByGraphicAndTurnTheSitterToAnAllowedFacing)
{
    EXPECT_EQ(chairTable[NUM_CHAIRS].graphic, 0);
    EXPECT_EQ(ChairRowOf(2895), 3);
    EXPECT_EQ(ChairRowOf(6009), NUM_CHAIRS - 1);
    EXPECT_EQ(ChairRowOf(1), -1);
    struct Case {
        int seat;
        int facing;
        int sitsFacing;
    };
    const Case cases[] = {
        {2895, 3, 4}, {2895, 1, 4}, {2895, 4, 4}, {2895, 0, 4},  // mask 4: tried 1, 2, 0, 3, 7, 4
        {4604, 3, 4}, {4604, 5, 6}, {4604, 7, 0}, {4604, 2, 2},  // every facing: the nearer first
        {2896, 5, 0}, {4635, 1, 6}, {1114, 4, 6}, {1114, 3, 2},
    };
    for (const Case& c : cases) {
        sitDrawer.chair = ChairRowOf(c.seat);
        int facing = c.facing;
        sitDrawer.ConvertDir(facing);
        EXPECT_EQ(facing, c.sitsFacing) << "seat " << c.seat << " facing " << c.facing;
    }
}

class Seated : public MobileScene {
protected:
    Seated()
    {
        EnterAt(SOUTH_X + 3, SOUTH_Y, 0);
        LookAt(SOUTH_X, SOUTH_Y, 0, 76, 120);
    }

    // A seat of a graphic placed by the server on a cell, at a height.
    static CDynamicObj* Seat(std::uint32_t serial, std::uint16_t graphic, int x, int y, int z)
    {
        CDynamicObj* seat = NewDynamicObj(0x40000000 | serial, graphic, 0);
        seat->ToWorld(Coords(x, y, z));
        return seat;
    }
};

TEST_F(Seated, OnlyAPersonStandingStillOnASeatAtItsHeightSits)
{
    const int x = SOUTH_X + 1, y = SOUTH_Y + 2;
    CDynamicObj* raised = Seat(1, 2895, x, y, 2);
    CDynamicObj* bench = Seat(2, 3315, x + 1, y, 0);  // seats only while the sitter stands still
    struct Case {
        const char* what;
        std::uint16_t bodyNumber;
        int dx;
        int z;
        int idle;
        int framesLeft;
        bool mounted;
        bool sits;
    };
    const Case cases[] = {
        {"a person on the seat", body::HUMAN, 0, 1, 1, 0, false, true},
        {"two below the seat", body::HUMAN, 0, 0, 1, 0, false, false},
        {"a person still stepping", body::HUMAN, 0, 1, 1, 2, false, false},
        {"a rider", body::HUMAN, 0, 1, 1, 0, true, false},
        {"a ghost", 402, 0, 1, 1, 0, false, false},
        {"an animal", body::ANIMAL, 0, 1, 1, 0, false, false},
        {"walking across the bench", body::HUMAN, 1, 0, 0, 0, false, false},
        {"standing on the bench", body::HUMAN, 1, 0, 1, 0, false, true},
    };
    std::uint32_t serial = 0x300;
    for (const Case& c : cases) {
        auto* m = EK_NEW CMobile(serial++, c.bodyNumber, 0);
        m->idle = c.idle;
        m->framesLeft = c.framesLeft;
        m->ToWorld(Coords(x + c.dx, y, c.z));
        if (c.mounted)
            Wear(m, serial++, item::HORSE, 25);
        EXPECT_EQ(m->IsSitting(), c.sits) << c.what;
        EXPECT_EQ(m->seatRow >= 0, c.sits) << c.what << ": measured as drawn";
        m->Release();
    }
    raised->Release();
    bench->Release();
}

TEST_F(Seated, ThePlayerSitsOnlyWithoutAStepInProgress)
{
    pPlayerObject->ToVoid();
    pPlayerObject->idle = 1;
    pPlayerObject->ToWorld(Coords(SOUTH_X, SOUTH_Y, 0));
    EXPECT_TRUE(pPlayerObject->IsSitting());
    MoveManager::MoveOffset = 1;
    EXPECT_FALSE(pPlayerObject->IsSitting());
    MoveManager::MoveOffset = 0;
}

// The seated figure as the rules fold it: one standing frame of the body and of each worn item
// painted into a 64 x 128 picture anchored at column 32, row 80, shown through the displacement
// of the facing and moved down by the seat's shift.
class SeatedReference {
public:
    SeatedReference(int facing, int action) : facing(facing), action(action) {}

    void Paint(int animation, int hueWord)
    {
        const auto palette = datagen::AnimPalette();
        const datagen::AnimFrame f = datagen::AnimationFrame(animation, action, DIRECTION_OF[facing], 0);
        for (int y = 0; y < f.height; ++y)
            for (int x = 0; x < f.width; ++x) {
                const int index = f.At(x, y);
                const int column = MIRRORED[facing] ? 32 + f.centreX - 1 - x : 32 - f.centreX + x;
                const int row = 80 - f.height + y;
                if (index < 0 || column < 0 || column >= 64 || row < 0 || row >= 128)
                    continue;
                picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] =
                    AnimReference::Hued(0, palette[static_cast<std::size_t>(index)], hueWord);
            }
    }

    // The picture pixel that output pixel (r, c) shows.
    std::uint16_t Shown(int r, int c) const
    {
        int row = r, column = c;
        const int k = r - 56;
        const int side = facing == 2 ? -1 : 1;
        if (facing == 0 || facing == 6) {
            row = r - 26;
            column = c + (facing == 0 ? -3 : 3);
        } else if (r < 56) {
            row = r - 12;
        } else if (r < 72) {
            row = r - 12 + k / 4;
            column = c + side * (k / 2);
        } else {
            row = r - 8;
            column = c + side * 8;
        }
        column = std::clamp(column, 0, 63);
        if (row < 0)
            return picture[0][0];
        return picture[static_cast<std::size_t>(std::min(row, 127))][static_cast<std::size_t>(column)];
    }

    // Copies the shown pixels over the picture at view pixel (left, top).
    void Copy(Picture& out, int left, int top) const
    {
        for (int r = 0; r < 128; ++r)
            for (int c = 0; c < 64; ++c)
                if (const std::uint16_t v = Shown(r, c); v != 0) {
                    ASSERT_TRUE(left + c >= 0 && left + c < out.width && top + r >= 0 && top + r < out.height);
                    out.pixels[static_cast<std::size_t>((top + r) * out.width + left + c)] = v;
                }
    }

private:
    int facing;
    int action;
    std::array<std::array<std::uint16_t, 64>, 128> picture{};
};

TEST_F(Seated, DressedSittersAreFoldedIntoTheirSeatsAndTheThronesBackCoversItsSitter)
{
    LookAt(SOUTH_X, SOUTH_Y, 0, 164, 120);  // the throne stands 4 columns (88 pixels) further west
    CMobile* south = Mobile(0x201, body::HUMAN, SOUTH_X, SOUTH_Y, 3);  // the seat turns it to 4
    CMobile* north = Mobile(0x202, body::HUMAN_FEMALE, THRONE_X, THRONE_Y, 1);  // the throne turns it to 0
    CObjectManager::itemTileData[item::SHIRT].flags |= sample::flag::PARTIAL_HUE;
    for (CMobile* m : {south, north}) {
        Wear(m, m->serial + 0x10, item::SHIRT, 5, 38);
        Wear(m, m->serial + 0x20, item::HAT, 6, 0);
    }
    ASSERT_GE(south->seatRow, 0);
    ASSERT_GE(north->seatRow, 0);

    Picture expected = Background();
    const auto sitter = [&](const CMobile& m, int facing, int action, int shirtAnimation, int shift) {
        SeatedReference seat(facing, action);
        seat.Paint(m.objectType, 0);
        seat.Paint(shirtAnimation, 38 | 0x8000);
        seat.Paint(body::HAT_ANIM, 0);
        int ax = 0, ay = 0;
        ViewAnchor(m, ax, ay);
        seat.Copy(expected, ax - 32, ay - 80 + shift);
    };
    sitter(*south, 4, body::ACTION_STAND, body::SHIRT_ANIM, 0);
    sitter(*north, 0, body::ACTION_MOUNTED_STAND, body::SHIRT_FEMALE_ANIM, 8);
    // The throne again, up to 3 pixels right of its centre, over its sitter.
    const datagen::Canvas throne = datagen::ItemPicture(item::THRONE);
    const int left = (THRONE_X - THRONE_Y + MapManager::mapWidth) * 22 - (throne.Width() >> 1) - theScreenX;
    const int top = (THRONE_X + THRONE_Y) * 22 + 43 - throne.Height() - theScreenY;
    const int coverRight = left + throne.Width() - (throne.Width() >> 1) + 3;
    for (int y = 0; y < throne.Height(); ++y)
        for (int x = 0; x < throne.Width() && left + x < coverRight; ++x)
            if (const std::uint16_t p = throne.At(x, y); p != 0)
                expected.pixels[static_cast<std::size_t>((top + y) * VIEW_WIDTH + left + x)] = p;

    EXPECT_TRUE(MatchesGolden(expected, "seated"));
    const Difference d = Compare(Drawn({south, north}), expected);
    EXPECT_EQ(d.count, 0) << d.box.left << "," << d.box.top << " - " << d.box.right << "," << d.box.bottom;
}

TEST_F(Seated, PickingReadsTheFoldedPicture)
{
    CMobile* m = Mobile(0x201, body::HUMAN, SOUTH_X, SOUTH_Y, 4);
    ASSERT_GE(m->seatRow, 0);
    const Picture drawn = Drawn({m});
    int ax = 0, ay = 0;
    ViewAnchor(*m, ax, ay);
    int figure = 0, empty = 0;
    for (int r = 0; r < 128; ++r)
        for (int c = 0; c < 64; ++c) {
            const int x = ax - 32 + c, y = ay - 80 + r;
            const bool painted = drawn.pixels[static_cast<std::size_t>(y * VIEW_WIDTH + x)] != Checkered(x, y);
            const std::uint16_t pixel = m->GetSittingPixel(x + theScreenX, y + theScreenY);
            EXPECT_EQ(pixel != 0, painted) << c << "," << r;
            (painted ? figure : empty) += 1;
        }
    EXPECT_GT(figure, 300);
    EXPECT_GT(empty, 3000);
    EXPECT_EQ(m->GetSittingPixel(ax - 33 + theScreenX, ay + theScreenY), 0) << "outside the picture";
    m->status = CDynamicObj::STATUS_HIDDEN;
    EXPECT_EQ(m->GetSittingPixel(ax + theScreenX, ay - 30 + theScreenY), 0);
    EXPECT_EQ(Drawn({m}), Background());
}

}  // namespace
