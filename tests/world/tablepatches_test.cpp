/*
 * Applies patches to the live tile data and animation tables, some through the sample set's patch
 * file and some as group blocks built by hand and passed straight to the patch functions. A group
 * number selects a run of records, 32 for tile data and 8 for animations, and a block with a bad
 * number or too few bytes has to leave its table alone. The tables must be started before a patch
 * is loaded, because their start-up registers the functions in verDataReceivers through which
 * patches arrive.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "datagen/animdatawriter.h"
#include "datagen/bytewriter.h"
#include "datagen/sampleworld.h"
#include "datagen/tiledatawriter.h"
#include "foundation/memorymanager.h"
#include "world/animcrap.h"
#include "world/datafiles.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"
#include "world/player.h"
#include "world/tiledata.h"
#include "world/verdata.h"

namespace {

using namespace datatest;
namespace world = datagen::world;

// The sample world with the animation data loaded too; Reload applies the patch file to the
// tables as the start-up does, after they exist.
class TablePatches : public SampleWorldTest {
protected:
    // The base class is constructed first and destroyed last, so the animation data starts after
    // the sample world and stops before it goes.
    TablePatches() { animCrap::startup(); }
    ~TablePatches() override { animCrap::shutdown(); }

    static void Reload() { LoadVersionFile(); }
};

TEST_F(TablePatches, TheSampleSetsPatchesChangeTheTileAndAnimationTables)
{
    // Checked before the patches are loaded, so that the new values afterwards can only have come
    // from Reload.
    EXPECT_STRNE(GetItemTile(world::item::PATCHED_SIGN).name, world::PATCHED_SIGN_NAME.data());
    EXPECT_EQ(animCrap::animData[world::item::BLINKING_SIGN].frameCount, 0);
    Reload();
    EXPECT_STREQ(GetItemTile(world::item::PATCHED_SIGN).name, world::PATCHED_SIGN_NAME.data());
    const world::AnimRecord blinking = world::BlinkingSignAnimation();
    EXPECT_EQ(animCrap::animData[world::item::BLINKING_SIGN].frameCount, blinking.frameCount);
    EXPECT_EQ(animCrap::animData[world::item::BLINKING_SIGN].interval, blinking.interval);
}

// Builds one land group: a 4-byte header and 32 records of 4 + 2 + 20 = 26 bytes, 836 bytes in
// all. Each record adds its own position to the flags, so a test can tell which record landed
// where.
datagen::Bytes LandGroup(std::uint32_t flags)
{
    datagen::ByteWriter group;
    group.U32(0);
    for (int record = 0; record < 32; ++record) {
        group.U32(flags + static_cast<std::uint32_t>(record));
        group.U16(7);
        group.FixedText("patched land", 20);
    }
    return group.Take();
}

TEST_F(TablePatches, TileDataGroup511IsTheLastLandGroupAnd512TheFirstItemGroup)
{
    const ITEM_TILE_DATA itemBefore = GetItemTile(100);
    const datagen::Bytes land = LandGroup(0x500);
    // Group 511 starts at tile 511 * 32 = 16352 and ends at 16383. Its last record is number 31,
    // so its flags are 0x500 + 31 = 0x51F.
    ASSERT_TRUE(PatchTileDataGroup(511, land.data(), land.size()));
    EXPECT_EQ(GetLandTile(16352).flags, 0x500u);
    EXPECT_EQ(GetLandTile(16383).flags, 0x51Fu);
    EXPECT_STREQ(GetLandTile(16383).name, "patched land");
    EXPECT_EQ(GetItemTile(100).flags, itemBefore.flags) << "a land group leaves the items";

    // Item group 0 of the file, with the patched name of the sample's sign group, put at group 0.
    const datagen::Bytes items = datagen::ItemTileGroupBytes(world::item::PATCHED_SIGN / 32, true);
    // Number 512 is item group 0, although the block was made from the sign's own group. The
    // sign's record therefore shows up at its position within the group, PATCHED_SIGN % 32.
    ASSERT_TRUE(PatchTileDataGroup(512, items.data(), items.size()));
    EXPECT_STREQ(GetItemTile(world::item::PATCHED_SIGN % 32).name, world::PATCHED_SIGN_NAME.data());
}

TEST_F(TablePatches, AGroupOutsideItsTableOrTooShortChangesNothing)
{
    const datagen::Bytes land = LandGroup(0x700);
    const datagen::Bytes items = datagen::ItemTileGroupBytes(0);
    // Valid tile data numbers run from 0 to 1023, land groups first and item groups from 512, so
    // -1 and 1024 are the nearest numbers outside.
    EXPECT_FALSE(PatchTileDataGroup(-1, land.data(), land.size()));
    EXPECT_FALSE(PatchTileDataGroup(1024, items.data(), items.size()));
    EXPECT_FALSE(PatchTileDataGroup(0, land.data(), land.size() - 1));
    EXPECT_FALSE(PatchTileDataGroup(512, land.data(), land.size())) << "a land group is too short for items";
    EXPECT_NE(GetLandTile(0).flags, 0x700u);
    const datagen::Bytes anims = datagen::AnimDataGroupBytes(0);
    // The animation table has groups 0 to 2047, so 2048 is the first one past its end.
    EXPECT_FALSE(animCrap::PatchGroup(2048, anims.data(), anims.size()));
    EXPECT_FALSE(animCrap::PatchGroup(0, anims.data(), anims.size() - 1));
}

TEST_F(TablePatches, AnAnimationFrameCountAbove64IsStoredAs64)
{
    // One animation group: a 4-byte header, then 8 records of 64 frame bytes and 4 more bytes, 4 +
    // 8 * 68 = 548 bytes.
    datagen::ByteWriter group;
    group.U32(0);
    for (int record = 0; record < 8; ++record) {
        for (int frame = 0; frame < 64; ++frame)
            group.I8(frame);
        group.U8(0);
        // Only record 0 asks for more than the 64 frames a record has room for. The others keep a
        // count of 3, which shows that the limit is applied record by record.
        group.U8(record == 0 ? 80 : 3);
        group.U8(5);
        group.U8(0);
    }
    // Group 2047 covers entries 16376 to 16383, so this also writes the last entry of the table.
    ASSERT_TRUE(animCrap::PatchGroup(2047, group.Data().data(), group.Size()));
    EXPECT_EQ(animCrap::animData[2047 * 8].frameCount, 64);
    EXPECT_EQ(animCrap::animData[2047 * 8 + 7].frameCount, 3);
    EXPECT_EQ(animCrap::animData[2047 * 8 + 7].interval, 5);
}

TEST_F(TablePatches, StoppedTablesTakeNoPatches)
{
    // Shutting down has to clear the receivers, or a later patch load would write to tables that
    // are gone. Both parts are started again afterwards, which checks the registration and leaves
    // the fixture's destructor running tables to stop.
    animCrap::shutdown();
    CObjectManager::shutdown();
    EXPECT_EQ(verDataReceivers.tileData, nullptr);
    EXPECT_EQ(verDataReceivers.animData, nullptr);
    CObjectManager::startup();
    animCrap::startup();
    EXPECT_EQ(verDataReceivers.tileData, &PatchTileDataGroup);
    EXPECT_EQ(verDataReceivers.animData, &animCrap::PatchGroup);
}

TEST_F(TablePatches, TheBlinkingSignCyclesInTheWorldOnceItsPatchArrives)
{
    Reload();
    // Without a player every object counts as popped, and popped objects do not animate.
    pPlayerObject = EK_NEW CPlayer(0x100, 400, 0);
    CDynamicObj* sign = NewDynamicObj(0x40000001, world::item::BLINKING_SIGN, 0);
    sign->ToWorld(Coords(5, 5, 0));
    const world::AnimRecord blinking = world::BlinkingSignAnimation();
    int changes = 0;
    // Runs for three intervals and counts the ticks at which the increment differs from the tick
    // before. Asking for at least two changes proves that the sign cycles without fixing the exact
    // tick of each step.
    for (int tick = 0, last = sign->increment; tick < 3 * blinking.interval; ++tick) {
        animCrap::Update();
        changes += sign->increment != last ? 1 : 0;
        last = sign->increment;
    }
    EXPECT_GE(changes, 2);
    sign->Release();
    delete pPlayerObject;
}

}  // namespace
