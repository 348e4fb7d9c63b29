// The paperdoll: the pictures of the player's own doll (a robe covering the shirt and the hair),
// of a female doll (the robe's female picture) and of a creature's doll (no body, only its pack),
// composed by the tests from the art; the hit test with the male pictures; the buttons of the own
// doll; dragging items off the own doll only, and never as a ghost; the doll moved from the first
// pixel; the saved place of a doll while the layout loads; the profile hint and the log-out
// question.

#include <gtest/gtest.h>

#include <cstring>

#include "characterwindows.h"
#include "gui/barkgump.h"
#include "gui/buttongump.h"
#include "gui/wirecapture.h"
#include "gui/yesnogump.h"
#include "ingame/paperdollgump.h"
#include "ingame/statusgump.h"
#include "net/packetmanager.h"
#include "render/drawmanager.h"
#include "render/drawmapthingie.h"
#include "render/gumpart.h"
#include "world/mapmanager.h"
#include "world/objectmanager.h"

namespace {

using namespace charactertest;

constexpr std::uint32_t ANIMAL = 0x00000202;
constexpr std::uint32_t SHIRT = 0x40000501, ROBE = 0x40000502, HAIR = 0x40000503, BEARD = 0x40000504,
                        PACK = 0x40000505, ANIMAL_PACK = 0x40000506, ANIMAL_SHIRT = 0x40000507;
// Given to the player as its hue in the fixture, and used again when the tests lay the body
// picture.
constexpr std::uint16_t SKIN = 33;

// The sample's first style of hair or of facial hair.
const sample::HairStyle& FirstStyle(bool facial)
{
    for (const sample::HairStyle& style : sample::HairStyles())
        if (style.facial == facial)
            return style;
    // Reached only when no style matches; the list must not be empty for this to be valid.
    return sample::HairStyles().front();
}
constexpr const char* TITLE = "Wanderer the Wayfarer";

// Sets up the map and drawing around the player and a creature one tile away, then offers helpers
// of two kinds: Doll and Built make the real window and read its pixels, while Frame and Figure
// help compose the picture it should show.
class Paperdoll : public CharacterWindowTest {
protected:
    Paperdoll()
    {
        // The map around the player, so that what the player wears is within reach.
        MapManager::startup();
        DrawMapThingie::startup();
        DrawManager::startup();
        MapManager::point_at(sample::START_X, sample::START_Y, 0, 0);
        pPlayerObject->hue = SKIN;
        animal = EK_NEW CMobile(ANIMAL, sample::body::ANIMAL, 0);
        animal->ToWorld(Coords(sample::START_X + 1, sample::START_Y, 0));
    }
    ~Paperdoll() override
    {
        // These statics outlive a test. The layout test fills the first two and the drag test the
        // third, so they are cleared here to keep one test from changing the next.
        CGumpManager::fLoadingDesktop = 0;
        CGumpManager::numDesktopItems = 0;
        CObjectManager::inDrag = 0;
        DrawMapThingie::ClearTable();
    }

    // The last argument is the layer, which the hit test reports back: the robe is 22 and the pack
    // 21, while hair on 11 and beard on 16 are never reported.
    void DressPlayer()
    {
        Wear(pPlayerObject, SHIRT, sample::item::SHIRT, 13);
        Wear(pPlayerObject, ROBE, sample::item::ROBE, 22);
        Wear(pPlayerObject, HAIR, FirstStyle(false).item, 11);
        Wear(pPlayerObject, BEARD, FirstStyle(true).item, 16);
        Wear(pPlayerObject, PACK, sample::item::BACKPACK, 21);
    }

