#include <gtest/gtest.h>

#include <vector>

#include "app/app.h"
#include "client/layerhooks.h"
#include "foundation/memorymanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/sequence.h"
#include "gui/weathermanager.h"
#include "gui/weatherparticle.h"
#include "gui/windowhooks.h"
#include "net/netglobals.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "render/thelightthingie.h"
#include "support/testsupport.h"
#include "gui/mousemanager.h"
#include "platform/soundmanager.h"
#include "world/datafiles.h"
#include "world/mapmanager.h"
#include "world/mobileanims.h"
#include "world/movehooks.h"
#include "world/player.h"

namespace {

class LayerHooksTest : public testing::Test {
protected:
    LayerHooksTest() { InstallLayerHooks(); }
    ~LayerHooksTest() override
    {
        appHooks = APP_HOOKS{};
        platformHooks = PLATFORM_HOOKS{};
        windowHooks = WINDOW_HOOKS{};
        continueWaitingSequence = nullptr;
        moveHooks.pointerIndicatesWalking = nullptr;
        SoundManager::world = SoundWorld{};
    }
};

// A window that keeps what it is typed.
class TypingGump : public CGump {
public:
    TypingGump() : CGump(0, 0, nullptr, nullptr, 1, 10, 10) {}
    void HandleChar(int c) override { typed.push_back(c); }
    std::vector<int> typed;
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

// Leaving the world ends a recording and frees the sequence recorded so far.
TEST_F(LayerHooksTest, ResetAllResetsTheSequenceRecorder)
{
    fSequencing = 1;
    curSeq = EK_NEW CSequence();
    curSeq->AddAnimation(animListType{});
    CApp::ResetAll();
    EXPECT_EQ(fSequencing, 0);
    EXPECT_EQ(curSeq, nullptr);
}

// Leaving the world ends its weather: no drop is left, and the ticks bring none back.
TEST_F(LayerHooksTest, ResetAllStopsTheWeather)
{
    CGumpManager::startup();
    WeatherManager::startup();
    WeatherManager::HandleWeatherChange(WeatherManager::RAIN, 5, 10);
    ASSERT_EQ(WeatherManager::NumParticles(), 5);
    CApp::ResetAll();
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::NO_WEATHER);
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
    WeatherManager::UpdateWeather();
    // The system message "It begins to rain." stays; no drop does.
    for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
        EXPECT_STRNE(g->name, CWeatherParticle::NAME);
    WeatherManager::shutdown();
    CGumpManager::shutdown();
}

TEST_F(LayerHooksTest, TheMobilesWaitForTheirSequencesThroughTheEffects)
{
    EXPECT_EQ(continueWaitingSequence, &ContinueWaitingSequence);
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

TEST_F(LayerHooksTest, TypedCharactersGoToTheWindowWithTheFocusAndEscapeElseClosesWindows)
{
    CGumpManager::startup();
    auto* field = EK_NEW TypingGump();
    field->PutInGump(nullptr);
    auto* other = EK_NEW TypingGump();
    other->PutInGump(nullptr);
    CGumpManager::EnableKybdCapture(field);
    for (const int c : {int{'a'}, 9, 27, -100})
        CApp::HandleChar(c);
    EXPECT_EQ(field->typed, (std::vector<int>{'a', 9, 27, -100}));
    EXPECT_TRUE(other->typed.empty());
    EXPECT_EQ(CGumpManager::contains, other);  // Escape went to the window, closing nothing
    CGumpManager::ReleaseKybdCapture();
    CApp::HandleChar(27);
    EXPECT_EQ(CGumpManager::contains, nullptr);  // without a focus it closes what it can
    CGumpManager::shutdown();
}

TEST_F(LayerHooksTest, TheWindowsKnowWhetherTheGameHasStarted)
{
    ASSERT_NE(windowHooks.inGame, nullptr);
    ASSERT_NE(windowHooks.sendHelpRequest, nullptr);
    const int saved = inGame;
    inGame = 1;
    EXPECT_TRUE(windowHooks.inGame());
    inGame = 0;
    EXPECT_FALSE(windowHooks.inGame());
    inGame = saved;
    windowHooks.sendHelpRequest(0x40000001);  // without a connection nothing is sent
}

// The sounds of the program come from the data cache's sound index, placed by the player's
// distance: a sound 9 cells away is played at half the distance of the volume's range.
TEST_F(LayerHooksTest, SoundsPlayFromTheDataCacheAndFadeWithTheDistanceToThePlayer)
{
    const datatest::OpenDataFiles files(datatest::SharedSample().path(), {});
    const bool savedOn = hackSoundOn;
    hackSoundOn = true;
    SoundManager::startup();
    CPlayer player(1, 400, 0);
    pPlayerObject = &player;
    player.locX = 1000;
    player.locY = 1000;
    player.inVoid = 0;
    const int channel = SoundManager::PlayLocalizedSound(299, 1009, 1000, 1.0f, 0, 0, 1);
    ASSERT_GE(channel, 0);
    EXPECT_EQ(SoundManager::streams[channel].soundId, 299);
    EXPECT_GT(SoundManager::streams[channel].dataLength, StreamBuf::SAMPLES_START);
    EXPECT_EQ(SoundManager::streams[channel].volume, -1250);
    player.inVoid = 1;
    pPlayerObject = nullptr;
    SoundManager::shutdown();
    hackSoundOn = savedOn;
}

// Walking with the mouse runs once the pointer leaves the ellipse around the view's centre.
TEST_F(LayerHooksTest, ThePointerFarFromTheCentreMakesThePlayerRun)
{
    ASSERT_NE(moveHooks.pointerIndicatesWalking, nullptr);
    MouseManager::startup();
    MouseManager::OnMove(400, 250);
    EXPECT_TRUE(moveHooks.pointerIndicatesWalking());
    MouseManager::OnMove(620, 250);
    EXPECT_FALSE(moveHooks.pointerIndicatesWalking());
    MouseManager::shutdown();
}

}  // namespace
