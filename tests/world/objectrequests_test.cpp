// The player's requests on objects: use, look and pick up.

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/barkgump.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/spellcasting.h"
#include "world/mapobj.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

constexpr int USE_REQUEST_BYTES = 5;
// A command's length is this header, its text and one more byte: a serial of ten digits would take
// 4 + 10 + 1 = 15.
constexpr int GOD_COMMAND_HEADER_BYTES = 4;

class ObjectRequests : public WorldTest {
protected:
    ObjectRequests()
    {
        CApp::pSock = EK_NEW CClientSock();
        TextManager::startup();
        // The targeting state is global and outlives a test, so it is cleared before each one.
        isTargeting = 0;
        targetFunc = nullptr;
    }
    ~ObjectRequests() override
    {
        // Teardown reverses the constructor's order, and the socket pointer is cleared after the
        // delete so that it does not dangle into the next test.
        TextManager::shutdown();
        delete CApp::pSock;
        CApp::pSock = nullptr;
    }

    // The count keeps growing as requests are queued, so tests take it before an action and
    // compare the difference.
    static int Sent() { return CApp::pSock->OutputCount(); }
};

TEST_F(ObjectRequests, UsingAnItemSendsTheUseRequest)
{
    CDynamicObj* orb = NewDynamicObj(ItemSerial(5), item::ORB, 0);
    const int before = Sent();
    CObjectManager::UseObject(orb);
    EXPECT_EQ(Sent() - before, USE_REQUEST_BYTES);
    EXPECT_EQ(lastObjUsed, ItemSerial(5));
    CObjectManager::UseObject(pPlayerObject);
    EXPECT_EQ(lastObjUsed, PLAYER_SERIAL);
    EXPECT_EQ(Sent() - before, 2 * USE_REQUEST_BYTES);
    orb->Release();
}

TEST_F(ObjectRequests, StaticsAreNotUsed)
{
    CObj* wall = NewStaticObj(item::WALL_POST);
    // Clearing the serial first lets the last check tell an untouched value from one left by an
    // earlier use.
    lastObjUsed = 0;
    const int before = Sent();
    CObjectManager::UseObject(wall);
    // A null object is accepted and ignored in the same way as a static.
    CObjectManager::UseObject(nullptr);
    EXPECT_EQ(Sent(), before);
    EXPECT_EQ(lastObjUsed, 0u);
    wall->Release();
}

TEST_F(ObjectRequests, AMapWithoutAnOpenWindowIsUsed)
{
    auto* map = EK_NEW CMapObj(ItemSerial(6), item::MAP_ITEM, 0, 1);
    const int before = Sent();
    CObjectManager::UseObject(map);
    EXPECT_EQ(Sent() - before, USE_REQUEST_BYTES);
    map->Release();
}

TEST_F(ObjectRequests, ScrollsCastTheirSpellWithoutAUseRequest)
{
    struct Case {
        std::uint16_t graphic;
        int kind;
    };
    // Kind 0 casts at once, while kinds 1 and 2 first wait for a target and send nothing until one
    // is chosen.
    for (const Case& c : {Case{3827, 1}, Case{3828, 1}, Case{3829, 0}, Case{3830, 0}, Case{3833, 0}, Case{899, 2},
                          Case{3831, 2}, Case{3832, 2}}) {
        // A scroll that waits for a target leaves this at 1. Without the reset, 3829 would inherit
        // it from 3828 and fail the check for an immediate cast.
        isTargeting = 0;
        CDynamicObj* scroll = NewDynamicObj(ItemSerial(c.graphic), c.graphic, 0);
        const int before = Sent();
        CObjectManager::UseObject(scroll);
        EXPECT_EQ(targType, c.kind) << c.graphic;
        EXPECT_EQ(spellObjId, ItemSerial(c.graphic));
        EXPECT_STREQ(spellName, "scroll");
        if (c.kind == 0) {
            // Cast at once: the command 0x12 of type 47 with the scroll's serial.
            const std::string serial = std::to_string(ItemSerial(c.graphic));
            EXPECT_EQ(Sent() - before, GOD_COMMAND_HEADER_BYTES + static_cast<int>(serial.size()) + 1) << c.graphic;
            EXPECT_EQ(isTargeting, 0);
        } else {
            EXPECT_EQ(Sent(), before) << c.graphic;
            EXPECT_EQ(isTargeting, 1) << c.graphic;
            EXPECT_EQ(targetFunc, &CastSpellNow);
        }
        scroll->Release();
    }
}

TEST_F(ObjectRequests, AScrollAskingForAMobileCastsOnlyOnAMobile)
{
    CDynamicObj* scroll = NewDynamicObj(ItemSerial(1), 899, 0);
    CObjectManager::UseObject(scroll);
    CDynamicObj* orb = NewDynamicObj(ItemSerial(2), item::ORB, 0);
    int before = Sent();
    // The target callback is called directly, as a click on the orb would do. The wrong kind of
    // target sends nothing but still ends the targeting, so the scroll has to be used again before
    // the next try.
    targetFunc(orb);
    EXPECT_EQ(Sent(), before);
    EXPECT_EQ(isTargeting, 0);
    CObjectManager::UseObject(scroll);
    // The count is taken again after the second use, so only what the callback sends is measured.
    before = Sent();
    targetFunc(pPlayerObject);
    EXPECT_GT(Sent(), before);
    scroll->Release();
    orb->Release();
}

TEST_F(ObjectRequests, LookingAtAStaticPileNamesItsAmount)
{
    CObj* pile = NewStaticObj(item::GOLD_COIN);
    // The amount set here replaces the one from the tile data and brings both the number and the
    // plural into the name.
    pile->amount = 5;
    CObjectManager::LookAt(pile);
    ASSERT_NE(pile->pBarks, nullptr);
    EXPECT_STREQ(pile->pBarks->text.chars(), "5 gold coins");
    EXPECT_EQ(pile->pBarks->hue, 946);
    EXPECT_EQ(pile->pBarks->font, 3);
    ASSERT_NE(TextManager::textbuf, nullptr);
    // One look writes twice: the bare name over the object, and the same name with a prefix into
    // the text buffer.
    EXPECT_STREQ(TextManager::textbuf->text, "You see: 5 gold coins");
    // A second look while the text shows adds nothing.
    CObjectManager::LookAt(pile);
    EXPECT_EQ(pile->pBarks->pNextBark, nullptr);
    pile->Release();
}

TEST_F(ObjectRequests, LookingNamesASingleStaticWithItsArticle)
{
    CObj* wall = NewStaticObj(item::LAMP_POST);
    CObjectManager::LookAt(wall);
    ASSERT_NE(wall->pBarks, nullptr);
    EXPECT_STREQ(wall->pBarks->text.chars(), "a lamp post");
    wall->Release();
}

TEST_F(ObjectRequests, DynamicObjectsAreNotLookedAtHere)
{
    CDynamicObj* orb = NewDynamicObj(ItemSerial(1), item::ORB, 0);
    CObjectManager::LookAt(orb);
    // A look at a dynamic object returns without attaching a text, unlike the statics above.
    EXPECT_EQ(orb->pBarks, nullptr);
    orb->Release();
}

}  // namespace