    static CPaperdollGump* Doll(CMobile* mobile, const char* title = TITLE, int x = 100, int y = 50)
    {
        // The window joins the top-level list and is normally left there; only a test that checks
        // what goes with a doll deletes it itself.
        auto* doll = EK_NEW CPaperdollGump(x, y, nullptr, mobile, title, 0);
        doll->PutInGump(nullptr);
        return doll;
    }
    static Picture Built(CPaperdollGump* doll)
    {
        // Composes the window anew before its pixels are read, so the picture reflects the clothes
        // and highlight of this moment.
        doll->AssembleToBuffer();
        return FramePicture(doll->frames[0].pBMP, doll->width, doll->height);
    }
    // The background, the title and the profile scroll of a doll.
    static Painting Frame(int art, int titleTop, const char* title)
    {
        const RefImage background = SampleGump(art);
        Painting doll(background.width, background.height);
        doll.Lay(art, 0, 0);
        const reftext::RefText8 letters = Painting::Letters(CPaperdollGump::TITLE_HUE, 1);
        // The title's row follows its letters: the first value of Extent for this very text, less
        // one pixel, is added to titleTop, so titles with different letters may start on different
        // rows.
        doll.Text(39, titleTop + letters.Extent(title).first - 1, title, CPaperdollGump::TITLE_HUE);
        // The scroll's corner at 27, 196 is what the profile tests click, 5 pixels further in on
        // both axes.
        doll.Lay(CPaperdollGump::PROFILE_ART, 27, 196);
        return doll;
    }
    // Turns a worn item's animation number into the number of its male doll picture. Figures are
    // laid at 8, 19 in the window, an offset the hit tests add to picture coordinates.
    static int Figure(int animation) { return CPaperdollGump::ITEM_ART_OFFSET + animation; }

    CMobile* animal = nullptr;
};

TEST_F(Paperdoll, TheOwnDollMatchesItsGoldenPictureTheRobeCoveringShirtAndHair)
{
    DressPlayer();
    CPaperdollGump* doll = Doll(pPlayerObject);
    Painting expected = Frame(CPaperdollGump::OWN_ART, CPaperdollGump::OWN_TITLE_Y, TITLE);
    // Later layers cover earlier ones, so the order is body, robe, beard, pack. Shirt and hair are
    // worn but not laid here: the doll must leave them out under the robe.
    expected.Lay(12, 8, 19, Hued(SKIN, true));
    expected.Lay(Figure(sample::body::ROBE_ANIM), 8, 19);
    expected.Lay(Figure(FirstStyle(true).animation), 8, 19);
    expected.Lay(Figure(sample::body::BACKPACK_ANIM), 8, 19);
    // Two comparisons separate two kinds of failure: this one checks the test's own composition
    // against the stored picture, the next checks the window against that composition.
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "paperdoll_own"));
    EXPECT_TRUE(Built(doll) == expected.picture);
}

TEST_F(Paperdoll, AFemaleDollWearsTheFemalePictureButIsHitWithTheMaleOne)
{
    pPlayerObject->objectType = sample::body::HUMAN_FEMALE;
    // The robe gets hue 40, so the expected female picture below is laid with that hue as well.
    Wear(pPlayerObject, ROBE, sample::item::ROBE, 22, 40);
    CPaperdollGump* doll = Doll(pPlayerObject, "Wanda");
    Painting expected = Frame(CPaperdollGump::OWN_ART, CPaperdollGump::OWN_TITLE_Y, "Wanda");
    expected.Lay(13, 8, 19, Hued(SKIN, true));
    expected.Lay(CPaperdollGump::FEMALE_ART_OFFSET + sample::body::ROBE_ANIM, 8, 19, Hued(40, true));
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "paperdoll_female"));
    EXPECT_TRUE(Built(doll) == expected.picture);
    // A row the male robe covers and the female one does not.
    const int male = Figure(sample::body::ROBE_ANIM), female = male + 10000;
    bool checked = false;
    // Searches down column 90 for a row where only the male robe has a pixel. There the doll shows
    // no robe, yet the hit test must still answer layer 22.
    for (int y = 0; y < 250 && !checked; ++y)
        if (GetGumpPixelAt(male, 90, y) != 0 && GetGumpPixelAt(female, 90, y) == 0) {
            EXPECT_EQ(doll->GetPaperdollItem(8 + 90, 19 + y, 0), 22);
            checked = true;
        }
    // Without this the test would pass unnoticed if the art held no such row.
    EXPECT_TRUE(checked);
}

