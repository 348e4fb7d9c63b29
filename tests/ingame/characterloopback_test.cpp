// The character's windows over a real connection to the sample world's server: a double click on
// the dressed player opens the doll; its status, skills and war buttons ask the server, whose
// answers open and fill the windows and switch war mode; a bar pulled off the monster follows the
// status and the hits of an attack, one pulled off the animal is renamed; the robe dragged off the
// doll is picked up and put on again.

#include <gtest/gtest.h>

#include <cstring>

#include "gui/buttongump.h"
#include "gui/inputcontrol.h"
#include "ingame/paperdollgump.h"
#include "ingame/skillgump.h"
#include "ingame/statusgump.h"
#include "loopbackworld.h"
#include "net/combatmode.h"
#include "world/skillgroups.h"

namespace {

using namespace loopbacktest;
using testserver::CharacterResponder;

// Walks the top-level windows and returns the first that `as` accepts, or null. With `shown`
// given, the window must also belong to that object, which tells the player's bar from a
// monster's.
template <typename Window>
Window* TopLevelOf(Window* (*as)(CGump*), const CDynamicObj* shown = nullptr)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (Window* found = as(window); found != nullptr && (shown == nullptr || found->pObj == shown))
            return found;
    return nullptr;
}

class CharacterLoopback : public LoopbackWorld {
protected:
    // These tests use the windows of a running game, so the in-game flag is raised by hand. The
    // destructor puts it back along with the pending war request and the skills, because these
    // globals would carry over into the next test.
    CharacterLoopback() { inGame = 1; }
    ~CharacterLoopback() override
    {
        inGame = 0;
        combatRequestPending = -1;
        std::fill(std::begin(mySkills), std::end(mySkills), std::uint16_t{0});
    }

    // Presses the button of a doll whose action is `action`.
    static void Press(CPaperdollGump* doll, CButtonGump::Action action)
    {
        // The button is found by its action and not by its place, so moving it on the doll does
        // not break the tests.
        for (CGump* child = doll->pChild; child != nullptr; child = child->pNext)
            if (child->IsButtonGump() && static_cast<CButtonGump*>(child)->action == action) {
                int sx = 0, sy = 0;
                // The click goes to the middle of the button in screen coordinates, through the
                // same mouse path as a player's click, instead of calling the action directly.
                child->GumpToScreenCoords(&sx, &sy);
                Click({sx + child->width / 2, sy + child->height / 2});
                return;
            }
        // This marks the test as failed without stopping it; the caller's next wait then fails as
        // well.
        ADD_FAILURE() << "no such button";
    }
    // A press on a mobile of the world and a move of 8 pixels: its bar comes off and follows.
    static CStatusGump* PullBar(std::uint32_t serial)
    {
        CDynamicObj* mobile = CObjectManager::GetDynamicObjById(serial);
        // A mobile that is missing, or that shows no point to press, gives null, which the tests
        // assert against.
        const auto on = mobile != nullptr ? PointOver(mobile) : std::nullopt;
        if (!on)
            return nullptr;
        MouseManager::OnMove(on->first, on->second);
        MouseManager::OnLButtonDown(on->first, on->second);
        // Press, move, tick, in this order: the first move of 8 pixels pulls the bar off, and the
        // second one shows that it follows the mouse before it is let go.
        MouseManager::OnMove(on->first + 8, on->second);
        Tick(10);
        MouseManager::OnMove(on->first + 40, on->second + 60);
        Tick(10);
        MouseManager::OnLButtonUp(on->first + 40, on->second + 60);
        return TopLevelOf(AsStatusWindow, mobile);
    }
};

