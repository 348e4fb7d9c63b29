// Which worn items cover others, as the paperdoll and the world drawing both show them, and the
// order in which a doll lays the layers on.

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>

#include "world/mobile.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

constexpr std::uint16_t ROBE = 8270;
constexpr std::uint16_t CLOAK = 5397;

class Wearables : public WorldTest {
protected:
    void Wear(int layer, std::uint16_t graphic)
    {
        // The layer is added into the serial, so items on different layers never share one: layer
        // 22 gives 0x40000916.
        CDynamicObj* item = NewDynamicObj(0x40000900 + static_cast<std::uint32_t>(layer), graphic, 0);
        ASSERT_TRUE(item->ToEquipped(wearer, layer));
    }
    // This initializer runs after the WorldTest constructor, so the object manager is already
    // started.
    CMobile* wearer = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
};

struct HiddenCase {
    int coveringLayer;  // 0: nothing worn over
    std::uint16_t graphic;
    int layer;
    bool hidden;
};

TEST_F(Wearables, ItemsOnTheHeadAndRobeLayersCoverTheirLayers)
{
    // The asked layer stays empty unless it is the covering one; the covering item alone decides.
    // On layer 22 its graphic matters too: CLOAK leaves layer 11 shown, ROBE hides it.
    const HiddenCase cases[] = {
        {0, 0, 3, false},     {0, 0, 13, false},    {0, 0, 11, false},    {24, CLOAK, 3, true},
        {24, CLOAK, 4, true}, {24, CLOAK, 13, false}, {22, CLOAK, 13, true}, {22, CLOAK, 19, true},
        {22, CLOAK, 11, false}, {22, ROBE, 11, true},  {22, ROBE, 3, false},  {22, ROBE, 20, false},
    };
    for (const HiddenCase& c : cases) {
        // Takes off the previous case's item, so at most one covering item affects the answer.
        for (CDynamicObj*& worn : wearer->equippedItem)
            if (worn != nullptr)
                worn->Release();
        if (c.coveringLayer != 0)
            Wear(c.coveringLayer, c.graphic);
        EXPECT_EQ(IsWearableHidden(c.layer, wearer->equippedItem), c.hidden)
            << "layer " << c.layer << " under layer " << c.coveringLayer << " of graphic " << c.graphic;
    }
}

TEST(WornLayerOrder, EveryShownLayerOnceTheBackpackAndMountLast)
{
    // Comparing a sorted copy with 1, 2, 3 and so on catches duplicates and gaps alike, while
    // eqSorted keeps its order for the last two checks.
    int sorted[NUM_SORTED_LAYERS];
    std::copy(std::begin(eqSorted), std::end(eqSorted), sorted);
    std::sort(std::begin(sorted), std::end(sorted));
    for (int i = 0; i < NUM_SORTED_LAYERS; ++i)
        EXPECT_EQ(sorted[i], i + 1);
    EXPECT_EQ(eqSorted[NUM_SORTED_LAYERS - 2], CMobile::LAYER_BACKPACK);
    EXPECT_EQ(eqSorted[NUM_SORTED_LAYERS - 1], CMobile::LAYER_MOUNT);
}

}  // namespace