TEST_F(Paperdoll, ACreaturesDollShowsNoBodyAndOnlyItsPack)
{
    // The shirt is worn but missing from the expected picture: a creature's doll must skip
    // everything except its pack.
    Wear(animal, ANIMAL_SHIRT, sample::item::SHIRT, 5);
    Wear(animal, ANIMAL_PACK, sample::item::BACKPACK, 21);
    CPaperdollGump* doll = Doll(animal, "a dog");
    Painting expected = Frame(CPaperdollGump::OTHER_ART, CPaperdollGump::OTHER_TITLE_Y, "a dog");
    expected.Lay(Figure(sample::body::BACKPACK_ANIM), 8, 19);
    EXPECT_TRUE(guitest::MatchesGolden(expected.picture, "paperdoll_creature"));
    EXPECT_TRUE(Built(doll) == expected.picture);
}

TEST_F(Paperdoll, TheHitTestFindsTheTopmostItemButNeverHairOrBeardAndThePackOnlyWhenAsked)
{
    DressPlayer();
    CPaperdollGump* doll = Doll(pPlayerObject);
    // Scans row by row, so it finds the leftmost pixel of the topmost row that is not empty, in
    // window coordinates. Blank art gives -1, -1.
    const auto firstPixel = [](int art) {
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 180; ++x)
                if (GetGumpPixelAt(art, x, y) != 0)
                    return std::make_pair(8 + x, 19 + y);
        return std::make_pair(-1, -1);
    };
    const auto [packX, packY] = firstPixel(Figure(sample::body::BACKPACK_ANIM));
    EXPECT_EQ(doll->GetPaperdollItem(packX, packY, 1), 21);
    // Same point as above with the last argument 0: the pack is then passed over and nothing else
    // is found there.
    EXPECT_EQ(doll->GetPaperdollItem(packX, packY, 0), -1);
    const auto [beardX, beardY] = firstPixel(Figure(FirstStyle(true).animation));
    EXPECT_EQ(doll->GetPaperdollItem(beardX, beardY, 1), -1);
    const auto [robeX, robeY] = firstPixel(Figure(sample::body::ROBE_ANIM));
    EXPECT_EQ(doll->GetPaperdollItem(robeX, robeY, 0), 22);
    // Figures begin at column 8, so column 7 lies just outside them.
    EXPECT_EQ(doll->GetPaperdollItem(7, 19, 1), -1);
    doll->MinimizeParentGump();
    // The robe's pixel was a hit a moment ago; once the doll is minimized the same point must find
    // nothing.
    EXPECT_EQ(doll->GetPaperdollItem(robeX, robeY, 1), -1);
}

