// The container window: over a real connection to the sample world's server, two presses on the
// chest send one use request and open its window with its items drawn; the pile of coins dragged
// out asks for an amount, "12" and Enter pick up 12, and the drop at the item area's right edge is
// held inside it. Without the server: the hit test through a pile's second copy, a drop onto a
// matching pile and into a sub-container too small, the highlight of the hovered item, places
// outside the frame, and the animated chest art.

#include <gtest/gtest.h>

#include "gui/barkgump.h"
#include "gui/draggump.h"
#include "gui/gumpmanager.h"
#include "ingame/containergump.h"
#include "ingame/stackgump.h"
#include "loopbackworld.h"
#include "render/gumpart.h"
#include "render/skipdrawhandler.h"
#include "sentpackets.h"
#include "world/tiledata.h"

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

// A chest's window without the server: a backpack and a pile of 20 arrows inside, an item carried
// in a drag window of a chosen size, the drop requests read at the other end of a connection.
class ChestWindow : public guitest::WindowTest {
protected:
    static constexpr std::uint32_t CHEST = 0x40000500;
    static constexpr std::uint32_t BACKPACK = 0x40000501;
    static constexpr std::uint32_t ARROWS = 0x40000502;
    static constexpr std::uint32_t CARRIED = 0x40000503;

    ChestWindow()
    {
        CObjectManager::startup();
        chest = EK_NEW CContainerObj(CHEST, sample::item::CHEST, 0, 1);
        backpack = EK_NEW CContainerObj(BACKPACK, sample::item::BACKPACK, 0, 1);
        backpack->ToContainer(chest, Coords(30, 90, 0));
        arrows = NewDynamicObj(ARROWS, sample::item::ARROW, 0);
        arrows->amount = 20;
        arrows->ToContainer(chest, Coords(70, 150, 0));
        int w = 0, h = 0;
        GetGumpDimensions(CHEST_ART, &w, &h);
        window = EK_NEW CContainerGump(50, 50, nullptr, chest, 1, w, h, CHEST_ART);
        window->PutInGump(nullptr);
        CObjectManager::lockedId = CARRIED;
        CObjectManager::lockedType = sample::item::ARROW;
        CObjectManager::lockedHue = 0;
        CObjectManager::lockedQuantity = 10;
        CObjectManager::lockedFlags = TileFlag::STACKABLE;
    }
    ~ChestWindow() override
    {
        CObjectManager::pDragGump = nullptr;
        CGumpManager::shutdown();
        chest->Release();
        CObjectManager::ResetAll();
        CObjectManager::shutdown();
    }

    void Carry(int w, int h)
    {
        delete CObjectManager::pDragGump;
        CObjectManager::pDragGump = EK_NEW CGump(0, 0, nullptr, nullptr, 0, w, h);
        CObjectManager::pDragGump->PutInGump(nullptr);
    }
    std::pair<int, int> On(CObj* item)
    {
        const auto at = ItemPixel(window, item, 0);
        EXPECT_TRUE(at);
        return at.value_or(std::make_pair(0, 0));
    }
    // The one drop the server received: x, y, z, container.
    std::vector<std::uint32_t> Drop()
    {
        const std::vector<Bytes> packets = sent.Take();
        EXPECT_EQ(packets.size(), 1u);
        if (packets.size() != 1 || packets[0].size() != 14 || packets[0][0] != 0x08)
            return {};
        EXPECT_EQ(Word(packets[0], 1), CARRIED);
        return {Half(packets[0], 5), Half(packets[0], 7), packets[0][9], Word(packets[0], 10)};
    }

    nettest::SentPackets sent;
    CContainerObj* chest = nullptr;
    CContainerObj* backpack = nullptr;
    CDynamicObj* arrows = nullptr;
    CContainerGump* window = nullptr;
};

TEST_F(ChestWindow, APileOfTheSameGraphicAndHueTakesTheCarriedPile)
{
    ASSERT_TRUE(sent.Connected());
    Carry(20, 20);
    const auto onArrows = On(arrows);
    ASSERT_TRUE(window->TakeDraggedObject(onArrows.first, onArrows.second));
    EXPECT_EQ(Drop(), (std::vector<std::uint32_t>{70, 150, 0, ARROWS}));
    // Of another hue it is placed by the pointer instead, held inside the item area.
    CObjectManager::lockedHue = 5;
    ASSERT_TRUE(window->TakeDraggedObject(onArrows.first, onArrows.second));
    const std::vector<std::uint32_t> placed = Drop();
    ASSERT_EQ(placed.size(), 4u);
    EXPECT_EQ(placed[0], static_cast<std::uint32_t>(onArrows.first - 10));
    EXPECT_EQ(placed[3], CHEST);
}

