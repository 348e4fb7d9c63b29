// Mobile drawing: mounted and dressed people in mirrored and plain facings with partial hues and
// shade, the order of the worn layers by facing, highlights, hidden mobiles and ghosts, a dying
// mobile shown with what its corpse holds, and rectangles that hold every pixel drawn. Every
// expected picture is painted by the test's own reference painter from the generator's frames.

#include <gtest/gtest.h>

#include "mobilescene.h"
#include "render/huemanager.h"
#include "render/objectdrawing.h"
#include "world/combatmanager.h"
#include "world/corpse.h"
#include "world/expectedcorpse.h"
#include "world/mobileanims.h"

namespace {

using namespace rendertest;

// The stored direction and mirroring of each facing, as the format defines them.
constexpr int DIRECTION_OF[8] = {3, 2, 1, 0, 1, 2, 3, 4};
// The first three facings reuse the pictures of 6, 5 and 4 turned over: facing 0 shows stored
// direction 3, as facing 6 does. Facings 3 and 7 have no partner.
constexpr bool MIRRORED[8] = {true, true, true, false, false, false, false, false};

constexpr int X = sample::START_X + 4, Y = sample::START_Y - 4;
constexpr std::uint16_t SHIRT_HUE = 38;
// Flag bits above the 14-bit hue number: SHADE | 60 is 0x403C.
constexpr int PARTIAL = 0x8000, SHADE = 0x4000;

// One piece of a person as the reference paints it: an animation and its hue word.
struct Piece {
    int animation;
    int hueWord;
};

class MobileDrawing : public MobileScene {
protected:
    MobileDrawing()
    {
        LookAt(X, Y, 0, 70, 140);
        // This flag in the tile data is why the shirt carries PARTIAL in the expected pieces,
        // while the other items do not.
        CObjectManager::itemTileData[item::SHIRT].flags |= sample::flag::PARTIAL_HUE;
    }
    ~MobileDrawing() override
    {
        // These globals outlive the test, and the pointer would go on naming a mobile that
        // belonged to it.
        mapOnMobile = nullptr;
        combatTarget = 0;
        isTargeting = 0;
        expectedCorpses.clear();
    }

    // Paints a person of `m`'s facing at its anchor: the body's shadow (when `shadow`), then the
    // pieces in order, all in one action and frame.
    static void Person(Picture& picture, const CMobile& m, int action, int frame, bool shadow,
                       const std::vector<Piece>& pieces)
    {
        AnimReference paint(picture);
        int ax = 0, ay = 0;
        ViewAnchor(m, ax, ay);
        // The low three bits hold the facing, 0 to 7.
        const int facing = m.direction & 7;
        // The shadow comes from the first piece, which must be the body, and is painted before the
        // pieces so that it lies under all of them. With a shadow the list must not be empty.
        if (shadow)
            paint.Shadow(pieces.front().animation, action, DIRECTION_OF[facing], frame, MIRRORED[facing], ax, ay);
        // Later pieces cover earlier ones, so the order of the list is the order of the layers.
        for (const Piece& piece : pieces)
            paint.Frame(piece.animation, action, DIRECTION_OF[facing], frame, MIRRORED[facing], ax, ay, piece.hueWord);
    }

    // A rider: the body's shadow, the horse's shadow and the horse, then the rider and its pieces.
    static void Rider(Picture& picture, const CMobile& m, int horseHue, const std::vector<Piece>& pieces)
    {
        AnimReference paint(picture);
        int ax = 0, ay = 0;
        ViewAnchor(m, ax, ay);
        const int facing = m.direction & 7, direction = DIRECTION_OF[facing];
        const bool mirror = MIRRORED[facing];
        // Both shadows come before either figure, so that neither darkens the horse or the rider.
        // The rider is taken to be a human whatever body m has.
        paint.Shadow(body::HUMAN, body::ACTION_MOUNTED_STAND, direction, 0, mirror, ax, ay);
        paint.Shadow(body::HORSE_ANIM, body::ACTION_MOUNTED_STAND, direction, 0, mirror, ax, ay);
        // The horse has a hue of its own, separate from those in the pieces.
        paint.Frame(body::HORSE_ANIM, body::ACTION_MOUNTED_STAND, direction, 0, mirror, ax, ay, horseHue);
        for (const Piece& piece : pieces)
            paint.Frame(piece.animation, body::ACTION_MOUNTED_STAND, direction, 0, mirror, ax, ay, piece.hueWord);
    }

