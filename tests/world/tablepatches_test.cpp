// The patch file's groups reach the tile data and the animation data.

#include <gtest/gtest.h>

#include <string>

#include "datafiles.h"
#include "worldfixture.h"

using namespace worldtest;

namespace {

class TablePatches : public WorldTest {
protected:
    TablePatches() : data(datatest::SharedSample().path(), {}) {}

    datatest::OpenDataFiles data;
};

TEST_F(TablePatches, ThePatchedSignTakesItsNameFromThePatchFile)
{
    EXPECT_EQ(std::string(GetItemTile(item::PATCHED_SIGN).name), std::string(datagen::world::PATCHED_SIGN_NAME));
    EXPECT_EQ(std::string(GetItemTile(item::HIDDEN_SIGN).name), "hidden sign");  // the rest of its group
}

TEST_F(TablePatches, TheBlinkingSignAnimatesThroughThePatchFile)
{
    const datagen::world::AnimRecord expected = datagen::world::BlinkingSignAnimation();
    ExpectAnimRecord(animCrap::animData[item::BLINKING_SIGN], expected);
    CDynamicObj* sign = NewDynamicObj(ItemSerial(1), item::BLINKING_SIGN, 0);
    sign->ToWorld(Coords(5, 5, 0));
    int changes = 0;
    int last = sign->increment;
    for (int tick = 0; tick < 3 * expected.interval; ++tick) {
        animCrap::Update();
        changes += sign->increment != last ? 1 : 0;
        last = sign->increment;
    }
    EXPECT_GE(changes, 2);
    sign->Release();
}

}  // namespace
