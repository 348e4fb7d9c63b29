// The chat packets into a real chat window over the sample "chat" section: every message type of
// 0xB2 (system lines and their "%" forms, speech in the colours of its class with the speaker's
// name as a range, the lists, the window's control), the chat text 0xB3, hostile packets, and what
// the window sends back as chat text and chat open requests at the other end of a connection.

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "app/settings.h"
#include "foundation/memorymanager.h"
#include "gui/wirecapture.h"
#include "options/chattest.h"

namespace {

using namespace chattest;

class ChatMessages : public ChatWindows {};

TEST_F(ChatMessages, AChatNameOpensTheWindowOverTheGameAreaWithoutASavedLayout)
{
    EXPECT_EQ(TheChatGump(), nullptr);
    ChatGump* chat = Open(u"Wanderer");
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(CGumpManager::contains, chat);
    EXPECT_EQ(chat->x, 0);
    EXPECT_EQ(chat->y, 0);
    EXPECT_EQ(chat->width, 640);
    EXPECT_EQ(chat->height, 480);
    EXPECT_EQ(Text(chat->GetAccountName()), u"Wanderer");
    // The texts come from the sample "chat" section by number, so the test holds for the section's
    // text whatever its wording.
    EXPECT_EQ(Lines(chat->textPane), std::vector<std::u16string>{ChatString(89)});
    EXPECT_EQ(Lines(chat->conferenceBox), std::vector<std::u16string>{ChatString(1)});
    EXPECT_EQ(Lines(chat->commandBox), std::vector<std::u16string>{ChatString(2)});
    // A new window already has one row in its conference list. It is row 0, it has no command, and
    // conferences from the server follow from row 1.
    EXPECT_EQ(chat->numConferences, 1);
    EXPECT_EQ(Text(chat->conferences[0].shown), ChatString(0));
    EXPECT_EQ(chat->conferences[0].command, nullptr);
}

TEST_F(ChatMessages, ASavedLayoutGivesThePlaceTheSizeTheSplitsAndTheMinimizedState)
{
    chatDefaultX = 20;
    chatDefaultY = 30;
    chatDefaultW = 400;
    chatDefaultH = 300;
    chatDefaultTB = 100;
    chatDefaultLR = 150;
    chatDefaultM = 1;
    ChatGump* chat = Open();
    ASSERT_NE(chat, nullptr);
    EXPECT_EQ(chat->width, 400);
    EXPECT_EQ(chat->height, 300);
    // The saved splits count from the far edges: 400 - 150 gives 250 from the left and 300 - 100
    // gives 200 from the top.
    EXPECT_EQ(chat->GetLeftRightSplitPos(), 250);
    EXPECT_EQ(chat->GetTopBottomSplitPos(), 200);
    EXPECT_EQ(chat->minimized, 1);
    // The window opens minimized, so the saved place is kept in normalX and normalY.
    EXPECT_EQ(chat->normalX, 20);
    EXPECT_EQ(chat->normalY, 30);
}

TEST_F(ChatMessages, ASecondChatNameRaisesTheWindowAndRenamesTheUser)
{
    ChatGump* chat = Open(u"Wanderer");
    // Another window is put in front, so that finding the chat first again shows it was raised and
    // not just reused.
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    EXPECT_EQ(Open(u"Scribe"), chat);
    EXPECT_EQ(CGumpManager::contains, chat);
    EXPECT_EQ(Text(chat->GetAccountName()), u"Scribe");
}

// One row a message type that adds a line to the text pane.
struct LineRow {
    int type;
    std::u16string first;
    std::u16string second;
    std::u16string line;
    int colourClass;  // the colours the line takes
    // The range covers the speaker's name within the line, both ends included, counted in units
    // from 0; -1 and -1 mean that the line has no name to colour.
    int rangeFirst;
    int rangeLast;
};

TEST_F(ChatMessages, EveryLineTypeShowsItsLineInTheColoursOfItsClass)
{
    // In speech (37 to 39) the first character of the name is a class digit and is not shown:
    // "1Ravenna" with "waves" gives "* Ravenna waves", the name at units 2 to 8. The user's own
    // name gives class 4 whatever the digit says. An empty name gives class 0 and no range, and
    // types that have no meaning here add an "Error" line.
    const LineRow rows[] = {
        {1, u"Lobby", u"", u"The conference Lobby is full.", 5, -1, -1},
        {14, u"Quill", u"Ravenna", u"Quill was kicked by Ravenna.", 5, -1, -1},
        {17, u"Lobby", u"trade only", u"The topic of Lobby: trade only", 5, -1, -1},
        {36, u"Ann", u"", u"Ann is not a conference.", 5, -1, -1},
        {40, u"Ann", u"yes", u"Ann answers 100yes yes", 5, -1, -1},
        {41, u"Ann", u"hi", u"Ann says hi", 5, -1, -1},
        {37, u"0Tamsin", u"well met", u"Tamsin: well met", 0, 0, 5},
        {38, u"1Ravenna", u"waves", u"* Ravenna waves", 1, 2, 8},
        {39, u"2Quill", u"psst", u"Quill whispers: psst", 2, 0, 4},
        {37, u"3Orin", u"hail", u"Orin: hail", 3, 0, 3},
        {37, u"0Wanderer", u"that is me", u"Wanderer: that is me", 4, 0, 7},
        {37, u"2Wanderer", u"me again", u"Wanderer: me again", 4, 0, 7},
        {37, u"9Zed", u"odd class", u"Zed: odd class", 9, 0, 2},
        {37, u"", u"nobody", u": nobody", 0, -1, -1},
        {0, u"", u"", u"Error", 0, -1, -1},
        {42, u"a", u"b", u"Error", 0, -1, -1},
        {999, u"", u"", u"Error", 0, -1, -1},
        {1002, u"", u"", u"Error", 0, -1, -1},
        {1010, u"", u"", u"Error", 0, -1, -1},
        {65535, u"", u"", u"Error", 0, -1, -1},
    };
    // The name given here must match the rows that expect class 4, since the window knows its own
    // user by it.
    ChatGump* chat = Open(u"Wanderer");
    for (const LineRow& row : rows) {
        SCOPED_TRACE(row.type);
        Dispatch(ChatMessage(row.type, row.first, row.second));
        const ChatTextBox::Line* line = NewestLine(chat->textPane);
        ASSERT_NE(line, nullptr);
        EXPECT_EQ(Text(line->text), row.line);
        EXPECT_EQ(line->colour, ChatGump::TextColour(row.colourClass));
        EXPECT_EQ(line->nameColour, ChatGump::NameColour(row.colourClass));
        EXPECT_EQ(line->rangeStart, row.rangeFirst);
        EXPECT_EQ(line->rangeEnd, row.rangeLast);
    }
}

TEST_F(ChatMessages, TheClassesTakeTheirColourSettings)
{
    // A user list colour differs from the name colour in two classes: 4 and 5 use the plain name
    // colour there. Classes outside 0 to 5, such as 6 and -1, take the colours of class 0.
    struct Colours {
        int colourClass, text, name, user;
    } const classes[] = {
        {0, chatColorText, chatColorName, chatColorName},
        {1, chatColorOpsText, chatColorOpsName, chatColorOpsName},
        {2, chatColorMutedText, chatColorMutedName, chatColorMutedName},
        {3, chatColorOpsText, chatColorOpsName, chatColorOpsName},
        {4, chatColorSelfText, chatColorSelfName, chatColorName},
        {5, chatColorSystemMessage, chatColorSystemMessage, chatColorName},
        {6, chatColorText, chatColorName, chatColorName},
        {-1, chatColorText, chatColorName, chatColorName},
    };
    for (const Colours& c : classes) {
        EXPECT_EQ(ChatGump::TextColour(c.colourClass), c.text) << c.colourClass;
        EXPECT_EQ(ChatGump::NameColour(c.colourClass), c.name) << c.colourClass;
        EXPECT_EQ(ChatGump::UserColour(c.colourClass), c.user) << c.colourClass;
    }
}

TEST_F(ChatMessages, SpeechCarriesItsLanguageTagAndSystemLinesNone)
{
    ChatGump* chat = Open();
    Dispatch(ChatMessage(37, u"0Tamsin", u"hallo", "DEU"));
    EXPECT_STREQ(NewestLine(chat->textPane)->language, "DEU");
    // The packet carries a tag here too, but the line is built from the client's own text and so
    // has none.
    Dispatch(ChatMessage(1, u"Lobby", u"", "DEU"));
    EXPECT_STREQ(NewestLine(chat->textPane)->language, "");
}

// One row a message type that changes the lists or the window.
struct ControlRow {
    // One row sends its packets in order to a window opened for it, then looks at what they left
    // behind.
    const char* what;
    std::vector<Bytes> packets;
    std::function<void(ChatGump*)> check;
};

TEST_F(ChatMessages, TheListAndWindowMessagesChangeWhatTheyName)
{
    const ControlRow rows[] = {
        {"a conference without a password is joined at once",
         {ChatMessage(1000, u"Lobby")},
         [](ChatGump* chat) {
             ASSERT_EQ(chat->numConferences, 2);
             EXPECT_EQ(Text(chat->conferences[1].shown), u"Lobby");
             // The join command is string 61, the quoted name and one last character. "$" closes a
             // command that needs nothing more, while a space leaves it open for the password to
             // follow.
             EXPECT_EQ(Text(chat->conferences[1].command), ChatString(61) + u"\"Lobby\"$");
         }},
        {"a conference with a password waits for it",
         {ChatMessage(1000, u"Guild Hall", u"1")},
         [](ChatGump* chat) { EXPECT_EQ(Text(chat->conferences[1].command), ChatString(61) + u"\"Guild Hall\" "); }},
        {"a listed conference changes only the last character of its command",
         {ChatMessage(1000, u"Lobby"), ChatMessage(1000, u"Lobby", u"1"), ChatMessage(1000, u"Guild")},
         [](ChatGump* chat) {
             // Three packets give two conferences and row 0. The second "Lobby" finds its row by
             // name and turns the "$" into a space instead of adding a row.
             ASSERT_EQ(chat->numConferences, 3);
             EXPECT_EQ(Text(chat->conferences[1].command), ChatString(61) + u"\"Lobby\" ");
         }},
        {"a conference removed",
         {ChatMessage(1000, u"Lobby"), ChatMessage(1000, u"Guild"), ChatMessage(1001, u"Lobby"),
          ChatMessage(1001, u"nowhere")},
         [](ChatGump* chat) {
             // Row 0 and the other conference stay, and removing a name that is not listed changes
             // nothing.
             EXPECT_EQ(Shown(chat->conferences, chat->numConferences),
                       (std::vector<std::u16string>{ChatString(0), u"Guild"}));
         }},
        {"the first row is never removed",
         {ChatMessage(1001, ChatString(0))},
         [](ChatGump* chat) { EXPECT_EQ(chat->numConferences, 1); }},
        {"users listed in their colours and recoloured",
         {ChatMessage(1006, u"0Tamsin"), ChatMessage(1006, u"1Ravenna"), ChatMessage(1006, u"2Quill"),
          ChatMessage(1006, u"2Ravenna")},
         [](ChatGump* chat) {
             // The fourth packet names a listed user, so Ravenna keeps her place and goes from
             // class 1 to class 2, the colour Quill has.
             EXPECT_EQ(Lines(chat->userList), (std::vector<std::u16string>{u"Tamsin", u"Ravenna", u"Quill"}));
             EXPECT_EQ(chat->userList->first->colour, chatColorName);
             EXPECT_EQ(chat->userList->first->next->colour, chatColorMutedName);
             EXPECT_EQ(chat->userList->last->colour, chatColorMutedName);
         }},
        {"a user removed, and the user of a leave line",
         {ChatMessage(1006, u"0Tamsin"), ChatMessage(1006, u"0Quill"), ChatMessage(1007, u"Tamsin"),
          ChatMessage(3, u"Quill")},
         [](ChatGump* chat) { EXPECT_TRUE(Lines(chat->userList).empty()); }},
        {"the users cleared and the conference heading back",
         {ChatMessage(1009, u"Lobby"), ChatMessage(1006, u"0Tamsin"), ChatMessage(1008, u"")},
         [](ChatGump* chat) {
             EXPECT_TRUE(Lines(chat->userList).empty());
             EXPECT_EQ(Lines(chat->conferenceBox), std::vector<std::u16string>{ChatString(1)});
         }},
        {"a conference entered",
         {ChatMessage(1009, u"Lobby")},
         [](ChatGump* chat) {
             // Entering a conference does two things: its name replaces the heading, and a system
             // line is added to the text pane.
             EXPECT_EQ(Lines(chat->conferenceBox), std::vector<std::u16string>{u"Lobby"});
             EXPECT_EQ(Text(NewestLine(chat->textPane)->text), u"You have entered the conference Lobby.");
             EXPECT_EQ(NewestLine(chat->textPane)->colour, chatColorSystemMessage);
         }},
    };
    for (const ControlRow& row : rows) {
        SCOPED_TRACE(row.what);
        ChatGump* chat = Open();
        ASSERT_NE(chat, nullptr);
        for (const Bytes& packet : row.packets)
            Dispatch(packet);
        row.check(chat);
        // The window is deleted after its row so that the next one starts with empty lists; an
        // open window would be raised and reused by Open.
        delete chat;
    }
}

TEST_F(ChatMessages, TheWindowClosesOnItsMessage)
{
    Open();
    Dispatch(ChatMessage(1004, u""));
    EXPECT_EQ(TheChatGump(), nullptr);
    // The manager's own pointer to the chat window must be cleared too, or it would point to a
    // deleted window.
    EXPECT_EQ(CGumpManager::pChatGump, nullptr);
    EXPECT_EQ(CGumpManager::contains, nullptr);
}

TEST_F(ChatMessages, WithoutAWindowOnlyTheChatNameAndTheWindowMessagesAct)
{
    // 1003 is left out because it opens the dialog for the chat name, which needs no chat window.
    // It is sent on its own further down.
    for (const int type : {1, 3, 37, 38, 39, 41, 0, 42, 1000, 1001, 1002, 1004, 1006, 1007, 1008, 1009, 2000})
        Dispatch(ChatMessage(type, u"0Tamsin", u"x"));
    Dispatch(ChatText(0, u"a line"));
    EXPECT_EQ(CGumpManager::contains, nullptr);
    Dispatch(ChatMessage(1003, u""));
    ASSERT_NE(ChatDialog::ChatNameDialog(), nullptr);
    EXPECT_EQ(CGumpManager::contains, ChatDialog::ChatNameDialog());
    EXPECT_EQ(CGumpManager::contains->pNext, nullptr);
    // The dialog has no window as its owner and no command to complete, and it asks for one text,
    // so there is no second input.
    EXPECT_EQ(ChatDialog::ChatNameDialog()->owner, nullptr);
    EXPECT_EQ(ChatDialog::ChatNameDialog()->id, ChatDialog::NO_COMMAND);
    EXPECT_EQ(Lines(ChatDialog::ChatNameDialog()->descriptionBox), std::vector<std::u16string>{ChatString(15)});
    EXPECT_EQ(Lines(ChatDialog::ChatNameDialog()->promptBox), std::vector<std::u16string>{ChatString(16)});
    EXPECT_EQ(ChatDialog::ChatNameDialog()->secondInput, nullptr);
}

TEST_F(ChatMessages, ASecondChatNameRequestRaisesTheOneDialog)
{
    Dispatch(ChatMessage(1003, u""));
    ChatDialog* dialog = ChatDialog::ChatNameDialog();
    ASSERT_NE(dialog, nullptr);
    auto* other = EK_NEW CGump(0, 0, nullptr, nullptr, 0, 10, 10);
    other->PutInGump(nullptr);
    Dispatch(ChatMessage(1003, u""));
    EXPECT_EQ(ChatDialog::ChatNameDialog(), dialog);
    EXPECT_EQ(CGumpManager::contains, dialog);
    int dialogs = 0;
    // The windows are counted by name because a second dialog would not show through
    // ChatNameDialog, which gives one pointer.
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        dialogs += std::strcmp(window->name, ChatDialog::NAME) == 0 ? 1 : 0;
    EXPECT_EQ(dialogs, 1);
    delete dialog;
    // Deleting the dialog clears the pointer, so a later request can open a new one.
    EXPECT_EQ(ChatDialog::ChatNameDialog(), nullptr);
}

TEST_F(ChatMessages, ChatTextGoesToTheTextPaneInItsClassWithItsLanguage)
{
    ChatGump* chat = Open();
    // Here the class is a number of the packet and not a digit before a name. 300 has no colours
    // of its own and takes those of class 0, as TextColour decides, and without a speaker the line
    // has no range.
    for (const int colourClass : {0, 1, 2, 3, 4, 5, 300}) {
        Dispatch(ChatText(colourClass, u"a line", "deu"));
        const ChatTextBox::Line* line = NewestLine(chat->textPane);
        EXPECT_EQ(Text(line->text), u"a line");
        EXPECT_EQ(line->colour, ChatGump::TextColour(colourClass)) << colourClass;
        EXPECT_EQ(line->rangeStart, -1);
        EXPECT_STREQ(line->language, "deu");
    }
    // The server's chat open request carries nothing the client uses.
    Bytes open(64, 0);
    open[0] = 0xB5;
    // A packet of the right size filled with zeros: the window stays as it is.
    Dispatch(open);
    EXPECT_EQ(TheChatGump(), chat);
}

// ---- Hostile packets (run under AddressSanitizer).

TEST_F(ChatMessages, PacketsShorterThanTheirFixedFieldsAreDropped)
{
    ChatGump* chat = Open();
    const std::vector<std::u16string> before = Lines(chat->textPane);
    // In both packets the fixed fields take nine bytes: the type, two of length, two for the
    // message type or class and four of language. The first two packets below have eight bytes and
    // the third five; they must leave a log entry and no line.
    const ektest::LogWatch watch;
    Dispatch({0xB2, 0x00, 0x08, 0x00, 0x01, 'E', 'N', 'U'});
    Dispatch({0xB3, 0x00, 0x08, 'E', 'N', 'U', 0, 0});
    Dispatch({0xB2, 0x00, 0x05, 0x03, 0xED});
    EXPECT_EQ(Lines(chat->textPane), before);
    EXPECT_TRUE(watch.contains("shorter than its fixed fields"));
    // Nine bytes hold the fixed fields: a line of an empty text.
    Dispatch({0xB3, 0x00, 0x09, 'E', 'N', 'U', 0, 0x00, 0x05});
    EXPECT_EQ(Lines(chat->textPane).size(), before.size() + 1);
}

TEST_F(ChatMessages, AParameterWithoutItsTerminatorEndsAtThePacketsEnd)
{
    ChatGump* chat = Open();
    Bytes packet = {0xB2, 0, 0, 0x00, 0x25, 'E', 'N', 'U', 0};
    // The false leaves the terminator out, so the name ends with the packet and there is nothing
    // left for the second parameter, which is read as empty.
    PutUnicode(packet, u"0Tamsin", false);
    Dispatch(Sized(packet));
    EXPECT_EQ(Text(NewestLine(chat->textPane)->text), u"Tamsin: ");
    // An odd last byte is no unit.
    packet.push_back(0x41);
    // The length is written again because the packet grew by a byte. That byte is half a unit and
    // must not be joined with whatever lies behind the packet.
    Dispatch(Sized(packet));
    EXPECT_EQ(Text(NewestLine(chat->textPane)->text), u"Tamsin: ");
    Bytes text = {0xB3, 0, 0, 'E', 'N', 'U', 0, 0x00, 0x00};
    PutUnicode(text, u"no end", false);
    Dispatch(Sized(text));
    EXPECT_EQ(Text(NewestLine(chat->textPane)->text), u"no end");
}

TEST_F(ChatMessages, LongParametersAreCutTo1023Units)
{
    ChatGump* chat = Open();
    const std::u16string name(5000, u'n');
    const std::u16string message(5000, u'm');
    // The name is cut to 1023 units with its class digit still in front, so 1022 are left to show.
    // With ": " and 1023 units of message the line has 2047, and the name's range ends at 1021.
    Dispatch(ChatMessage(37, u"0" + name, message));
    const std::u16string line = Text(NewestLine(chat->textPane)->text);
    // The name keeps 1022 units after its class digit, the message 1023, the line stops at 2047.
    EXPECT_EQ(line, std::u16string(1022, u'n') + u": " + std::u16string(1023, u'm'));
    EXPECT_EQ(NewestLine(chat->textPane)->rangeEnd, 1021);
    Dispatch(ChatText(0, std::u16string(5000, u't')));
    EXPECT_EQ(Text(NewestLine(chat->textPane)->text), std::u16string(1023, u't'));
    Dispatch(ChatMessage(1000, name));
    ASSERT_EQ(chat->numConferences, 2);
    // The join command is cut to fit its 1024 units, quotes and ending kept.
    const std::u16string command = Text(chat->conferences[1].command);
    // The name is shortened and not the finished command: cutting off the end would lose the
    // closing quote and the "$". The 1023 units and a terminator make 1024.
    EXPECT_EQ(command.size(), 1023u);
    EXPECT_EQ(command.substr(command.size() - 2), u"\"$");
}

TEST_F(ChatMessages, TheConferenceListStopsAt2048Rows)
{
    ChatGump* chat = Open();
    // A name already listed changes its row and adds none, so the names must differ; the second
    // character does that, counting up from 0x4E00.
    for (int i = 0; i < 3000; ++i)
        Dispatch(ChatMessage(1000, u"c" + std::u16string(1, static_cast<char16_t>(0x4E00 + i))));
    EXPECT_EQ(chat->numConferences, ChatGump::MAX_CONFERENCES);
    // Row 0 is not from the server, so row n holds name n - 1 and the last row, 2047, holds name
    // 2046. The names after it are dropped.
    EXPECT_EQ(Text(chat->conferences[ChatGump::MAX_CONFERENCES - 1].shown),
              u"c" + std::u16string(1, static_cast<char16_t>(0x4E00 + ChatGump::MAX_CONFERENCES - 2)));
}

// ---- What the window sends.

class ChatSends : public ChatWindows {
protected:
    // With isConnected at 0 the window sends nothing, so the tests that expect packets need it set
    // before they type.
    ChatSends() { isConnected = 1; }

