// The chat and the course window in the scripted server's sample world over a real connection:
// the chat name typed into the dialog the world entry asked with, the chat window the server then
// opens, a line said in it as the server receives it and its echo; the map item used through the
// world view, its course with the server's pins, edit mode asked for and a pin added, each map
// command as the server receives it.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatresponder.h"
#include "courseresponder.h"
#include "foundation/languagemanager.h"
#include "frontend/coursegump.h"
#include "gui/buttongump.h"
#include "gui/chattextbox.h"
#include "loopbackworld.h"
#include "options/chatdialog.h"
#include "options/chatgump.h"
#include "world/mapobj.h"

namespace {

using namespace loopbacktest;
using testserver::ChatResponder;
using testserver::CourseResponder;

std::u16string Text(const std::uint16_t* units)
{
    std::u16string text;
    for (; units != nullptr && *units != 0; ++units)
        text += static_cast<char16_t>(*units);
    return text;
}

std::vector<std::uint8_t> SentText(const std::u16string& text)
{
    std::vector<std::uint8_t> bytes = {0xB3, 0, 0, 'E', 'N', 'U', 0};
    for (const char16_t unit : text)
        bytes.insert(bytes.end(), {static_cast<std::uint8_t>(unit >> 8), static_cast<std::uint8_t>(unit)});
    bytes.insert(bytes.end(), {0, 0});
    bytes[2] = static_cast<std::uint8_t>(bytes.size());
    return bytes;
}

class ChatInTheWorld : public LoopbackWorld {
protected:
    ChatInTheWorld() : LoopbackWorld("chat")
    {
        LanguageManager::shutdown();
        LanguageManager::setUserLanguageCodeString("enu");
        LanguageManager::startup();
        inGame = 1;
    }
    ~ChatInTheWorld() override
    {
        inGame = 0;
        LanguageManager::shutdown();
    }
};

TEST_F(ChatInTheWorld, TheChatNameOpensTheChatWindowWhereALineIsSaidAndEchoed)
{
    ASSERT_TRUE(connected);
    ASSERT_TRUE(PollUntil([] { return ChatDialog::ChatNameDialog() != nullptr; }));
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, ChatDialog::ChatNameDialog());
    Type("Wanderer");
    CApp::HandleChar(ENTER);
    ASSERT_TRUE(PollUntil([] { return TheChatGump() != nullptr && TheChatGump()->userList->lineCount == 3; }));
    ChatGump* chat = TheChatGump();
    EXPECT_EQ(Text(chat->GetAccountName()), u"Wanderer");
    EXPECT_EQ(Text(chat->conferenceBox->last->text), ChatResponder::FIRST_CONFERENCE);
    // A click into the window gives it the keys.
    Click({chat->x + 200, chat->y + 200});
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, chat);
    Type("hello all");
    CApp::HandleChar(ENTER);
    ASSERT_TRUE(PollUntil([chat] { return Text(chat->textPane->last->text) == u"Wanderer: hello all"; }));
    // The close button tells the server.
    Click({chat->x + chat->closeButton->x + 4, chat->y + chat->closeButton->y + 4});
    EXPECT_EQ(TheChatGump(), nullptr);
    ASSERT_TRUE(Disconnect());
    const std::vector<Bytes> opens = Received(0xB5);
    ASSERT_EQ(opens.size(), 1u);
    EXPECT_EQ(opens[0][2], 0);
    EXPECT_EQ(opens[0][3], 'W');
    EXPECT_EQ(Received(0xB3), (std::vector<Bytes>{SentText(u"ahello all"), SentText(u"X")}));
}

class CourseInTheWorld : public LoopbackWorld {};

TEST_F(CourseInTheWorld, TheMapItemOpensItsCourseWhereEditModeIsGrantedAndAPinAdded)
{
    ASSERT_TRUE(connected);
    CDynamicObj* item = CObjectManager::GetDynamicObjById(CourseResponder::MAP);
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->IsMap());
    auto* map = static_cast<CMapObj*>(item);
    const auto onMap = PointOver(map);
    ASSERT_TRUE(onMap);
    Click(*onMap);
    Tick(200);
    Click(*onMap);
    Tick(300);
    ASSERT_TRUE(PollUntil([map] { return map->pMapGump != nullptr && map->numPins == 4; }));
    auto* course = static_cast<CCourseGump*>(map->pMapGump);
    EXPECT_EQ(CGumpManager::contains, course);
    // A second use raises the window instead of asking the server.
    Click(*onMap);
    Tick(200);
    Click(*onMap);
    Tick(300);
    Click({course->x + course->editButton->x + 4, course->y + course->editButton->y + 4});
    ASSERT_TRUE(PollUntil([course] { return course->editMode; }));
    const int x = 60, y = 250;
    Click({course->x + x, course->y + y});
    Tick(300);
    EXPECT_EQ(map->numPins, 5);
    ASSERT_TRUE(Disconnect());
    EXPECT_EQ(Received(0x06).size(), 1u);
    const std::vector<Bytes> commands = Received(0x56);
    ASSERT_EQ(commands.size(), 2u);
    EXPECT_EQ(commands[0][5], 6);
    EXPECT_EQ(commands[1], (Bytes{0x56, 0x40, 0x00, 0x01, 0x05, 0x01, 0x00, 0x00, x - 24, 0x00, y - 31}));
}

}  // namespace