TEST_F(CharacterLoopback, TheDollsButtonsAskTheServerAndItsAnswersOpenTheWindows)
{
    ASSERT_TRUE(connected);
    // The clothes arrive from the server after the login, so the test waits for them before it
    // looks for a point on the player.
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->equippedItem[22] != nullptr; })) << "the player is dressed";
    const auto onPlayer = PointOver(pPlayerObject);
    ASSERT_TRUE(onPlayer);
    Click(*onPlayer);
    // The short tick between the clicks lets the game run, yet keeps them close enough to count as
    // a double click.
    Tick(100);
    Click(*onPlayer);
    ASSERT_TRUE(PollUntil([] { return TopLevelOf(AsPaperdollWindow, pPlayerObject) != nullptr; }));
    CPaperdollGump* doll = TopLevelOf(AsPaperdollWindow, pPlayerObject);
    EXPECT_STREQ(doll->title, CharacterResponder::PLAYER_TITLE);
    // A doll opened by the server's answer stands against the right edge of the screen.
    EXPECT_EQ(doll->x, screenWidth - doll->width);

    Press(doll, &CGump::RequestMobileStat);
    // The wait is for the gold and not just for the window, so the checks after it see the full
    // status from the server.
    ASSERT_TRUE(PollUntil([] {
        CStatusGump* status = TopLevelOf(AsStatusWindow, pPlayerObject);
        return status != nullptr && status->status.gold == 1234;
    })) << "the status window follows the full status";
    CStatusGump* status = TopLevelOf(AsStatusWindow, pPlayerObject);
    EXPECT_STREQ(status->status.name, WorldResponder::PLAYER_NAME);
    EXPECT_EQ(status->minimized, 0);
    EXPECT_EQ(status->status.strength, 45);

    Press(doll, &CGump::OpenSkillsGump);
    ASSERT_TRUE(PollUntil([] { return CGumpManager::pSkillGump != nullptr; })) << "the skill list opens the window";
    EXPECT_EQ(mySkills[0], 505);
    EXPECT_EQ(mySkills[3], 1000);

    Press(doll, &CGump::ToggleCombatMode);
    // Pressing the button only records the request. War mode itself changes when the server's echo
    // arrives, and that also sets the pending value back to -1.
    EXPECT_EQ(combatRequestPending, 1);
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->warMode != 0; })) << "war mode comes with the echo";
    EXPECT_EQ(doll->warButton->gumpArt, CPaperdollGump::WAR_UP);
    EXPECT_EQ(combatRequestPending, -1);

    // The connection is ended before the server's record of packets is read, here and in the tests
    // below.
    ASSERT_TRUE(Disconnect());
    std::vector<std::pair<int, std::uint32_t>> queries;
    // Byte 5 is the kind of query and bytes 6 to 9 are the serial, highest byte first. The exact
    // list proves that the status (4) and the skills (5) were each asked for once, in the order of
    // the presses.
    for (const Bytes& query : Received(0x34))
        queries.push_back({query[5], std::uint32_t{query[6]} << 24 | query[7] << 16 | query[8] << 8 | query[9]});
    EXPECT_EQ(queries, (std::vector<std::pair<int, std::uint32_t>>{{4, PLAYER}, {5, PLAYER}}));
    ASSERT_EQ(Received(0x72).size(), 1u);
    EXPECT_EQ(Received(0x72)[0][1], 1);
}

TEST_F(CharacterLoopback, ABarPulledOffTheMonsterFollowsItsStatusAndTheHitsOfAnAttack)
{
    ASSERT_TRUE(connected);
    CStatusGump* bar = PullBar(WorldResponder::MONSTER);
    ASSERT_NE(bar, nullptr);
    EXPECT_EQ(bar->minimized, 1);
    // The bar comes off at once, but its name and hits come from the server, so the test waits for
    // the name before it reads the hits.
    ASSERT_TRUE(PollUntil([&] { return std::strcmp(bar->status.name, "a monster") == 0; }));
    EXPECT_EQ(bar->status.hitPoints, CharacterResponder::MONSTER_MAX_HITS);

    // War mode has to be confirmed before the double click, so that the click on the monster is an
    // attack.
    ToggleCombat(1);
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->warMode != 0; }));
    // The monster is innocent; the question before attacking it is not asked here.
    const bool asked = bNotorietyQuery;
    // With the question switched off, the double click attacks straight away instead of waiting
    // for an answer.
    bNotorietyQuery = false;
    CDynamicObj* monster = CObjectManager::GetDynamicObjById(WorldResponder::MONSTER);
    GraphicManager::pMapGump->HandleDoubleLeftClick(monster);
    ASSERT_TRUE(PollUntil([&] { return bar->status.hitPoints == 50 - CharacterResponder::HIT_DAMAGE; }));
    EXPECT_EQ(combatTarget, WorldResponder::MONSTER);
    bNotorietyQuery = asked;
    ASSERT_TRUE(Disconnect());
    EXPECT_FALSE(Received(0x05).empty());
}

