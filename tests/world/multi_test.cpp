// Multis built from their records: the host's graphic, the shown pieces and the radius.

#include <gtest/gtest.h>

#include <vector>

#include "world/multi.h"
#include "world/obj.h"
#include "world/mzuderinager.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

constexpr int STATIC_POOL_BLOCK = 512;

std::vector<std::uint8_t> Records(const std::vector<datagen::world::MultiPiece>& pieces)
{
    std::vector<std::uint8_t> bytes;
    const auto put16 = [&bytes](int value) {
        bytes.push_back(static_cast<std::uint8_t>(value));
        bytes.push_back(static_cast<std::uint8_t>(value >> 8));
    };
    for (const datagen::world::MultiPiece& piece : pieces) {
        put16(piece.graphic);
        put16(piece.x);
        put16(piece.y);
        put16(piece.z);
        put16(static_cast<int>(piece.flags & 0xFFFF));
        put16(static_cast<int>(piece.flags >> 16));
    }
    return bytes;
}

class Multis : public WorldTest {
protected:
    Multis() : host(NewDynamicObj(ItemSerial(1), 1, 0)) {}
    ~Multis() override { host->Release(); }

    void Build(const std::vector<datagen::world::MultiPiece>& pieces, std::size_t extraBytes = 0)
    {
        std::vector<std::uint8_t> bytes = Records(pieces);
        bytes.resize(bytes.size() + extraBytes, 0xAB);
        MzudeRinager::BuildMulti(7, host, bytes.data(), bytes.size());
    }

    int Components() const
    {
        int count = 0;
        for (const MULTI_COMPONENT* c = host->pMulti->firstComponent; c != nullptr; c = c->next)
            ++count;
        return count;
    }

    CDynamicObj* host;
};

TEST_F(Multis, TheFirstRecordNamesTheHostAndHiddenPiecesGiveNoComponent)
{
    Build({{item::HOUSE_SIGN, 5, 5, 0, 1}, {item::FLOOR, 1, 0, 0, 0}, {item::WALL_POST, 3, -7, 0, 1},
           {item::DECK, 0, 1, 0, 2}},
          11);
    ASSERT_NE(host->pMulti, nullptr);
    EXPECT_EQ(host->objectType, item::HOUSE_SIGN);
    EXPECT_EQ(Components(), 1);
    const MULTI_COMPONENT* post = host->pMulti->firstComponent;
    EXPECT_EQ(post->object->objectType, item::WALL_POST);
    EXPECT_EQ(post->x, 3);
    EXPECT_EQ(post->y, -7);
    EXPECT_TRUE(post->object->IsMultiComp());
    EXPECT_EQ(host->pMulti->radius, 7);
    EXPECT_EQ(host->pMulti->multiNumber, 7);
    EXPECT_EQ(host->pMulti->placed, 0);
    EXPECT_EQ(CObjectManager::masterMultiCompList, post->object);
}

TEST_F(Multis, RebuildingReplacesEveryComponent)
{
    Build({{item::HOUSE_SIGN, 0, 0, 0, 0}, {item::WALL_POST, 1, 0, 0, 1}, {item::WALL_POST, 2, 0, 0, 1}});
    Build({{item::DECK, 0, 0, 0, 0}, {item::MAST, 0, -1, 0, 1}});
    EXPECT_EQ(host->objectType, item::DECK);
    EXPECT_EQ(Components(), 1);
    int listed = 0;
    for (const CObj* c = CObjectManager::masterMultiCompList; c != nullptr; c = c->pNextMultiComp)
        ++listed;
    EXPECT_EQ(listed, 1);
}

// A piece is taken from the static pool that its release gives it back to: a house rebuilt again
// and again leaves the pool's free objects those of its blocks, so that taking all of them and one
// more builds a new block.
TEST_F(Multis, RebuiltPiecesComeFromTheStaticPoolAndGoBackToIt)
{
    for (int build = 0; build < 1000; ++build)
        Build({{item::HOUSE_SIGN, 0, 0, 0, 0}, {item::WALL_POST, 1, 0, 0, 1}, {item::WALL_POST, 2, 0, 0, 1}});
    const CObj* post = host->pMulti->firstComponent->object;
    EXPECT_TRUE(post->IsMultiComp());
    EXPECT_EQ(post->amount, 0);
    EXPECT_EQ(post->hue, 0);
    const int capacity = maxStatics;
    const int free = capacity - numStatics;
    std::vector<CObj*> taken;
    while (maxStatics == capacity)
        taken.push_back(NewStaticObj(item::WALL_POST));
    EXPECT_EQ(static_cast<int>(taken.size()), free + 1);
    for (CObj* object : taken)
        object->Release();
    EXPECT_EQ(maxStatics - numStatics, free + STATIC_POOL_BLOCK);
}

TEST_F(Multis, ComponentsOutliveTheirMultiWhenDeletionIsDisabled)
{
    Build({{item::HOUSE_SIGN, 0, 0, 0, 0}, {item::WALL_POST, 1, 0, 0, 1}});
    host->pMulti->Move(Coords(10, 10, 0));
    CObj* post = host->pMulti->firstComponent->object;
    EXPECT_EQ(post->locX, 11);
    host->pMulti->DisableComponentDelete(1);
    delete host->pMulti;
    host->pMulti = nullptr;
    EXPECT_EQ(CObjectManager::masterMultiCompList, post);
    EXPECT_EQ(post->inVoid, 0);
    post->Release();
    EXPECT_EQ(CObjectManager::masterMultiCompList, nullptr);
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(Multis, AMultiWithoutDataIsNotMade)
{
    EXPECT_EQ(MzudeRinager::MakeIntoMulti(49151, host), 0);
    EXPECT_EQ(host->pMulti, nullptr);
}

// A multi item cut short anywhere: the part of a record at the end is never read, so an item of
// fewer than 12 bytes makes no change to the host and one of fewer than 24 no component. Each item
// is a heap block that ends where the item ends, so that a read past it is caught.
TEST_F(Multis, AShortRecordAtTheEndIsIgnored)
{
    const std::vector<std::uint8_t> whole =
        Records({{item::HOUSE_SIGN, 0, 0, 0, 0}, {item::WALL_POST, 1, 2, 0, 1}});
    for (std::size_t length = 1; length <= whole.size(); ++length) {
        SCOPED_TRACE(length);
        host->objectType = 1;
        const std::vector<std::uint8_t> item(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(length));
        MzudeRinager::BuildMulti(7, host, item.data(), item.size());
        EXPECT_EQ(host->objectType, length >= 12 ? item::HOUSE_SIGN : 1);
        EXPECT_EQ(Components(), length >= 24 ? 1 : 0);
        EXPECT_TRUE(WorldListsConsistent());
    }
}

}  // namespace
