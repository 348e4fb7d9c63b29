// The scripted server's chat, its packets handed to the client's real dispatch into a real chat
// window: the chat name asked for at the world entry, the window it opens with its conferences,
// users and lines, an ordinary line echoed as the user's speech, and a new conference listed and
// entered.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chatresponder.h"
#include "options/chattest.h"

namespace {

using namespace chattest;
using testserver::ChatResponder;
using testserver::WirePacket;

class ServerChat : public ChatWindows {
protected:
    static void DispatchAll(const std::vector<WirePacket>& packets)
    {
        for (const WirePacket& packet : packets)
            Dispatch(packet);
    }
    // A client's packet as the server receives it: 0xB3 with its letter, or 0xB5 with a name.
    static WirePacket ClientText(const std::u16string& text)
    {
        Bytes bytes = {0xB3, 0, 0, 'E', 'N', 'U', 0};
        PutUnicode(bytes, text);
        return Sized(bytes);
    }
    static WirePacket ChatOpen(const std::u16string& name)
    {
        Bytes bytes = {0xB5, 0};
        PutUnicode(bytes, name, false);
        bytes.resize(64, 0);
        return bytes;
    }
};

TEST_F(ServerChat, TheWorldEntryAsksForAChatNameOnlyWhenTheOptionSaysSo)
{
    EXPECT_TRUE(ChatResponder(false).Enter().empty());
    DispatchAll(ChatResponder(true).Enter());
    EXPECT_NE(ChatDialog::ChatNameDialog(), nullptr);
}

TEST_F(ServerChat, AChatNameOpensTheWindowWithConferencesUsersAndLines)
{
    ChatResponder server(true);
    DispatchAll(server.Answer(ChatOpen(u"Wanderer")));
    ChatGump* chat = TheChatGump();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(Text(chat->GetAccountName()), u"Wanderer");
    EXPECT_EQ(Shown(chat->conferences, chat->numConferences),
              (std::vector<std::u16string>{ChatString(0), ChatResponder::FIRST_CONFERENCE,
                                           ChatResponder::LOCKED_CONFERENCE}));
    EXPECT_EQ(Text(chat->conferences[2].command).back(), u' ');
    EXPECT_EQ(Lines(chat->conferenceBox), std::vector<std::u16string>{ChatResponder::FIRST_CONFERENCE});
    EXPECT_EQ(Lines(chat->userList), (std::vector<std::u16string>{u"Tamsin", u"Ravenna", u"Quill"}));
    EXPECT_EQ(chat->userList->first->next->colour, chatColorOpsName);
    const std::vector<std::u16string> lines = Lines(chat->textPane);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[lines.size() - 3], u"Tamsin: Well met at the crossroads!");
    EXPECT_EQ(lines.back(), ChatResponder::SYSTEM_LINE);
    EXPECT_EQ(NewestLine(chat->textPane)->colour, chatColorSystemMessage);
}

TEST_F(ServerChat, AnOrdinaryLineComesBackAsTheUsersSpeechAndANewConferenceIsEntered)
{
    ChatResponder server(false);
    DispatchAll(server.Answer(ChatOpen(u"Wanderer")));
    ChatGump* chat = TheChatGump();
    DispatchAll(server.Answer(ClientText(u"ahello all")));
    EXPECT_EQ(Text(NewestLine(chat->textPane)->text), u"Wanderer: hello all");
    EXPECT_EQ(NewestLine(chat->textPane)->colour, chatColorSelfText);
    DispatchAll(server.Answer(ClientText(u"cMarket{secret}")));
    EXPECT_EQ(Text(chat->conferences[chat->numConferences - 1].shown), u"Market");
    EXPECT_EQ(Lines(chat->conferenceBox), std::vector<std::u16string>{u"Market"});
    EXPECT_TRUE(server.Answer(ClientText(u"X")).empty());
    EXPECT_TRUE(server.Answer({0x02, 0x00, 0x01}).empty());
}

}  // namespace