    static std::vector<Piece> Dressed(int bodyHue, int itemHue = 0)
    {
        // Listed in painting order. With itemHue 0 the shirt keeps its own hue, 38 | 0x8000 =
        // 0x8026, and the rest have none; any other itemHue replaces them all, though the shirt
        // stays partial.
        return {{body::HUMAN, bodyHue},
                {body::SHIRT_ANIM, (itemHue != 0 ? itemHue : SHIRT_HUE) | PARTIAL},
                {body::HAT_ANIM, itemHue},
                {body::SWORD_ANIM, itemHue},
                {body::SHIELD_ANIM, itemHue}};
    }
};

// On failure gives the number of differing pixels and the box around them, which says where to
// look in the picture.
testing::AssertionResult SamePicture(const Picture& drawn, const Picture& expected)
{
    const Difference d = Compare(drawn, expected);
    if (d.count == 0)
        return testing::AssertionSuccess();
    return testing::AssertionFailure() << d.count << " pixels differ in " << d.box.left << "," << d.box.top << " - "
                                       << d.box.right << "," << d.box.bottom;
}

TEST_F(MobileDrawing, DressedRidersFacingNorthMirroredAndSouthEastPlain)
{
    // Facing 0 is painted from stored direction 3 turned over, facing 3 from direction 0 as it is.
    CMobile* north = Mobile(0x201, body::HUMAN, X, Y, 0);
    CMobile* southEast = Mobile(0x202, body::HUMAN, X + 2, Y - 2, 3, SHADE | 60);
    Wear(north, 10, item::HORSE, 25);
    // The horse is worn like any other item, on layer 25, and has its own hue.
    Wear(southEast, 20, item::HORSE, 25, 58);
    Dress(north, 11, SHIRT_HUE);
    Dress(southEast, 21, SHIRT_HUE);
    Picture expected = Background();
    Rider(expected, *north, 0, Dressed(0));
    // The rider's SHADE | 60 goes to the body alone; the horse stays at 58 and the clothes keep
    // their own hues.
    Rider(expected, *southEast, 58, Dressed(SHADE | 60));
    // Compares the reference painter with a stored picture first, so that a mistake shared by
    // painter and program does not pass unnoticed.
    EXPECT_TRUE(MatchesGolden(expected, "mounted_riders"));
    EXPECT_TRUE(SamePicture(Drawn({north, southEast}), expected));
}

TEST_F(MobileDrawing, TheBackLayerLiesBehindEverythingFacingSouthEastAndOnTopFacingNorth)
{
    CMobile* m = Mobile(0x201, body::HUMAN, X, Y, 3);
    Wear(m, 10, item::SHIRT, 5, SHIRT_HUE);
    Wear(m, 11, item::SHIELD, 20);
    const Piece shirt{body::SHIRT_ANIM, SHIRT_HUE | PARTIAL}, back{body::SHIELD_ANIM, 0}, person{body::HUMAN, 0};
    // The item on layer 20 is painted between body and shirt at facing 3, and over the shirt at
    // facing 0.
    for (const int facing : {3, 0}) {
        m->direction = static_cast<std::uint8_t>(facing);
        // Entered again after the turn, so that the mobile's rectangle is that of the new facing.
        m->AddToDrawList();
        Picture expected = Background();
        Person(expected, *m, body::ACTION_STAND, 0, true,
               facing == 3 ? std::vector<Piece>{person, back, shirt} : std::vector<Piece>{person, shirt, back});
        // Painted with the two items swapped. If this gave the same picture, the items would not
        // overlap and the test would pass in either order.
        Picture wrongOrder = Background();
        Person(wrongOrder, *m, body::ACTION_STAND, 0, true,
               facing == 3 ? std::vector<Piece>{person, shirt, back} : std::vector<Piece>{person, back, shirt});
        ASSERT_NE(Compare(expected, wrongOrder).count, 0) << "the layers must overlap";
        EXPECT_TRUE(SamePicture(Drawn({m}), expected)) << "facing " << facing;
    }
}

TEST_F(MobileDrawing, APointedAtOrTargetedMobileTakesItsHighlightHueButItsMountKeepsItsOwn)
{
    CMobile* m = Mobile(0x201, body::HUMAN, X, Y, 5);
    Wear(m, 10, item::HORSE, 25, 58);
    Dress(m, 11, SHIRT_HUE);
    m->notoriety = 6;
    // The highlight is picked by notoriety, here entry 6.
    const int highlight = HighlightColorArray[6];
    // A highlight of 0 would make the lit picture equal to the plain one and the cases
    // meaningless.
    ASSERT_NE(highlight, 0);
    Picture plain = Background(), lit = Background();
    Rider(plain, *m, 58, Dressed(0));
    // Body and clothes all take the highlight, while the horse stays at 58.
    Rider(lit, *m, 58, Dressed(highlight, highlight));
    struct Case {
        const char* what;
        bool pointedAt;
        int war;
        int targeting;
        std::uint32_t target;
        const Picture& expected;
    };
    // Pointing counts only together with war mode or targeting; the combat target is lit without
    // either. War mode and targeting alone do nothing.
    const Case cases[] = {
        {"pointed at in peace", true, 0, 0, 0, plain},
        {"pointed at in war", true, 1, 0, 0, lit},
        {"pointed at while targeting", true, 0, 1, 0, lit},
        {"the server's combat target", false, 0, 0, m->serial, lit},
        {"nothing", false, 1, 1, 0, plain},
    };
    for (const Case& c : cases) {
        // All four inputs are set for each case, so nothing carries over from the one before.
        mapOnMobile = c.pointedAt ? m : nullptr;
        pPlayerObject->warMode = c.war;
        isTargeting = c.targeting;
        combatTarget = c.target;
        EXPECT_TRUE(SamePicture(Drawn({m}), c.expected)) << c.what;
    }
    // The fixture's destructor does not reset war mode, so it is done here.
    pPlayerObject->warMode = 0;
}

TEST_F(MobileDrawing, HiddenMobilesShowOnlyToTheBodyThatSeesThemAndGhostsSeeTheWorldGrey)
{
    CMobile* m = Mobile(0x201, body::HUMAN, X, Y, 4, 70);
    Wear(m, 10, item::HAT, 6, 71);
    m->status = CDynamicObj::STATUS_HIDDEN;
    // The status was changed after the mobile had been placed, so its rectangle has to be worked
    // out again.
    m->AddToDrawList();
    EXPECT_EQ(m->rect.left, m->rect.right) << "nothing to repaint";
    EXPECT_EQ(Drawn({m}), Background());

    pPlayerObject->objectType = SEES_HIDDEN_BODY;
    m->AddToDrawList();
    Picture grey = Background();
    // Grey replaces both the body's 70 and the hat's 71, and the shadow is still there.
    Person(grey, *m, body::ACTION_STAND, 0, true, {{body::HUMAN, GREY_HUE}, {body::HAT_ANIM, GREY_HUE}});
    EXPECT_TRUE(SamePicture(Drawn({m}), grey)) << "hidden, seen by body 987";

    pPlayerObject->objectType = 402;  // a ghost sees the living grey
    // No longer hidden, so the grey can now come only from the ghost that is looking.
    m->status = 0;
    m->AddToDrawList();
    EXPECT_TRUE(SamePicture(Drawn({m}), grey)) << "seen by a ghost";
    pPlayerObject->objectType = body::HUMAN;
}

TEST_F(MobileDrawing, TheHiddenPlayerIsGreyAndAGhostPlayerKeepsItsHuesWithoutShadow)
{
    // Body and hat get different hues, so that a mix-up between them would show.
    pPlayerObject->hue = 70;
    pPlayerObject->direction = 2;
    pPlayerObject->ToWorld(Coords(X, Y, 0));
    Wear(pPlayerObject, 10, item::HAT, 6, 71);
    struct Case {
        const char* what;
        std::uint16_t bodyNumber;
        std::uint8_t status;
        bool shadow;
        int bodyHue;
        int hatHue;
    };
    // The hidden player loses its shadow, unlike another hidden mobile that is seen. A ghost loses
    // it too but keeps both hues, where the living turn grey in its eyes.
    const Case cases[] = {
        {"plain", body::HUMAN, 0, true, 70, 71},
        {"hidden", body::HUMAN, CDynamicObj::STATUS_HIDDEN, false, GREY_HUE, GREY_HUE},
        {"a ghost, drawn with the living body's frames", 402, 0, false, 70, 71},
    };
    for (const Case& c : cases) {
        pPlayerObject->objectType = c.bodyNumber;
        pPlayerObject->status = c.status;
        // Body and status both affect what is drawn, so the player is entered again for each case.
        pPlayerObject->AddToDrawList();
        Picture expected = Background();
        Person(expected, *pPlayerObject, body::ACTION_STAND, 0, c.shadow,
               {{body::HUMAN, c.bodyHue}, {body::HAT_ANIM, c.hatHue}});
        EXPECT_TRUE(SamePicture(Drawn({pPlayerObject}), expected)) << c.what;
    }
    pPlayerObject->objectType = body::HUMAN;
    pPlayerObject->status = 0;
}

TEST_F(MobileDrawing, ADyingMobileWearsWhatItsCorpseHolds)
{
    CMobile* dying = Mobile(0x201, body::HUMAN, X, Y, 6);
    auto* corpse = EK_NEW CCorpse(0x40000100, CORPSE_OBJ);
    // The amount of a corpse holds the body number of the dead.
    corpse->amount = body::HUMAN;
    corpse->ToWorld(Coords(X + 1, Y + 1, 0));
    // Puts an item into the corpse and notes its serial under the layer it was worn on.
    const auto keep = [&](std::uint32_t serial, std::uint16_t graphic, int layer, std::uint16_t hue) {
        CDynamicObj* held = NewDynamicObj(0x40000000 | serial, graphic, 0);
        held->hue = hue;
        held->ToContainer(corpse, Coords(0, 0, 0));
        corpse->layerSerials[layer] = held->serial;
    };
    keep(0x101, item::SHIRT, 5, SHIRT_HUE);
    keep(0x102, item::HAT, 6, 0);
    // Called once the corpse is filled; its serial ties the dying mobile to the corpse whose items
    // it is to wear.
    dying->HandleDeathAnim(corpse->serial, 0);
    ASSERT_EQ(dying->action, 150);
    // Sets the frame by hand instead of playing up to it, so that one fixed picture can be
    // compared.
    dying->curFrame = 2;
    dying->AddToDrawList();
    Picture expected = Background();
    // The dying mobile wears nothing itself: shirt and hat come from the corpse. Its action is
    // 150, but the pictures are those of ACTION_DIE_2.
    Person(expected, *dying, body::ACTION_DIE_2, 2, true,
           {{body::HUMAN, 0}, {body::SHIRT_ANIM, SHIRT_HUE | PARTIAL}, {body::HAT_ANIM, 0}});
    EXPECT_TRUE(MatchesGolden(expected, "dead_with_corpse_items"));
    EXPECT_TRUE(SamePicture(Drawn({dying, corpse}), expected)) << "the expected corpse itself is not drawn";
    EXPECT_TRUE(ChangesInside(expected, ViewRect(*dying)));
}

TEST_F(MobileDrawing, ThreeRepetitionsPlayThreeActionsFrameByFrameThenTheMobileStands)
{
    CMobile* m = Mobile(0x201, body::HUMAN, X, Y, 4);
    // Three frames, three repetitions and no delay.
    m->StartAnimation(body::ACTION_SWING, 3, 0, 3, 0, 0);
    // A slot of 0 or more means the animation was taken on; without one the updates below would
    // not move it.
    ASSERT_GE(m->animSlot, 0);
    // Each repetition plays the next action, 10, 11 and 12. With 3 frames and 2 calls for each,
    // the animation takes 18 calls.
    for (int repetition = 0; repetition < 3; ++repetition) {
        for (int frame = 0; frame < 3; ++frame) {
            Picture expected = Background();
            Person(expected, *m, body::ACTION_SWING + repetition, frame, true, {{body::HUMAN, 0}});
            EXPECT_TRUE(SamePicture(Drawn({m}), expected)) << "action " << 10 + repetition << " frame " << frame;
            updateMobileAnims();  // a delay of 0 keeps each frame for two calls
            EXPECT_TRUE(SamePicture(Drawn({m}), expected)) << "action " << 10 + repetition << " frame " << frame;
            updateMobileAnims();
        }
    }
    EXPECT_EQ(m->animating, 0);
    // After the last call the slot is given up again and the mobile is back to its standing
    // picture.
    EXPECT_EQ(m->animSlot, -1);
    Picture standing = Background();
    Person(standing, *m, body::ACTION_STAND, 0, true, {{body::HUMAN, 0}});
    EXPECT_TRUE(SamePicture(Drawn({m}), standing));
}

// Whatever a mobile shows, its rectangle holds it, so that repainting the rectangle erases it.
TEST_F(MobileDrawing, TheRectangleHoldsEveryPixelDrawn)
{
    struct Case {
        const char* what;
        std::uint16_t bodyNumber;
        int facing;
        bool idle;
        int walkFrame;
        bool mounted;
        bool dressed;
    };
    const Case cases[] = {
        {"a walking monster", body::MONSTER, 1, false, 5, false, false},
        {"a standing monster", body::MONSTER, 6, true, 0, false, false},
        {"a walking animal", body::ANIMAL, 2, false, 3, false, false},
        {"a woman in her shirt", body::HUMAN_FEMALE, 7, false, 8, false, true},
        {"a walking rider", body::HUMAN, 0, false, 2, true, true},
        {"a standing rider", body::HUMAN, 4, true, 0, true, true},
    };
    std::uint32_t serial = 0x300;
    for (const Case& c : cases) {
        CMobile* m = Mobile(serial++, c.bodyNumber, X, Y, c.facing);
        // Idle chooses the standing picture; otherwise walkFrame says which step is shown.
        m->idle = c.idle ? 1 : 0;
        m->walkFrame = c.walkFrame;
        if (c.mounted)
            Wear(m, serial++, item::HORSE, 25);
        if (c.dressed)
            Dress(m, (serial += 4), SHIRT_HUE);
        // Works out the rectangle for the fields and clothes set since the mobile was made.
        m->AddToDrawList();
        const Picture drawn = Drawn({m});
        // A mobile that draws nothing would pass the next check without proving anything.
        EXPECT_NE(drawn, Background()) << c.what;
        EXPECT_TRUE(ChangesInside(drawn, ViewRect(*m))) << c.what;
        // All cases use the same tile, so each mobile has to go before the next one comes.
        m->Release();
    }
}

TEST_F(MobileDrawing, BodiesWithoutFramesDrawNothing)
{
    CMobile* unknown = Mobile(0x201, 1000, X, Y, 3);
    // An empty rectangle, left equal to right, since there is nothing to repaint.
    EXPECT_EQ(unknown->rect.left, unknown->rect.right);
    EXPECT_EQ(Drawn({unknown}), Background());
    CMobile* missing = Mobile(0x202, 7, X, Y, 3);  // no animation entries
    EXPECT_EQ(missing->rect.left, missing->rect.right);
    EXPECT_EQ(Drawn({missing}), Background());
    // An explicit animation past the entry's frames leaves the picture out.
    CMobile* past = Mobile(0x203, body::HUMAN, X, Y, 3);
    // Announces 5 frames, so frame 4 is valid for the animation although the entry has no picture
    // for it.
    past->StartAnimation(body::ACTION_STAND, 5, 0, 1, 0, 0);
    past->curFrame = 4;
    // Here the old rectangle is kept, unlike for the bodies above, whose rectangle is empty.
    const RECT before = past->rect;
    past->CalcRect();
    EXPECT_EQ(past->rect, before);
    EXPECT_EQ(Drawn({past}), Background());
}

}  // namespace
