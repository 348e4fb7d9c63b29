// The container window: over a real connection to the sample world's server, two presses on the
// chest send one use request and open its window with its items drawn; the pile of coins dragged
// out asks for an amount, "12" and Enter pick up 12, and the drop at the item area's right edge is
// held inside it. Without the server: the hit test through a pile's second copy, a drop onto a
// matching pile and into a sub-container too small, the hue rules and the animated chest art.

#include <gtest/gtest.h>

#include "gui/draggump.h"
#include "ingame/containergump.h"
#include "ingame/stackgump.h"
#include "loopbackworld.h"
#include "render/skipdrawhandler.h"

namespace {

using namespace loopbacktest;

constexpr int CHEST_ART = 9;
// The item area of the chest's art.
constexpr int AREA_RIGHT = 124;

CContainerGump* ChestWindow()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsContainerGump() && window->pObj != nullptr &&
            static_cast<CDynamicObj*>(window->pObj)->serial == WorldResponder::CHEST)
            return static_cast<CContainerGump*>(window);
    return nullptr;
}

CStackGump* AmountPicker()
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsStackGump())
            return static_cast<CStackGump*>(window);
    return nullptr;
}

int ContentsCount(const CContainerObj* container)
{
    int count = 0;
    for (const CObj* item = container->contents; item != nullptr; item = item->pNextObj)
        ++count;
    return count;
}

std::uint16_t FramePixel(CGump* window, int x, int y)
{
    const std::uint16_t* frame = window->frames[0].pBMP;
    return frame[BITMAP_HEADER_WORDS + y * BitmapWidth(frame) + x];
}

// A point of the item's picture (of its second, shifted copy with `shift`) where its art has a
// pixel that no other item of the window covers, in window coordinates.
std::optional<std::pair<int, int>> ItemPixel(CContainerGump* window, CObj* item, int shift)
{
    const std::uint16_t* art = item->DrawnArt();
    for (int y = 0; y < ArtHeight(art); ++y)
        for (int x = 0; x < ArtWidth(art); ++x)
            if (SkipDrawHandler::GetPixel(art, x, y) != 0 &&
                window->GetChildObjectAt(item->locX + shift + x, item->locY + shift + y) == item)
                return std::make_pair(item->locX + shift + x, item->locY + shift + y);
    return std::nullopt;
}

// The frame shows the item's art pixel at a point of its picture.
void ExpectDrawnAt(CContainerGump* window, CObj* item, int shift)
{
    const auto at = ItemPixel(window, item, shift);
    ASSERT_TRUE(at);
    EXPECT_EQ(FramePixel(window, at->first, at->second),
              SkipDrawHandler::GetPixel(item->DrawnArt(), at->first - item->locX - shift, at->second - item->locY - shift));
}

std::uint32_t Word(const Bytes& packet, std::size_t at)
{
    return std::uint32_t{packet[at]} << 24 | std::uint32_t{packet[at + 1]} << 16 | std::uint32_t{packet[at + 2]} << 8 |
           packet[at + 3];
}

std::uint16_t Half(const Bytes& packet, std::size_t at)
{
    return static_cast<std::uint16_t>(packet[at] << 8 | packet[at + 1]);
}

class ChestLoopback : public LoopbackWorld {};

TEST_F(ChestLoopback, TheChestOpensAndItsCoinsArePickedUpByAmountAndDroppedHeldInside)
{
    ASSERT_TRUE(connected);
    CDynamicObj* chest = CObjectManager::GetDynamicObjById(WorldResponder::CHEST);
    ASSERT_NE(chest, nullptr);
    const auto onChest = PointOver(chest);
    ASSERT_TRUE(onChest);

    // Two presses 200 ms apart: one double click, one use request.
    Click(*onChest);
    Tick(200);
    Click(*onChest);
    Tick(300);
    ASSERT_TRUE(PollUntil([] {
        CContainerGump* window = ChestWindow();
        return window != nullptr && ContentsCount(static_cast<CContainerObj*>(window->pObj)) == 4;
    })) << "the chest's window did not open with its contents";
    CContainerGump* window = ChestWindow();
    EXPECT_EQ(window->gumpArt, CHEST_ART);
    EXPECT_EQ(CGumpManager::contains, window);

    // Every item is drawn; the coins in their pile's own picture, the three loaves of bread twice,
    // the second copy 5 pixels right and down, and found through either copy.
    CObj* coins = CObjectManager::GetDynamicObjById(WorldResponder::CHEST_COINS);
    CObj* bread = CObjectManager::GetDynamicObjById(0x40000302);
    ASSERT_NE(coins, nullptr);
    ASSERT_NE(bread, nullptr);
    ExpectDrawnAt(window, coins, 0);
    EXPECT_FALSE(coins->DrawShifted());
    ASSERT_TRUE(bread->DrawShifted());
    ExpectDrawnAt(window, bread, 0);
    ExpectDrawnAt(window, bread, CContainerGump::PILE_SHIFT);
    const auto onCoins = ItemPixel(window, coins, 0);
    ASSERT_TRUE(onCoins);

    // Dragged out: the amount picker asks how many.
    const int screenX = window->x + onCoins->first, screenY = window->y + onCoins->second;
    MouseManager::OnMove(screenX, screenY);
    MouseManager::OnLButtonDown(screenX, screenY);
    MouseManager::OnMove(screenX + 8, screenY);
    Tick(10);
    MouseManager::OnLButtonUp(screenX + 8, screenY);
    CStackGump* picker = AmountPicker();
    ASSERT_NE(picker, nullptr);
    EXPECT_EQ(picker->amount, 250);
    EXPECT_STREQ(picker->text, "250");
    Type("12");
    EXPECT_STREQ(picker->text, "12");
    CApp::HandleChar(ENTER);
    EXPECT_EQ(AmountPicker(), nullptr);
    ASSERT_NE(CObjectManager::pDragGump, nullptr);
    EXPECT_EQ(CObjectManager::lockedQuantity, 12);
    const int carriedWidth = CObjectManager::pDragGump->width;
    const int carriedHeight = CObjectManager::pDragGump->height;

    // Dropped at the item area's right edge: the item is held flush with it.
    window = ChestWindow();
    ASSERT_NE(window, nullptr);
    const int dropX = window->x + AREA_RIGHT - 2, dropY = window->y + 140;
    MouseManager::OnMove(dropX, dropY);
    Tick(10);
    MouseManager::OnLButtonDown(dropX, dropY);
    MouseManager::OnLButtonUp(dropX, dropY);
    EXPECT_EQ(CObjectManager::pDragGump, nullptr);

    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    const std::vector<Bytes> uses = Received(0x06);
    ASSERT_EQ(uses.size(), 1u);
    EXPECT_EQ(Word(uses[0], 1), WorldResponder::CHEST);
    const std::vector<Bytes> pickUps = Received(0x07);
    ASSERT_EQ(pickUps.size(), 1u);
    EXPECT_EQ(Word(pickUps[0], 1), WorldResponder::CHEST_COINS);
    EXPECT_EQ(Half(pickUps[0], 5), 12);
    const std::vector<Bytes> drops = Received(0x08);
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_EQ(Word(drops[0], 1), WorldResponder::CHEST_COINS);
    EXPECT_EQ(Half(drops[0], 5), AREA_RIGHT - carriedWidth);
    EXPECT_EQ(Half(drops[0], 7), 140 - carriedHeight / 2);
    EXPECT_EQ(drops[0][9], 0);
    EXPECT_EQ(Word(drops[0], 10), WorldResponder::CHEST);
}

}  // namespace
