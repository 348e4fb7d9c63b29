// Picking over a composed scene of the sample world: mobiles dressed and bare, a mirrored one, a
// seated one and one behind a wall. Every point is chosen from the generator's own pictures, so
// that the answer says whether the client tested the right pixels: a body pixel, a worn item's
// pixel, a transparent point inside a frame's rectangle, the mirrored picture, the folded seated
// picture, bare land, and a static in front of a mobile.

#include <gtest/gtest.h>

#include <functional>
#include <optional>

#include "datagen/artpictures.h"
#include "mobilescene.h"
#include "render/drawmanager.h"
#include "render/objectdrawing.h"
#include "world/objectmanager.h"
#include "world/terrain.h"

namespace {

using namespace rendertest;

// Eight facings share five stored directions. Facings 0, 1 and 2 reuse directions 3, 2 and 1 of
// facings 6, 5 and 4, turned left to right, so this table and MIRRORED must change together.
constexpr int DIRECTION_OF[8] = {3, 2, 1, 0, 1, 2, 3, 4};
constexpr bool MIRRORED[8] = {true, true, true, false, false, false, false, false};
constexpr int SEAT_X = sample::CHAIR_SOUTH_X, SEAT_Y = sample::CHAIR_SOUTH_Y;

struct Point {
    int x;
    int y;
};

// The fixture builds the scene once per test, and the helpers compute from the generator's
// pictures which view pixels each mobile or the wall should cover. The tests then compare those
// predictions with what the client's picking answers.
class Picking : public MobileScene {
protected:
    Picking()
    {
        // The player goes to the void so that it cannot be the answer to a pick. Its object stays
        // in use, since the hidden mobile test changes its body.
        EnterAt(SEAT_X + 6, SEAT_Y - 6, 0);
        pPlayerObject->ToVoid();
        // The seat cell's anchor lands at view pixel (120, 120). A cell dx, dy away lies (dx - dy)
        // * 22 pixels right and (dx + dy) * 22 down, so the dressed mobile at (-2, +1) has its
        // anchor at (54, 98).
        LookAt(SEAT_X, SEAT_Y, 0, 120, 120);
        seated = Mobile(0x201, body::HUMAN, SEAT_X, SEAT_Y, 4);
        dressed = Mobile(0x202, body::HUMAN, SEAT_X - 2, SEAT_Y + 1, 3);
        Dress(dressed, 0x10, 0);
        mirrored = Mobile(0x203, body::HUMAN, SEAT_X + 2, SEAT_Y - 2, 0);
        behind = Mobile(0x204, body::HUMAN, SEAT_X + 1, SEAT_Y + 3, 3);
        // The wall is one cell further along both axes than the mobile behind it: the same screen
        // column, 44 pixels lower, and drawn later. It therefore hides part of the mobile and
        // leaves the rest showing.
        wall = NewStaticObj(item::WALL_ALONG_X);
        wall->ToWorld(Coords(SEAT_X + 2, SEAT_Y + 4, 0));
    }

    // Whether a standing frame of an animation covers view pixel p for mobile m.
    static bool FrameCovers(const CMobile& m, int animation, Point p)
    {
        const int facing = m.direction & 7;
        const datagen::AnimFrame f = datagen::AnimationFrame(animation, body::ACTION_STAND, DIRECTION_OF[facing], 0);
        int ax = 0, ay = 0;
        ViewAnchor(m, ax, ay);
        // Converts the view pixel to a frame column. With ax 100 and centreX 10, column 0 lies at
        // view x 90 when stored and at 109 when mirrored; the extra 1 makes the mirror axis fall
        // between pixels 99 and 100.
        const int x = MIRRORED[facing] ? ax + f.centreX - 1 - p.x : p.x - ax + f.centreX;
        // The frame's last row is the one just above the anchor, at ay - 1.
        const int y = p.y - (ay - f.height);
        return x >= 0 && x < f.width && y >= 0 && y < f.height && f.At(x, y) >= 0;
    }

    // The first view pixel of a box that passes a test.
    static std::optional<Point> Find(int left, int top, int right, int bottom, const std::function<bool(Point)>& test)
    {
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                if (test({x, y}))
                    return Point{x, y};
        return std::nullopt;
    }

    static RECT Box(const CMobile& m)
    {
        int ax = 0, ay = 0;
        ViewAnchor(m, ax, ay);
        // A search area of 60 by 80 pixels that ends just above the anchor. It only limits where
        // points are looked for; the test passed to FindIn decides coverage.
        return {ax - 30, ay - 80, ax + 30, ay};
    }