    // The chat text packet of a letter and a text, as the server receives it.
    static Bytes SentText(char16_t letter, const std::u16string& text)
    {
        // The command letter is the first unit of the text itself, with no field of its own, and
        // the whole ends with a terminator.
        Bytes bytes = {0xB3, 0, 0, 'E', 'N', 'U', 0};
        PutUnicode(bytes, letter + text);
        return Sized(bytes);
    }
    // The text goes in unit by unit as typed characters, and a "\r" at its end sends the line.
    static void Type(ChatGump* chat, const std::u16string& text)
    {
        for (const char16_t unit : text)
            chat->HandleChar(unit);
    }
    static std::vector<Bytes> OfType(const std::vector<Bytes>& packets, std::uint8_t type)
    {
        std::vector<Bytes> found;
        for (const Bytes& packet : packets)
            if (packet[0] == type)
                found.push_back(packet);
        return found;
    }
};

TEST_F(ChatSends, TypedLinesGoOutWithTheLetterOfTheirCommand)
{
    // The capture is made before the window so that it sees what the window sends from the start.
    guitest::WireCapture wire;
    ChatGump* chat = Open();
    chat->TakeKeyboard();
    // A line without a slash goes out under "a". In a command line the command word and one space
    // after it are taken off, so the second space of "/MSG  Tamsin hi" stays at the front of the
    // text; "/users" has no text and sends its letter alone.
    Type(chat, u"hello all\r");
    Type(chat, u"/MSG  Tamsin hi\r");
    Type(chat, u"/users\r");
    EXPECT_EQ(OfType(wire.Packets(), 0xB3), (std::vector<Bytes>{SentText(u'a', u"hello all"),
                                                                 SentText(u'e', u" Tamsin hi"), SentText(u'q', u"")}));
}

TEST_F(ChatSends, ClosingTheWindowTellsTheServerOnlyInTheGame)
{
    guitest::WireCapture wire;
    // The same step is done twice, first with inGame at 0 and then at 1. One "X" is expected in
    // all, from the second.
    delete Open();
    inGame = 1;
    delete Open();
    inGame = 0;
    EXPECT_EQ(OfType(wire.Packets(), 0xB3), std::vector<Bytes>{SentText(u'X', u"")});
}

TEST_F(ChatSends, NothingGoesOutOutsideTheWorld)
{
    guitest::WireCapture wire;
    // inGame is 1 here, so it is isConnected alone that holds back both the typed line and the
    // message on closing.
    isConnected = 0;
    inGame = 1;
    ChatGump* chat = Open();
    chat->TakeKeyboard();
    Type(chat, u"hello\r");
    delete chat;
    inGame = 0;
    EXPECT_TRUE(OfType(wire.Packets(), 0xB3).empty());
}

TEST_F(ChatSends, TheChatNameDialogAsksToOpenChatWithTheTypedName)
{
    guitest::WireCapture wire;
    Dispatch(ChatMessage(1003, u""));
    ChatDialog* dialog = ChatDialog::ChatNameDialog();
    ASSERT_NE(dialog, nullptr);
    // The dialog takes the keyboard by itself when it opens, so the test needs no TakeKeyboard as
    // it does for the chat window.
    EXPECT_EQ(CGumpManager::pKybdCaptureGump, dialog);
    for (const char16_t unit : std::u16string(u"Wanderer\r"))
        dialog->HandleChar(unit);
    EXPECT_EQ(ChatDialog::ChatNameDialog(), nullptr);
    // A cancelled one sends nothing.
    Dispatch(ChatMessage(1003, u""));
    // A right click closes the dialog without an answer; the single packet expected below is the
    // one from the typed name.
    ChatDialog::ChatNameDialog()->HandleRButtonUp(5, 5);
    EXPECT_EQ(ChatDialog::ChatNameDialog(), nullptr);
    // The request has 64 bytes: the type, a 0, the name padded with zeros to 60 bytes and a last
    // unit of 0. The eight letters take 16 bytes, so the padding starts at byte 18.
    Bytes expected = {0xB5, 0};
    PutUnicode(expected, u"Wanderer", false);
    expected.resize(62, 0);
    expected.insert(expected.end(), {0, 0});
    EXPECT_EQ(OfType(wire.Packets(), 0xB5), std::vector<Bytes>{expected});
}

}  // namespace
