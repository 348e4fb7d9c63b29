// The ignore list's player pick in the scripted sample world: a double click on the "(new)" row
// asks for a player, a click on the sample world's person picks it, the scripted server is asked
// for its name (0x98) and the row shows the name the server gives, with a new "(new)" row below.

#include <gtest/gtest.h>

#include "app/app.h"
#include "gui/inputcontrol.h"
#include "loopbackworld.h"
#include "options/editlistgump.h"
#include "options/filterlists.h"

namespace {

using namespace loopbacktest;

class IgnoreListPick : public LoopbackWorld {};

TEST_F(IgnoreListPick, APickedPlayerGetsItsNameFromTheServer)
{
    ASSERT_TRUE(connected);
    auto* owner = EK_NEW guitest::RecordingGump(380, 40, 200, 140);
    owner->PutInGump(nullptr);
    auto* list = EK_NEW CEditListGump(10, 10, 0, 0, 2433, CApp::MAX_IGNORES);
    list->PutInGump(owner);
    CApp::numIgnores = 0;
    FillIgnoreList(list);
    ASSERT_TRUE(list->IsSpare(list->tail));
    int x = 20, y = 8;
    list->tail->field->GumpToScreenCoords(&x, &y);
    Click({x, y});
    Tick(50);
    Click({x, y});
    ASSERT_EQ(targCtrl, list->head->field) << "the double click asks for a player";
    CDynamicObj* person = CObjectManager::GetDynamicObjById(WorldResponder::HUMAN);
    ASSERT_NE(person, nullptr);
    const auto onPerson = PointOver(person);
    ASSERT_TRUE(onPerson);
    Tick(1000);
    Click(*onPerson);
    Tick(1000);
    ASSERT_TRUE(PollUntil([&] { return std::string(list->head->field->text) == "Tamsin"; }))
        << "the row shows " << list->head->field->text;
    const std::vector<Bytes> asked = Received(0x98);
    ASSERT_EQ(asked.size(), 1u);
    ASSERT_EQ(asked[0].size(), 7u);
    EXPECT_EQ(static_cast<std::uint32_t>(asked[0][3] << 24 | asked[0][4] << 16 | asked[0][5] << 8 | asked[0][6]),
              WorldResponder::HUMAN);
    EXPECT_EQ(static_cast<std::uint32_t>(list->head->field->value), WorldResponder::HUMAN);
    EXPECT_TRUE(list->IsSpare(list->tail));
    EXPECT_EQ(list->rowCount, 2);
    ApplyIgnoreList(list);
    ASSERT_EQ(CApp::numIgnores, 1);
    EXPECT_STREQ(CApp::IgnoreList[0], "Tamsin");
    EXPECT_EQ(CApp::IgnoreIdList[0], WorldResponder::HUMAN);
    CApp::numIgnores = 0;
}

}  // namespace
