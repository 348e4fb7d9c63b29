// Character creation on the login road through the real windows against the scripted server over
// loopback: New on the character list, the four steps and the help pages, the create request the
// server reads byte for byte, and the new character in the world with every screen of creation
// gone; and a creation the server refuses, after which New starts afresh.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "courseresponder.h"
#include "creationtest.h"
#include "foundation/languagemanager.h"
#include "frontendroad.h"

namespace {

using namespace roadtest;
using namespace creationtest;

constexpr int LIST_NEW_X = 187 + 20, LIST_NEW_Y = 134 + 8;
constexpr int HELP_FINISH_X = 585, HELP_FINISH_Y = 458;
constexpr std::size_t CREATE_BYTES = 100;

class CreationRoad : public FrontEndRoad {
protected:
    void SetUp() override
    {
        FrontEndRoad::SetUp();
        LanguageManager::startup();
    }
    void TearDown() override
    {
        FrontEndRoad::TearDown();
        LanguageManager::shutdown();
    }

    // New, then the four steps as a player takes them: a name and password, the Blacksmith, its
    // skills, the first looks, the first city; Finish, and Finish on the first help page.
    void CreateABlacksmith()
    {
        ClickAt(LIST_NEW_X, LIST_NEW_Y);
        ASSERT_NE(Stats(), nullptr);
        TypeInto(Stats()->nameField, "Ashby");
        Key(KEY_TAB);
        Type("secret");
        ClickButton(Stats(), 1212);
        Choose("Blacksmith");
        ClickButton(Stats(), 1215);
        ASSERT_EQ(Skills()->active, 1);
        ClickButton(Skills(), 1232);
        ASSERT_NE(Looks(), nullptr);
        ClickButton(Looks(), 1268);
        ASSERT_NE(City(), nullptr);
        EXPECT_STREQ(City()->serverField->text, "Veylmarch");
        EXPECT_STREQ(City()->cityField->text, "Veylmarch: The Crossroads");
        for (const CCreationGump* screen : {static_cast<CCreationGump*>(Stats()), static_cast<CCreationGump*>(Skills()),
                                            static_cast<CCreationGump*>(Looks()), static_cast<CCreationGump*>(City())})
            for (const CGump* picture : screen->sidePictures)
                if (picture != nullptr)
                    sidePictures.push_back(picture);
        ClickButton(City(), 1304);
        ASSERT_NE(CTutorialGump::shown, nullptr);
        ClickAt(HELP_FINISH_X, HELP_FINISH_Y);
        EXPECT_EQ(LoginStatusText(), "Creating character... ");
    }

    // The request of a male Blacksmith named Ashby with the first looks, in slot 2.
    static Bytes ExpectedRequest()
    {
        Bytes bytes = {0x00, 0xED, 0xED, 0xED, 0xED, 0xFF, 0xFF, 0xFF, 0xFF, 0x00};
        const auto text = [&bytes](const std::string& value) {
            bytes.insert(bytes.end(), value.begin(), value.end());
            bytes.insert(bytes.end(), 30 - value.size(), 0);
        };
        const auto u16 = [&bytes](unsigned value) {
            bytes.push_back(static_cast<std::uint8_t>(value >> 8));
            bytes.push_back(static_cast<std::uint8_t>(value));
        };
        text("Ashby");
        text("secret");
        bytes.insert(bytes.end(), {0, 32, 16, 17, 4, 33, 5, 33, 7, 34});
        for (const unsigned field : {1002u, 0x203Bu, 1102u, 0u, 1102u})
            u16(field);
        bytes.insert(bytes.end(), {1, 0, 0, 0, 0, 2});
        const std::uint32_t local = CClientSock().LocalAddress();
        for (int shift = 24; shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(local >> shift));
        return bytes;
    }

    // No screen of creation, no help page and no side picture is left, nor a pointer to one.
    void ExpectCreationGone() const
    {
        for (const CGump* screen : {CGumpManager::pCharStatGump, CGumpManager::pInitSkillGump,
                                    CGumpManager::pCharCreationGump, CGumpManager::pCityChoiceGump})
            EXPECT_EQ(screen, nullptr);
        EXPECT_EQ(CTutorialGump::shown, nullptr);
        EXPECT_FALSE(sidePictures.empty());
        const std::vector<CGump*> windows = TopLevel();
        for (const CGump* picture : sidePictures)
            EXPECT_EQ(std::find(windows.begin(), windows.end(), picture), windows.end());
        for (const CGump* window : windows)
            for (const char* screen : {CCharStatGump::NAME, CInitSkillGump::NAME, CCharCreationGump::NAME,
                                       CCityChoiceGump::NAME, CTutorialGump::NAME})
                EXPECT_STRNE(window->name, screen);
    }