    static std::optional<Point> FindIn(const CMobile& m, const std::function<bool(Point)>& test)
    {
        const RECT b = Box(m);
        return Find(b.left, b.top, b.right, b.bottom, test);
    }

    bool WallCovers(Point p) const
    {
        const datagen::Canvas art = datagen::ItemPicture(item::WALL_ALONG_X);
        // The same placement as an object's drawing rectangle: centred on the column, with its
        // bottom at row * 22 + 43. There is no height term because the wall stands at height 0.
        const int left = wall->screenColumn * 22 - (art.Width() >> 1) - theScreenX;
        const int top = wall->screenRow * 22 + 43 - art.Height() - theScreenY;
        return art.At(p.x - left, p.y - top) != 0;
    }

    static CDrawItem* Pick(Point p, int skipLand = 0) { return DrawManager::GetDrawItemAtScreenLoc(p.x, p.y, skipLand); }

    CMobile* seated = nullptr;
    CMobile* dressed = nullptr;
    CMobile* mirrored = nullptr;
    CMobile* behind = nullptr;
    CObj* wall = nullptr;
};

TEST_F(Picking, TheFirstPictureFrontToBackThatCoversThePointAnswers)
{
    // FrameCovers knows only standing frames, so the predictions for the other mobiles hold only
    // while they are not seated.
    ASSERT_GE(seated->seatRow, 0);
    ASSERT_LT(dressed->seatRow, 0);
    ASSERT_LT(mirrored->seatRow, 0);
    // The returned test outlives this call, but its reference is to the mobile itself, which the
    // scene keeps.
    const auto bodyOnly = [&](const CMobile& m) {
        return [&m](Point p) { return FrameCovers(m, body::HUMAN, p); };
    };
    const std::optional<Point> body = FindIn(*dressed, bodyOnly(*dressed));
    // Outside the body's own pixels, so only a pick that also tests worn items can find the mobile
    // here.
    const std::optional<Point> hat = FindIn(*dressed, [&](Point p) {
        return FrameCovers(*dressed, body::HAT_ANIM, p) && !FrameCovers(*dressed, body::HUMAN, p);
    });
    const RECT dressedRect = ViewRect(*dressed);
    const std::optional<Point> gap = Find(dressedRect.left, dressedRect.top, dressedRect.right, dressedRect.bottom,
                                          [&](Point p) {
                                              // Lists the body and everything Dress puts on; an
                                              // item added there must be added here too, or the
                                              // gap may lie on its picture.
                                              for (const int animation : {body::HUMAN, body::SHIRT_ANIM, body::HAT_ANIM,
                                                                          body::SWORD_ANIM, body::SHIELD_ANIM})
                                                  if (FrameCovers(*dressed, animation, p))
                                                      return false;
                                              return p.y > dressedRect.top + 4 && p.x > dressedRect.left + 2;
                                          });
    // Opaque where the facing's mirrored picture lies, transparent where the stored one would.
    int ax = 0, ay = 0;
    ViewAnchor(*mirrored, ax, ay);
    // The reflection of x about the anchor is 2 * ax - 1 - x: with ax 208, pixel 200 pairs with
    // 215.
    const std::optional<Point> mirroredOnly = FindIn(*mirrored, [&](Point p) {
        return FrameCovers(*mirrored, body::HUMAN, p) && !FrameCovers(*mirrored, body::HUMAN, {2 * ax - 1 - p.x, p.y});
    });
    ASSERT_TRUE(body && hat && gap && mirroredOnly);
    const Point storedOnly{2 * ax - 1 - mirroredOnly->x, mirroredOnly->y};
    // Searches the whole view, because the folded picture may leave the standing frame's box.
    // GetSittingPixel takes screen coordinates, hence the added view origin, and gives 0 where
    // nothing is drawn.
    const std::optional<Point> sitting = Find(0, 0, VIEW_WIDTH, VIEW_HEIGHT, [&](Point p) {
        return seated->GetSittingPixel(p.x + theScreenX, p.y + theScreenY) != 0 && !FrameCovers(*seated, body::HUMAN, p);
    });
    const std::optional<Point> emptySeat = FindIn(*seated, [&](Point p) {
        return FrameCovers(*seated, body::HUMAN, p) && seated->GetSittingPixel(p.x + theScreenX, p.y + theScreenY) == 0;
    });
    const std::optional<Point> wallOverMobile = FindIn(*behind, [&](Point p) { return FrameCovers(*behind, body::HUMAN, p) && WallCovers(p); });
    const std::optional<Point> aboveWall = FindIn(*behind, [&](Point p) { return FrameCovers(*behind, body::HUMAN, p) && !WallCovers(p); });
    ASSERT_TRUE(sitting && emptySeat && wallOverMobile && aboveWall);

    struct Case {
        const char* what;
        Point point;
        const CDrawItem* answer;  // null: the land below
    };
    const Case cases[] = {
        {"a body pixel", *body, dressed},
        {"a worn item's pixel", *hat, dressed},
        {"a transparent point inside the rectangle falls through", *gap, nullptr},
        {"the mirrored picture", *mirroredOnly, mirrored},
        {"where the stored picture would lie", storedOnly, nullptr},
        {"the seated picture", *sitting, seated},
        {"where the standing picture would lie", *emptySeat, nullptr},
        {"a wall in front of a mobile", *wallOverMobile, wall},
        {"the mobile above the wall", *aboveWall, behind},
    };
    for (const Case& c : cases) {
        const CDrawItem* picked = Pick(c.point);
        // Even a point that falls through every picture must reach the land, so null is a failure
        // in each case.
        ASSERT_NE(picked, nullptr) << c.what;
        if (c.answer != nullptr)
            EXPECT_EQ(picked, c.answer) << c.what << " at " << c.point.x << "," << c.point.y;
        else
            EXPECT_TRUE(picked->IsTerrain()) << c.what << " at " << c.point.x << "," << c.point.y;
    }
    EXPECT_EQ(CObjectManager::GetObjAtScreenLoc(body->x, body->y), dressed);
    EXPECT_EQ(CObjectManager::GetObjAtScreenLoc(gap->x, gap->y), nullptr) << "land is never the object";
}

TEST_F(Picking, BareLandAnswersItsCellUnlessLandIsSkipped)
{
    // The middle of the diamond of a bare cell.
    const int x = SEAT_X + 5, y = SEAT_Y;
    const Point middle{(x - y + MapManager::mapWidth) * 22 - theScreenX, (x + y) * 22 + 22 - theScreenY};
    CDrawItem* land = Pick(middle);
    ASSERT_NE(land, nullptr);
    EXPECT_TRUE(land->IsTerrain());
    EXPECT_EQ(land->locX, x);
    EXPECT_EQ(land->locY, y);
    // Nothing but land lies at this point, so skipping land leaves no answer.
    EXPECT_EQ(Pick(middle, 1), nullptr);
    EXPECT_EQ(DrawManager::GetTerrainAtScreenLoc(middle.x, middle.y), land);
    // Just above the diamond's top corner the cell's rectangle holds the point but its diamond does
    // not: the cell behind it answers.
    CDrawItem* corner = Pick({middle.x - 20, middle.y - 21});
    // The point is in row 1 and column 2 of the cell's 44 by 44 rectangle, far left of the few
    // pixels the diamond has in that row.
    ASSERT_NE(corner, nullptr);
    EXPECT_TRUE(corner->IsTerrain());
    EXPECT_NE(corner, land);
}

TEST_F(Picking, HiddenMobilesArePickedOnlyByTheBodyThatSeesThem)
{
    const std::optional<Point> body = FindIn(*dressed, [&](Point p) { return FrameCovers(*dressed, body::HUMAN, p); });
    ASSERT_TRUE(body);
    dressed->status = CDynamicObj::STATUS_HIDDEN;
    // The mobile is listed again after each change of its status or of the player's body, before
    // the next pick.
    dressed->AddToDrawList();
    EXPECT_NE(Pick(*body), dressed);
    pPlayerObject->objectType = SEES_HIDDEN_BODY;
    dressed->AddToDrawList();
    EXPECT_EQ(Pick(*body), dressed);
    // Reached even when a pick above fails, since EXPECT does not end the test.
    pPlayerObject->objectType = body::HUMAN;
}

TEST_F(Picking, TheTopItemOfACellIsTheLastOneDrawn)
{
    const CDrawItem* top = DrawManager::GetTopItemAt(wall->locX, wall->locY);
    EXPECT_EQ(top, wall);
    // At height 10 on the wall's cell the chest is drawn after the wall, so it takes over as the
    // top item.
    CDynamicObj* chest = NewDynamicObj(0x40000050, item::CHEST, 0);
    chest->ToWorld(Coords(wall->locX, wall->locY, 10));
    EXPECT_EQ(DrawManager::GetTopItemAt(wall->locX, wall->locY), chest);
    chest->Release();
}

}  // namespace
