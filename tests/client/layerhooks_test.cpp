#include <gtest/gtest.h>

#include "app/app.h"
#include "client/layerhooks.h"
#include "foundation/memorymanager.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/thelightthingie.h"
#include "support/testsupport.h"
#include "world/player.h"

namespace {

class LayerHooksTest : public testing::Test {
protected:
    LayerHooksTest() { InstallLayerHooks(); }
    ~LayerHooksTest() override
    {
        appHooks = APP_HOOKS{};
        platformHooks = PLATFORM_HOOKS{};
    }
};

TEST_F(LayerHooksTest, ResetAllClearsTheLightsAndTheRing)
{
    CPlayer player(1, 400, 0);
    pPlayerObject = &player;
    darkness = 12;
    ambientLightLevel = 3;
    player.personalLightLevel = 3;
    drawOffset = 6410;
    drawOffsetX = 10;
    drawOffsetY = 10;
    CApp::ResetAll();
    EXPECT_EQ(darkness, 0);
    EXPECT_EQ(ambientLightLevel, 0);
    EXPECT_EQ(player.personalLightLevel, 0);
    EXPECT_EQ(drawOffset, 0);
    EXPECT_EQ(drawOffsetX, 0);
    EXPECT_EQ(drawOffsetY, 0);
    pPlayerObject = nullptr;
}

TEST_F(LayerHooksTest, LoadPlayerFileMakesOneValidPlayerWithTheUserSerial)
{
    CApp::UserID = 0;
    const ektest::LogWatch watch;
    CApp::LoadPlayerFile();
    ASSERT_NE(pPlayerObject, nullptr);
    EXPECT_EQ(pPlayerObject->serial, 0u);
    EXPECT_EQ(pPlayerObject->validWord, MemoryManager::VALID_OBJECT_BIT_PATTERN);
    EXPECT_FALSE(watch.contains("LoadPlayerFile"));
    delete pPlayerObject;
    pPlayerObject = nullptr;
}

}  // namespace
