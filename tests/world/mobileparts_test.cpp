// The bands of large pictures, the fight list and the corpses expected while mobiles die.

#include <gtest/gtest.h>

#include "world/bigmobcomponent.h"
#include "world/corpse.h"
#include "world/worldfixture.h"

using namespace worldtest;

namespace {

class MobileParts : public WorldTest {};

TEST_F(MobileParts, BandsChainFromTheirOwnerAndGoWithIt)
{
    // The bands are given a top and a bottom but no left or right: they take 100 and 160 from this
    // rect, so it must be set before they are built.
    auto* mobile = EK_NEW CMobile(0x300, 300, 0);
    mobile->ToWorld(Coords(10, 10, 0));
    mobile->rect = RECT{100, 50, 160, 200};
    auto* first = EK_NEW CBigMobComponent(11, 11, 100, 144, mobile);
    auto* second = EK_NEW CBigMobComponent(12, 12, 144, 188, mobile);
    // A new band goes in at the head of the owner's chain, so the later one comes first and
    // nextMobComp leads back to the earlier one.
    EXPECT_EQ(mobile->bigMobComponents, second);
    EXPECT_EQ(second->nextMobComp, first);
    EXPECT_EQ(first->prevMobComp, second);
    EXPECT_EQ(first->rect.left, 100);
    EXPECT_EQ(first->rect.right, 160);
    EXPECT_EQ(first->rect.top, 100);
    EXPECT_EQ(first->rect.bottom, 144);
    // The screen row is the sum of the two cell coordinates, 11 + 11.
    EXPECT_EQ(first->screenRow, 22);
    EXPECT_TRUE(first->IsBigMobComponent());
    first->AddToDrawList();
    EXPECT_FALSE(first->IsPopped());

    first->Release();  // the last band
    EXPECT_EQ(mobile->bigMobComponents, second);
    EXPECT_EQ(second->nextMobComp, nullptr);
    // The pointer can be dropped because the mobile's chain holds the band and releases it.
    EK_NEW CBigMobComponent(13, 13, 188, 200, mobile);
    mobile->RemoveFromDrawList();  // leaving the draw list releases every band
    EXPECT_EQ(mobile->bigMobComponents, nullptr);
    EK_NEW CBigMobComponent(11, 11, 100, 144, mobile);
    mobile->Release();  // and so does dying
    EXPECT_TRUE(WorldListsConsistent());
}

using MobilePartsDeathTest = MobileParts;

// The alias keeps the fixture but ends the suite's name in DeathTest, and googletest runs such
// suites before the others.
TEST_F(MobilePartsDeathTest, ABandNeedsAnOwner)
{
    EXPECT_DEATH({ CBigMobComponent orphan(0, 0, 0, 44, nullptr); }, "myOwner == NULL");
}

TEST_F(MobileParts, FightsMarkTheirDefenders)
{
    auto* a = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    auto* b = EK_NEW CMobile(0x301, HUMAN_BODY, 0);
    CFight* fightA = CombatManager::AddFight(a);
    CombatManager::AddFight(b);
    EXPECT_EQ(a->inCombat, 1);
    EXPECT_EQ(CombatManager::GetFightByDefender(a), fightA);
    // Fights are appended: the first one added stays at the head and the newest is at
    // fightListEnd.
    EXPECT_EQ(CombatManager::fightList, fightA);
    EXPECT_EQ(CombatManager::fightListEnd->defender, b);
    a->Release();  // a mobile that goes ends its fight
    EXPECT_EQ(CombatManager::fightList->defender, b);
    // The removed fight was the head, so its successor must lose its prev link as well as become
    // fightList.
    EXPECT_EQ(CombatManager::fightList->prev, nullptr);
    CombatManager::RemoveAllFights();
    // Ending the fights clears the mark on the defender but leaves the mobile alive, so b still
    // needs its own release.
    EXPECT_EQ(b->inCombat, 0);
    EXPECT_EQ(CombatManager::fightList, nullptr);
    EXPECT_EQ(CombatManager::fightListEnd, nullptr);
    b->Release();
}

class ExpectedCorpses : public WorldTest {};

TEST_F(ExpectedCorpses, ADeathRegistersItsCorpseOnce)
{
    auto* dying = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    dying->direction = 5;
    dying->HandleDeathAnim(ItemSerial(9), 0);
    // Dying sets the top bit of the serial, 0x300 becoming 0x80000300, and the mobile is expected
    // under the new serial but not the old one.
    EXPECT_EQ(dying->serial, 0x80000300u);
    ASSERT_EQ(expectedCorpses.size(), 1u);
    EXPECT_EQ(expectedCorpses[0].corpseSerial, ItemSerial(9));
    EXPECT_EQ(expectedCorpses[0].mobileSerial, 0x80000300u);
    EXPECT_EQ(expectedCorpses[0].facing, 5);
    // Either serial is enough to find the entry; the other is passed as 0.
    EXPECT_TRUE(CorpseIsExpected(ItemSerial(9), 0));
    EXPECT_TRUE(CorpseIsExpected(0, 0x80000300u));
    EXPECT_FALSE(CorpseIsExpected(0, 0x300u));
    // The death animation of a human body.
    EXPECT_EQ(dying->animating, 1);
    EXPECT_EQ(dying->action, 150);
    EXPECT_EQ(dying->frameCount, 5);
    EXPECT_EQ(dying->GetCurFrame(), 0);

    auto* other = EK_NEW CMobile(0x301, HUMAN_BODY, 0);
    other->HandleDeathAnim(ItemSerial(9), 1);  // the same corpse serial is not expected twice
    other->HandleDeathAnim(0, 1);              // nor a corpse serial of 0
    EXPECT_EQ(expectedCorpses.size(), 1u);
    // The animation starts although no entry was added. The second argument chooses it: 0 gave
    // action 150 above, 1 gives 149.
    EXPECT_EQ(other->action, 149);
    dying->Release();
    other->Release();
}

TEST_F(ExpectedCorpses, TheEndOfTheDeathReleasesTheMobileAndTurnsTheCorpse)
{
    auto* dying = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    dying->ToWorld(Coords(10, 10, 0));
    dying->direction = 3;
    dying->HandleDeathAnim(ItemSerial(9), 0);
    auto* corpse = EK_NEW CCorpse(ItemSerial(9), CORPSE_OBJ);
    corpse->ToWorld(Coords(10, 10, 0));
    // The search goes from the dead mobile's serial through the expected entry to the corpse's
    // serial, 9, and so to the object.
    EXPECT_EQ(FindCorpseObj(0x80000300u), corpse);

    UnexpectCorpse(0, 0x80000300u, 0);

    EXPECT_TRUE(expectedCorpses.empty());
    // The hand-over has released the mobile, so dying is dangling here and the check has to go by
    // serial.
    EXPECT_EQ(CObjectManager::GetDynamicObjById(0x80000300u), nullptr);
    // The corpse takes the mobile's facing, and form 0 adds the 0x80 bit: 3 becomes 0x83.
    EXPECT_EQ(corpse->direction, 3 | 0x80);
    EXPECT_TRUE(WorldListsConsistent());
    corpse->Release();
}

TEST_F(ExpectedCorpses, AMobileThatGoesOtherwiseEndsItsHandOverWithoutDyingTwice)
{
    auto* dying = EK_NEW CMobile(0x300, HUMAN_BODY, 0);
    dying->direction = 2;
    dying->HandleDeathAnim(ItemSerial(9), 1);
    auto* corpse = EK_NEW CCorpse(ItemSerial(9), CORPSE_OBJ);
    // The release itself must finish the hand-over: the entry goes and the corpse is turned,
    // without a second release of the mobile.
    dying->Release();
    EXPECT_TRUE(expectedCorpses.empty());
    EXPECT_EQ(corpse->direction, 2);  // form 1: the first death picture
    corpse->Release();
    EXPECT_TRUE(WorldListsConsistent());
}

TEST_F(ExpectedCorpses, ThePlayerIsNeverReleasedByAHandOver)
{
    pPlayerObject->HandleDeathAnim(ItemSerial(9), 0);
    UnexpectCorpse(ItemSerial(9), 0, 0);
    EXPECT_NE(pPlayerObject, nullptr);
    EXPECT_TRUE(expectedCorpses.empty());
    // The death changed the player's serial, so its own is put back for the fixture.
    pPlayerObject->Identify(PLAYER_SERIAL, pPlayerObject->objectType, pPlayerObject->increment);
}

TEST(HueRule, ReportedHuesAreMadeValid)
{
    struct Case {
        std::uint16_t sent;
        std::uint16_t kept;
    };
    // The low 14 bits are the colour. From 3000 up it becomes 1 and the top two bits stay: 0x8BB8
    // is 0x8000 + 3000 and gives 0x8001. A colour of 0 keeps the 0x8000 bit but loses 0x4000, so
    // 0xC000 gives 0x8000.
    for (const Case& c : {Case{0x4000, 0}, Case{0x8000, 0x8000}, Case{0xC000, 0x8000}, Case{3000, 1},
                          Case{0x8BB8, 0x8001}, Case{0x7FFF, 0x4001}, Case{2999, 2999}, Case{0x4021, 0x4021},
                          Case{0, 0}})
        EXPECT_EQ(MakeHueValid(c.sent), c.kept) << std::hex << c.sent;
}

}  // namespace