    static std::vector<Bytes> CreateRequests(const ServerRun& run)
    {
        std::vector<Bytes> requests;
        for (const auto& packet : run.Server().Packets())
            if (packet.bytes[0] == 0x00)
                requests.push_back(packet.bytes);
        return requests;
    }

    std::vector<const CGump*> sidePictures;
};

TEST_F(CreationRoad, NewLeadsThroughTheStepsToTheNewCharacterInTheWorld)
{
    ServerRun run(nettest::ScenarioFile("sample.txt"), 15000);
    UseLoginServer(run.Port());
    LogIn("sample");
    ReachTheCharacterList();
    CreateABlacksmith();
    ASSERT_TRUE(PlayUntil([] { return inGame != 0; })) << LoginStatusText();
    // The game begins before the world's server has dressed the player, a packet at a time: the
    // dress is looked at once the last object of the world entry, the map item, has come.
    ASSERT_TRUE(PlayUntil([] { return CObjectManager::GetDynamicObjById(testserver::CourseResponder::MAP) != nullptr; }));
    ExpectInTheWorldWithTheFrontEndGone();
    ExpectCreationGone();
    EXPECT_EQ(pPlayerObject->objectType, 0x190);
    const CDynamicObj* hair = pPlayerObject->equippedItem[11];
    ASSERT_NE(hair, nullptr);
    EXPECT_EQ(hair->objectType, 0x203B);
    EXPECT_EQ(hair->hue, 1102);
    EXPECT_EQ(pPlayerObject->equippedItem[16], nullptr);
    EXPECT_EQ(CApp::currentChar, 2);
    EndTheRun(run);
    const std::vector<Bytes> requests = CreateRequests(run);
    ASSERT_EQ(requests.size(), 1u);
    ASSERT_EQ(requests[0].size(), CREATE_BYTES);
    EXPECT_EQ(requests[0], ExpectedRequest());
}

TEST_F(CreationRoad, AfterARefusalNewStartsAfreshAndTheNextCreationEntersTheWorld)
{
    ServerRun run(nettest::ScenarioFile("create-refused.txt"), 15000);
    UseLoginServer(run.Port());
    LogIn("sample");
    ReachTheCharacterList();
    CreateABlacksmith();
    ASSERT_TRUE(PlayUntil([] { return LoginStatusText() == "This character already exists.\nPlaying..."; }))
        << LoginStatusText();
    // The message's OK brings the list back; what creation left is still there behind it.
    auto* message = static_cast<CWaitingGump*>(CGumpManager::pLoginStatusGump);
    EXPECT_EQ(message->pOwner, List());
    const RECT ok = message->Button()->ScreenRect();
    ClickAt((ok.left + ok.right) / 2, (ok.top + ok.bottom) / 2);
    ASSERT_EQ(List()->active, 1);
    ASSERT_NE(CGumpManager::pCityChoiceGump, nullptr);
    ClickAt(LIST_NEW_X, LIST_NEW_Y);
    ASSERT_NE(Stats(), nullptr);
    EXPECT_EQ(Stats()->active, 1);
    EXPECT_EQ(Looks(), nullptr);
    EXPECT_EQ(City(), nullptr);
    const std::vector<CGump*> windows = TopLevel();
    EXPECT_EQ(std::count_if(windows.begin(), windows.end(),
                            [](const CGump* w) { return std::string(w->name) == CCharStatGump::NAME; }),
              1);
    sidePictures.clear();
    CreateABlacksmith();
    ASSERT_TRUE(PlayUntil([] { return inGame != 0; })) << LoginStatusText();
    ExpectInTheWorldWithTheFrontEndGone();
    ExpectCreationGone();
    EndTheRun(run);
    const std::vector<Bytes> requests = CreateRequests(run);
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[1], ExpectedRequest());
}

}  // namespace