TEST_F(CharacterLoopback, RenamingTheAnimalSendsTheNewName)
{
    ASSERT_TRUE(connected);
    CStatusGump* bar = PullBar(WorldResponder::ANIMAL);
    ASSERT_NE(bar, nullptr);
    // The name field appears only after the server's status has arrived, so its presence shows
    // that the answer allows a new name.
    ASSERT_TRUE(PollUntil([&] { return bar->nameField != nullptr; })) << "the animal may be renamed";
    EXPECT_STREQ(bar->nameField->text, "an animal");
    // The old name is cleared first; otherwise the typed letters would be added to "an animal".
    bar->nameField->SetText("");
    CGumpManager::EnableKybdCapture(bar->nameField);
    Type("Rex");
    CApp::HandleChar(ENTER);
    ASSERT_TRUE(Disconnect());
    const std::vector<Bytes> renames = Received(0x75);
    ASSERT_EQ(renames.size(), 1u);
    // The name follows the packet number and the four bytes of the serial, so it starts at byte 5
    // and is read up to its closing zero.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&renames[0][5])), "Rex");
}

TEST_F(CharacterLoopback, TheRobeDraggedOffTheDollIsPickedUpAndPutOnAgain)
{
    ASSERT_TRUE(connected);
    ASSERT_TRUE(PollUntil([] { return pPlayerObject->equippedItem[22] != nullptr; }));
    // This doll is opened directly at a known place instead of through the server, so the point on
    // the robe can be given as fixed offsets: 100 + 8 + 90 is x 198 and 20 + 19 + 120 is y 159.
    auto* doll = EK_NEW CPaperdollGump(100, 20, nullptr, pPlayerObject, "", 0);
    doll->PutInGump(nullptr);
    const int sx = doll->x + 8 + 90, sy = doll->y + 19 + 120;
    MouseManager::OnMove(sx, sy);
    MouseManager::OnLButtonDown(sx, sy);
    // Six pixels of movement with the button held start the drag. The robe leaves the worn slot at
    // once, without an answer from the server.
    MouseManager::OnMove(sx + 6, sy);
    Tick(10);
    ASSERT_NE(CObjectManager::pDragGump, nullptr) << "the robe is carried";
    EXPECT_EQ(pPlayerObject->equippedItem[22], nullptr);
    // One more move over the doll, now with the robe in hand, makes the doll mark the layer it
    // would go to.
    MouseManager::OnMove(sx + 7, sy);
    Tick(10);
    EXPECT_EQ(doll->pressedLayer, 22) << "the doll shows where the robe would go";
    MouseManager::OnLButtonUp(sx + 7, sy);
    ASSERT_TRUE(Disconnect());
    // Exactly one pick-up and one equip must have gone out.
    ASSERT_EQ(Received(0x07).size(), 1u);
    ASSERT_EQ(Received(0x13).size(), 1u);
    const Bytes equip = Received(0x13)[0];
    // Byte 4 is the lowest byte of the serial and byte 5 the layer, 22, the same slot the robe was
    // taken from.
    EXPECT_EQ(equip[4], CharacterResponder::ROBE & 0xFF);
    EXPECT_EQ(equip[5], 22);
}

}  // namespace