TEST_F(Paperdoll, ACarriedItemShowsTranslucentOnTheLayerItWouldTakeOnly)
{
    CPaperdollGump* doll = Doll(pPlayerObject);
    const Picture bare = Built(doll);
    // The preview takes its picture and hue from the locked item, and Highlight names the layer it
    // would go to. Nothing is worn yet, so layer 22 is free.
    CObjectManager::lockedType = sample::item::ROBE;
    CObjectManager::lockedHue = 0;
    doll->Highlight(22);
    EXPECT_EQ(doll->needsRebuild, 1);
    const Picture previewed = Built(doll);
    // A pixel of the robe's picture is blended over what lay there; one outside it is untouched.
    const int robe = Figure(sample::body::ROBE_ANIM);
    int blended = 0, outside = 0, opaque = 0;
    for (int y = 0; y < 250; ++y)
        for (int x = 0; x < 180; ++x) {
            // Picture coordinates become an index into the window's pixels: pixel 0, 0 of the robe
            // is at 19 * width + 8.
            const std::size_t at = static_cast<std::size_t>((19 + y) * doll->width + 8 + x);
            const bool on = GetGumpPixelAt(robe, x, y) != 0;
            const bool changed = previewed.pixels[at] != bare.pixels[at];
            (on ? blended : outside) += changed ? 1 : 0;
            // Counts robe pixels that came out in exactly the robe's own colour, which would mean
            // it was drawn solid.
            opaque += on && previewed.pixels[at] == GetGumpPixelAt(robe, x, y) ? 1 : 0;
        }
    // A blend may land on the colour already there, so only a fair number of changed pixels is
    // asked for, not every pixel the robe covers.
    EXPECT_GT(blended, 100);
    EXPECT_EQ(outside, 0);
    EXPECT_EQ(opaque, 0) << "translucent, never the robe's own colour";
    // With the layer taken, the preview shows nothing.
    Wear(pPlayerObject, ROBE, sample::item::ROBE, 22);
    // Takes the preview off first, so that `worn` is a plain picture to compare the highlighted
    // one with.
    doll->Highlight(-1);
    const Picture worn = Built(doll);
    doll->Highlight(22);
    EXPECT_TRUE(Built(doll) == worn);
}

TEST_F(Paperdoll, OnlyTheOwnDollHasTheCommandButtons)
{
    CPaperdollGump* own = Doll(pPlayerObject);
    CPaperdollGump* other = Doll(animal);
    const auto buttons = [](CGump* doll) {
        int art = 0, invisible = 0;
        // Only button children add to a count: those with a picture to `art`, those without one to
        // `invisible`. Other children add 0.
        for (CGump* child = doll->pChild; child != nullptr; child = child->pNext)
            (child->gumpArt > 0 ? art : invisible) += child->IsButtonGump() ? 1 : 0;
        return std::make_pair(art, invisible);
    };
    EXPECT_EQ(buttons(own), std::make_pair(8, 1));
    EXPECT_EQ(buttons(other), std::make_pair(1, 0));
    // The other doll's single button is also its first child, so its picture can be read straight
    // from pChild.
    EXPECT_EQ(other->pChild->gumpArt, 2027);
    // The war button starts with its peace picture, as the player is not in war mode here.
    EXPECT_EQ(own->warButton->gumpArt, CPaperdollGump::PEACE_UP);
}

// Presses an item of a doll and moves the pointer 5 pixels: a drag.
void DragFrom(CPaperdollGump* doll, int x, int y)
{
    // The coordinates are relative to the doll. The pointer is put on the spot before the press,
    // and the button stays down afterwards, so the caller decides whether to release it.
    MouseManager::OnMove(doll->x + x, doll->y + y);
    MouseManager::OnLButtonDown(doll->x + x, doll->y + y);
    MouseManager::OnMove(doll->x + x + 5, doll->y + y);
    MouseManager::Update();
}

