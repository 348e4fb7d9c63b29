// The open-window packet 0x24: a container's window of the art the server names, raised instead of
// opened again; nothing for an art that does not exist, for an object that is not a container or
// for a serial that names nothing. Window id 0xFFFF opens a spell book for a container, repaints
// the one open, and opens nothing for an item or a container shown by another window.

#include <gtest/gtest.h>

#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/windowhooks.h"
#include "ingame/spellbookgump.h"
#include "world/containerobj.h"
#include "render/gumpart.h"
#include "worldpackets.h"

namespace {

using namespace nettest;

constexpr std::uint32_t CHEST = 0x40000600;
constexpr std::uint32_t ORB = 0x40000601;

int opened = 0;

class ContainerWindow : public CGump {
public:
    ContainerWindow(int x, int y, CDynamicObj* object, int w, int h) : CGump(x, y, nullptr, object, 0, w, h) {}
    bool IsContainerGump() override { return true; }
};

class OpenWindowPacket : public WorldPackets {
protected:
    OpenWindowPacket()
    {
        opened = 0;
        CGumpManager::startup();
        gumpOpeners.container = [](int x, int y, CGump*, CDynamicObj* object, int w, int h, int) -> CGump* {
            ++opened;
            return EK_NEW ContainerWindow(x, y, object, w, h);
        };
        chest = EK_NEW CContainerObj(CHEST, datagen::world::item::CHEST, 0, 1);
        chest->ToWorld(Coords(CENTRE_X + 1, CENTRE_Y, 0));
        NewDynamicObj(ORB, datagen::world::item::ORB, 0)->ToWorld(Coords(CENTRE_X, CENTRE_Y + 1, 0));
    }
    ~OpenWindowPacket() override
    {
        CGumpManager::shutdown();
        gumpOpeners = GUMP_OPENERS{};
    }

    static Bytes Open(std::uint32_t serial, std::uint16_t id) { return Build<PDSTRUCT_OPEN_GUMP>(serial, id); }

    CContainerObj* chest = nullptr;
};

TEST_F(OpenWindowPacket, AContainerOpensItsWindowOnceAndIsRaisedAfter)
{
    Dispatch(Open(CHEST, 9));
    ASSERT_EQ(opened, 1);
    CGump* window = CGumpManager::contains;
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->pObj, chest);
    int w = 0, h = 0;
    GetGumpDimensions(9, &w, &h);
    EXPECT_EQ(window->width, w);
    EXPECT_EQ(window->height, h);
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    Dispatch(Open(CHEST, 9));
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(CGumpManager::contains, window);
}

TEST_F(OpenWindowPacket, NothingOpensForMissingArtAnItemOrAnUnknownSerial)
{
    Dispatch(Open(CHEST, 12345));
    Dispatch(Open(ORB, 9));
    Dispatch(Open(0x40000999, 9));
    Bytes cut = Open(CHEST, 9);
    cut.pop_back();
    Dispatch(cut);
    EXPECT_EQ(opened, 0);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(OpenWindowPacket, ASpellBookOpensForAContainerOnceAndRepaintsAfter)
{
    auto* book = EK_NEW CContainerObj(0x40000602, datagen::world::item::SPELLBOOK, 0, 1);
    book->ToWorld(Coords(CENTRE_X - 1, CENTRE_Y, 0));
    Dispatch(Open(0x40000602, 0xFFFF));
    CGump* window = CGumpManager::contains;
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->IsSpellBookGump());
    EXPECT_EQ(book->pContainerGump, window);
    auto* spell = NewDynamicObj(0x40000603, datagen::world::item::SPELL, 0);
    spell->amount = 4;
    spell->ToContainer(book, Coords(0, 0, 0));
    Dispatch(Open(0x40000602, 0xFFFF));
    EXPECT_EQ(book->pContainerGump, window);
    EXPECT_EQ(static_cast<CSpellBookGump*>(window)->spellCount, 1);
    EXPECT_EQ(window->pNext, nullptr) << "one window";
}

TEST_F(OpenWindowPacket, NoSpellBookOpensForAnItemOrAContainerShownByItsWindow)
{
    Dispatch(Open(ORB, 0xFFFF));
    Dispatch(Open(0x40000999, 0xFFFF));
    EXPECT_EQ(CGumpManager::contains, nullptr);
    Dispatch(Open(CHEST, 9));
    ASSERT_EQ(opened, 1);
    // As a container window registers itself with its container.
    chest->pContainerGump = CGumpManager::contains;
    Dispatch(Open(CHEST, 0xFFFF));
    EXPECT_EQ(CGumpManager::contains->pNext, nullptr);
    EXPECT_FALSE(CGumpManager::contains->IsSpellBookGump());
    chest->pContainerGump = nullptr;
}

}  // namespace