TEST_F(ChestWindow, ASubContainerTooSmallForTheItemRefusesIt)
{
    ASSERT_TRUE(sent.Connected());
    const auto onBackpack = On(backpack);
    Carry(150, 20);
    EXPECT_FALSE(window->TakeDraggedObject(onBackpack.first, onBackpack.second));
    EXPECT_TRUE(sent.Take().empty());
    Carry(20, 20);
    ASSERT_TRUE(window->TakeDraggedObject(onBackpack.first, onBackpack.second));
    EXPECT_EQ(Drop(), (std::vector<std::uint32_t>{0xFFFF, 0xFFFF, 0, BACKPACK}));
}

TEST_F(ChestWindow, AnItemLargerThanTheAreaLandsAtItsTopLeft)
{
    ASSERT_TRUE(sent.Connected());
    Carry(300, 300);
    ASSERT_TRUE(window->TakeDraggedObject(100, 100));
    EXPECT_EQ(Drop(), (std::vector<std::uint32_t>{20, 85, 0, CHEST}));
}

TEST_F(ChestWindow, TheHoveredItemIsDrawnInTheHighlightHue)
{
    const auto onArrows = On(arrows);
    const std::uint16_t plain = FramePixel(window, onArrows.first, onArrows.second);
    window->HandleMouseMove(onArrows.first, onArrows.second);
    EXPECT_EQ(window->hovered, arrows);
    EXPECT_NE(FramePixel(window, onArrows.first, onArrows.second), plain);
    window->HandleMouseMoveAway();
    EXPECT_EQ(window->hovered, nullptr);
    EXPECT_EQ(FramePixel(window, onArrows.first, onArrows.second), plain);
}

TEST_F(ChestWindow, AServerPlaceOutsideTheFrameIsNeitherDrawnNorHit)
{
    CDynamicObj* far = NewDynamicObj(0x40000504, sample::item::ORB, 0);
    far->ToContainer(chest, Coords(30000, -30000, 0));
    window->RedrawWhole();
    EXPECT_EQ(window->GetChildObjectAt(window->width - 1, 0), nullptr);
    window->AddToGump(far);
}

TEST_F(ChestWindow, ClosingTheWindowForgetsTheContentsSubContainersWithThem)
{
    CDynamicObj* inner = NewDynamicObj(0x40000505, sample::item::ORB, 0);
    inner->ToContainer(backpack, Coords(50, 70, 0));
    window->HandleRButtonUp(5, 5);
    EXPECT_EQ(chest->contents, nullptr);
    EXPECT_EQ(chest->pContainerGump, nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(BACKPACK), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(0x40000505), nullptr);
    EXPECT_EQ(CObjectManager::GetDynamicObjById(CHEST), chest) << "the chest itself stays";
}

// The "You see:" labels over the chest's items go with its window; a text of another window that
// closes stays, owned by nothing.
TEST_F(ChestWindow, ClosingTheWindowDeletesTheTextsAttachedToIt)
{
    CBarkGump* const label = CBarkGump::Create(arrows, "20 arrows", 946, 3, window, 0);
    ASSERT_NE(label, nullptr);
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    CBarkGump* const kept = CBarkGump::Create(nullptr, "kept", 946, 3, other, 0);
    ASSERT_NE(kept, nullptr);
    delete other;
    EXPECT_EQ(kept->pOwner, nullptr);
    window->HandleRButtonUp(5, 5);
    int texts = 0;
    for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
        texts += g->IsBarkGump() ? 1 : 0;
    EXPECT_EQ(texts, 1);
    EXPECT_EQ(CGumpManager::contains, kept);
}

TEST_F(ChestWindow, TheChestArtAlternatesItsLidPictures)
{
    ANIM_SPEED = 20;
    std::vector<int> frames;
    for (int tick = 0; tick < 200; ++tick) {
        const int before = window->animationFrame;
        window->HandleAnimate();
        if (window->animationFrame != before)
            frames.push_back(tick);
        EXPECT_GE(ANIM_SPEED, 5);
        EXPECT_LE(ANIM_SPEED, 24);
    }
    ASSERT_GE(frames.size(), 8u);
    EXPECT_EQ(frames[0], 19) << "the first change comes at the shared threshold of 20 ticks";
    for (std::size_t i = 1; i < frames.size(); ++i) {
        EXPECT_GE(frames[i] - frames[i - 1], 5);
        EXPECT_LE(frames[i] - frames[i - 1], 24);
    }
}

}  // namespace