TEST_F(Paperdoll, ItemsComeOffTheOwnDollOnlyAndNeverOffAGhost)
{
    DressPlayer();
    Wear(animal, ANIMAL_SHIRT, sample::item::SHIRT, 5);
    CPaperdollGump* other = Doll(animal, "a dog", 300, 50);
    const int shirt = CPaperdollGump::ITEM_ART_OFFSET + sample::body::SHIRT_ANIM;
    int shirtY = 0;
    // Walks down column 90 to the shirt's first pixel; the drag then starts two rows lower, inside
    // the shirt.
    while (shirtY < 250 && GetGumpPixelAt(shirt, 90, shirtY) == 0)
        ++shirtY;
    DragFrom(other, 8 + 90, 19 + shirtY + 2);
    // The press did find the shirt on layer 5, so the checks after it show a refused drag and not
    // a missed click.
    EXPECT_EQ(other->pressedLayer, 5);
    MouseManager::OnLButtonUp(0, 0);
    EXPECT_EQ(CObjectManager::inDrag, 0);
    EXPECT_EQ(animal->equippedItem[5]->serial, ANIMAL_SHIRT);

    CPaperdollGump* own = Doll(pPlayerObject, TITLE, 0, 50);
    // Only the body type changes between this drag and the one below, which starts from the same
    // point, so the different outcome can come from nothing else.
    pPlayerObject->objectType = 402;
    DragFrom(own, 8 + 90, 19 + 120);
    MouseManager::OnLButtonUp(0, 0);
    EXPECT_EQ(CObjectManager::inDrag, 0) << "a ghost takes nothing off";
    pPlayerObject->objectType = sample::body::HUMAN;

    std::vector<guitest::WireCapture::Bytes> sent;
    {
        // Opened just around the drag, so the capture holds this drag's packets alone. They are
        // copied out before it goes out of scope.
        guitest::WireCapture wire;
        DragFrom(own, 8 + 90, 19 + 120);
        EXPECT_NE(CObjectManager::inDrag, 0);
        // The robe leaves its layer as soon as the drag begins, with no reply from a server.
        EXPECT_EQ(pPlayerObject->equippedItem[22], nullptr);
        sent = wire.Packets();
    }
    // Must stop the test when nothing was sent, as the next lines index the first packet.
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0][0], PDSTRUCT_REQ_GETOBJ::TYPE);
    // Byte 0 is the packet type and the serial follows high byte first, so byte 4 is its low byte:
    // 0x02 for the robe.
    EXPECT_EQ(sent[0][4], ROBE & 0xFF);
    // The drag is never dropped, so the test disposes of the carried picture itself.
    delete CObjectManager::pDragGump;
}

TEST_F(Paperdoll, APressOnAnEmptyPartMovesTheDollFromTheFirstPixel)
{
    CPaperdollGump* doll = Doll(pPlayerObject, TITLE, 100, 50);
    MouseManager::OnMove(100 + 250, 50 + 10);
    MouseManager::OnLButtonDown(100 + 250, 50 + 10);
    // The pointer moves 1 pixel right and 2 down, and the doll must follow by exactly that, from
    // 100, 50 to 101, 52. No minimum distance may apply.
    MouseManager::OnMove(100 + 251, 50 + 12);
    MouseManager::Update();
    EXPECT_EQ(doll->x, 101);
    EXPECT_EQ(doll->y, 52);
    MouseManager::OnLButtonUp(100 + 251, 50 + 12);
}

TEST_F(Paperdoll, ADollTakesTheFirstQueuedDollRecordWhileTheLayoutLoads)
{
    CGumpManager::fLoadingDesktop = 1;
    CGumpManager::numDesktopItems = 2;
    // A record of another window type stands first, so the doll has to search the queue instead of
    // taking its head.
    CGumpManager::desktopItems[0] = {DSK_SKILLS, 0, 280, 300, 5, 6};
    CGumpManager::desktopItems[1] = {DSK_PAPERDOLL, 1, 0, 0, 33, 44};
    CPaperdollGump* saved = Doll(pPlayerObject, TITLE, 100, 50);
    EXPECT_EQ(saved->minimized, 1);
    // The place comes from the last two values of the doll's record, not from the 100, 50 passed
    // in, and its second value made the doll minimized.
    EXPECT_EQ(saved->normalX, 33);
    EXPECT_EQ(saved->normalY, 44);
    // A used record is removed, so that a second doll cannot take it too; the skills record stays
    // at the front.
    EXPECT_EQ(CGumpManager::numDesktopItems, 1);
    EXPECT_EQ(CGumpManager::desktopItems[0].type, DSK_SKILLS);
    EXPECT_EQ(CGumpManager::fLoadingDesktop, 1);
    // Loading is still on but no doll record is left, so this one keeps the position it was given
    // and opens at full size.
    CPaperdollGump* given = Doll(animal, "a dog", 120, 60);
    EXPECT_EQ(given->x, 120);
    EXPECT_EQ(given->y, 60);
    EXPECT_EQ(given->minimized, 0);
}

