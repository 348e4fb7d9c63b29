// The death menu over a real connection: the server kills the player, the world view fades, the
// menu opens as the modal window, Escape and a right click leave it, no other window takes a
// click; Resurrect With Penalties keeps it up until the server's answer deletes it, Play As Ghost
// answers and closes it; with AssumePlayAsGhost no menu opens and the choice goes at once.

#include <gtest/gtest.h>

#include "ingame/deathmenugump.h"
#include "loopbackworld.h"
#include "render/deathfade.h"
#include "render/dirtyrects.h"

namespace {

using namespace loopbacktest;

constexpr int ESCAPE = 27;

class DeathMenu : public LoopbackWorld {
protected:
    DeathMenu() : LoopbackWorld("death") {}
    ~DeathMenu() override
    {
        assumePlayAsGhost = false;
        fadingScreen = 0;
    }

    // The death packet arrived and the fade ran to its end.
    bool Die()
    {
        if (!PollUntil([] { return fadingScreen != 0; }))
            return false;
        while (fadingScreen != 0)
            DeathFadeStep();
        return true;
    }
    static CDeathMenuGump* Menu()
    {
        CGump* modal = CGumpManager::modalGump;
        return modal != nullptr && modal->IsDeathMenuGump() ? static_cast<CDeathMenuGump*>(modal) : nullptr;
    }
    static std::pair<int, int> OnButton(int y)
    {
        return {Menu()->x + 25, Menu()->y + y + 5};
    }
    std::vector<std::uint8_t> Choices() const
    {
        std::vector<std::uint8_t> choices;
        for (const Bytes& packet : Received(0x2C))
            choices.push_back(packet[1]);
        return choices;
    }
};

TEST_F(DeathMenu, ResurrectKeepsTheMenuUntilTheServerAnswers)
{
    ASSERT_TRUE(connected);
    ASSERT_TRUE(Die());
    CDeathMenuGump* menu = Menu();
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(CGumpManager::contains, menu);
    EXPECT_EQ(menu->x, 320 - 140);
    EXPECT_EQ(menu->y, 240 - 50);

    CApp::HandleChar(ESCAPE);
    MouseManager::OnRButtonDown(menu->x + 200, menu->y + 50);
    MouseManager::OnRButtonUp(menu->x + 200, menu->y + 50);
    EXPECT_EQ(Menu(), menu) << "Escape and a right click leave the menu";
    EXPECT_EQ(CGumpManager::GetGumpAt(5, 5, nullptr, 1), nullptr) << "nothing outside the modal menu is hit";

    Click(OnButton(60));
    EXPECT_EQ(Menu(), menu) << "the menu waits for the server";
    ASSERT_TRUE(PollUntil([] { return Menu() == nullptr; })) << "the server's answer did not close the menu";
    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    EXPECT_EQ(Choices(), (std::vector<std::uint8_t>{1}));
}

TEST_F(DeathMenu, PlayAsGhostAnswersAndCloses)
{
    ASSERT_TRUE(connected);
    ASSERT_TRUE(Die());
    ASSERT_NE(Menu(), nullptr);
    Click(OnButton(20));
    EXPECT_EQ(Menu(), nullptr);
    EXPECT_EQ(CGumpManager::modalGump, nullptr);
    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    EXPECT_EQ(Choices(), (std::vector<std::uint8_t>{2}));
}

TEST_F(DeathMenu, AssumingPlayAsGhostOpensNoMenu)
{
    ASSERT_TRUE(connected);
    assumePlayAsGhost = true;
    ASSERT_TRUE(Die());
    EXPECT_EQ(Menu(), nullptr);
    ASSERT_TRUE(Disconnect()) << run.Server().Failure();
    EXPECT_EQ(Choices(), (std::vector<std::uint8_t>{2}));
}

}  // namespace