TEST_F(Paperdoll, TheProfileHintHangsOnThePlayersPackAndNeedsOne)
{
    CPaperdollGump* doll = Doll(pPlayerObject);
    // The player wears nothing yet, so this click on the scroll must pass without leaving a hint.
    doll->HandleSingleLeftClick(27 + 5, 196 + 5);
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        EXPECT_FALSE(window->IsBarkGump()) << "no pack, no hint";
    CDynamicObj* pack = Wear(pPlayerObject, PACK, sample::item::BACKPACK, 21);
    doll->HandleSingleLeftClick(27 + 5, 196 + 5);
    CBarkGump* hint = nullptr;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsBarkGump())
            hint = static_cast<CBarkGump*>(window);
    ASSERT_NE(hint, nullptr);
    EXPECT_STREQ(hint->text.string(), "Character Profile");
    // The hint has two ties: it hangs on the pack as its object but is owned by the doll, and the
    // deletion below shows that the owner decides how long it lives.
    EXPECT_EQ(hint->pBarkObj, pack);
    EXPECT_EQ(hint->pOwner, doll);
    delete doll;
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        EXPECT_FALSE(window->IsBarkGump()) << "the doll's texts go with it";
}

TEST_F(Paperdoll, ADoubleClickOnTheProfileScrollAsksForTheMobilesProfile)
{
    CPaperdollGump* doll = Doll(animal, "a dog");
    std::vector<guitest::WireCapture::Bytes> sent;
    {
        guitest::WireCapture wire;
        doll->HandleDoubleLeftClick(27 + 5, 196 + 5);
        // A second double click, away from the scroll, must send nothing; the comparison below
        // allows exactly one packet.
        doll->HandleDoubleLeftClick(8, 8);
        sent = wire.Packets();
    }
    PacketStorage<PDSTRUCT_CHAR_PROFILE> request;
    // The expected request is built with the program's own packet code for the creature's serial
    // and finished before its length is read, then compared byte for byte.
    PacketManager::MakePacket(&request, ANIMAL);
    ASSERT_TRUE(FinishPacket(&request));
    EXPECT_EQ(sent, std::vector<guitest::WireCapture::Bytes>{
                        guitest::WireCapture::Bytes(request.data, request.data + PacketLength(&request))});
}

TEST_F(Paperdoll, LogOutAsksWithNineBlanksBeforeTheProductName)
{
    CPaperdollGump* doll = Doll(pPlayerObject);
    doll->LogOut();
    ASSERT_NE(CGumpManager::modalGump, nullptr);
    CGump* asked = CGumpManager::modalGump;
    // The picture is taken before the reference window is built, so nothing done for the second
    // window can affect it.
    const Picture shown = FramePicture(asked->frames[0].pBMP, asked->width, asked->height);
    // The blanks are checked through pixels: a reference with the same text must look the same,
    // while a different number of blanks would shift the words after them.
    auto* reference = EK_NEW CYesNoGump("Quit         Solvan Online?", &CGump::CloseParentGump, &CGump::CloseParentGump,
                                        nullptr);
    EXPECT_TRUE(FramePicture(reference->frames[0].pBMP, reference->width, reference->height) == shown);
    delete reference;
    delete asked;
}

TEST_F(Paperdoll, TheStatusButtonOfAnotherMobilesDollOpensItsBarOnce)
{
    CPaperdollGump* doll = Doll(animal, "a dog");
    doll->RequestMobileStat();
    // The new bar must be at the head of the window list, minimized and tied to the creature.
    CStatusGump* bar = AsStatusWindow(CGumpManager::contains);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimized, 1);
    EXPECT_EQ(bar->pObj, animal);
    // Puts the doll in front of the bar. The second request must then bring the same bar back to
    // the head of the list, with the count still at 1.
    doll->MoveToTop(0);
    doll->RequestMobileStat();
    EXPECT_EQ(CGumpManager::contains, bar);
    EXPECT_EQ(numStatusGumps, 1);
}

}  // namespace
