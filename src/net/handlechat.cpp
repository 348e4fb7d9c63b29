// The chat service's packets: the chat message 0xB2 (window control, conference and user lists,
// system lines and speech), the chat text 0xB3 (a line in a colour class) and the server's 0xB5,
// which carries nothing the client uses.
//
// Every parameter and text is copied out of the packet: its units up to its 0 unit or the end of
// the packet, the first CHAT_PARAMETER_UNITS - 1 of them kept; the language tag is copied with a
// 0 after it. A packet shorter than its fixed fields is dropped. Only the messages that open a
// window (1003, 1005) act while no chat window is open.

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/unicode.h"
#include "gui/desktop.h"
#include "net/chatprotocol.h"
#include "net/packetmanager.h"
#include "options/chatdialog.h"
#include "options/chatgump.h"

namespace {

// Type, length, the message type and the language tag (0xB2); or the tag and the class (0xB3).
constexpr int MIN_CHAT_PACKET = 9;
constexpr int LANGUAGE_BYTES = 4;
// The "chat" text of a system line is its message type plus this.
constexpr int FIRST_MESSAGE_TEXT = 19;
constexpr int CHAT_NAME_DESCRIPTION = 15;
constexpr int CHAT_NAME_PROMPT = 16;
constexpr int SYSTEM_CLASS = 5;
constexpr int OWN_CLASS = 4;
constexpr int ERROR_CLASS = 0;
constexpr std::uint16_t ERROR_LINE[] = {'E', 'r', 'r', 'o', 'r', 0};
constexpr std::uint16_t HAS_PASSWORD[] = {'1', 0};
// The window a chat name opens when no layout was saved.
constexpr int NEW_WINDOW_WIDTH = 640;
constexpr int NEW_WINDOW_HEIGHT = 480;

enum MessageType : int {
    FIRST_SYSTEM_LINE = 1,
    USER_LEFT_LINE = 3,
    SPEECH = 37,
    EMOTE = 38,
    PRIVATE_MESSAGE = 39,
    LAST_SYSTEM_LINE = 41,
    CONFERENCE_ADDED = 1000,
    CONFERENCE_REMOVED = 1001,
    ASK_CHAT_NAME = 1003,
    CLOSE_WINDOW = 1004,
    OPEN_WINDOW = 1005,
    USER_ADDED = 1006,
    USER_REMOVED = 1007,
    USERS_CLEARED = 1008,
    CONFERENCE_ENTERED = 1009,
};

struct CHAT_MESSAGE {
    std::uint16_t type = 0;
    char language[LANGUAGE_BYTES + 1] = {};
    std::uint16_t first[CHAT_PARAMETER_UNITS] = {};
    std::uint16_t second[CHAT_PARAMETER_UNITS] = {};
};

// A user named in a parameter: a class digit, then the name. Without a digit: class 0 and an
// empty name; a digit outside 0-5 gives a class that takes the ordinary colours.
struct CHAT_USER {
    int colourClass;
    const std::uint16_t* name;
};

CHAT_USER ReadUser(const std::uint16_t* parameter)
{
    if (parameter[0] == 0)
        return {0, parameter};
    return {static_cast<int>(parameter[0]) - '0', parameter + 1};
}

// The units from `offset` to the next 0 unit or the packet's end; the first
// CHAT_PARAMETER_UNITS - 1 are kept in `out`, which is always 0-terminated.
void ReadParameter(PDSTRUCT* packet, int& offset, std::uint16_t* out)
{
    const int body = packet->size - PacketHeaderSize(packet->Type());
    int kept = 0;
    while (offset + 2 <= body) {
        std::uint16_t unit = 0;
        GetFromPacket(packet, &offset, &unit);
        if (unit == 0)
            break;
        if (kept < CHAT_PARAMETER_UNITS - 1)
            out[kept++] = unit;
    }
    out[kept] = 0;
}

bool TooShort(const PDSTRUCT* packet, const char* where)
{
    if (packet->size >= MIN_CHAT_PACKET)
        return false;
    EKReport::warning("%s: a packet of %d bytes is shorter than its fixed fields; dropped.\n", where, packet->size);
    return true;
}

// A second request for a chat name raises the dialog that asks already.
void AskChatName()
{
    if (ChatDialog* const asking = ChatDialog::ChatNameDialog()) {
        asking->MoveToTop(0);
        return;
    }
    (void)EK_NEW ChatDialog(nullptr, ChatDialog::NO_COMMAND, GetTranslatedString(CHAT_NAME_DESCRIPTION),
                            GetTranslatedString(CHAT_NAME_PROMPT), nullptr);
}

// An open window is raised and takes the new name: there is one chat window at most.
void OpenChatWindow(const std::uint16_t* chatName)
{
    if (ChatGump* const open = TheChatGump()) {
        open->MoveToTop(0);
        open->SetAccountName(chatName);
        return;
    }
    if (chatDefaultX == -1) {
        (void)EK_NEW ChatGump(0, 0, NEW_WINDOW_WIDTH, NEW_WINDOW_HEIGHT, chatName);
        return;
    }
    auto* window = EK_NEW ChatGump(chatDefaultX, chatDefaultY, chatDefaultW, chatDefaultH, chatName);
    if (chatDefaultM != 0)
        window->MinimizeParentGump();
}

void ShowSystemLine(ChatGump& chat, const CHAT_MESSAGE& message)
{
    std::uint16_t line[CHAT_LINE_UNITS];
    BuildChatLine(GetTranslatedString(message.type + FIRST_MESSAGE_TEXT), message.first, message.second, line);
    chat.HandleIncomingString(line, SYSTEM_CLASS, -1, -1, nullptr);
}

void ShowSpeech(ChatGump& chat, const CHAT_MESSAGE& message)
{
    if (message.type == PRIVATE_MESSAGE)
        chat.PrivateMessageNotify();
    CHAT_USER speaker = ReadUser(message.first);
    if (UnicodeStrcmp(speaker.name, chat.GetAccountName()) == 0)
        speaker.colourClass = OWN_CLASS;
    std::uint16_t line[CHAT_LINE_UNITS];
    chat.HandleSpeech(message.language, speaker.colourClass, message.type, line, speaker.name, message.second);
}

void Act(ChatGump& chat, const CHAT_MESSAGE& message)
{
    const int type = message.type;
    if (type == SPEECH || type == EMOTE || type == PRIVATE_MESSAGE) {
        ShowSpeech(chat, message);
        return;
    }
    if (type >= FIRST_SYSTEM_LINE && type <= LAST_SYSTEM_LINE) {
        ShowSystemLine(chat, message);
        if (type == USER_LEFT_LINE)
            chat.HandlePlayerLeave(message.first);
        return;
    }
    switch (type) {
    case CONFERENCE_ADDED:
        chat.AddConference(message.first, UnicodeStrcmp(message.second, HAS_PASSWORD) == 0);
        break;
    case CONFERENCE_REMOVED:
        chat.RemoveConference(message.first);
        break;
    case CLOSE_WINDOW:
        delete &chat;
        break;
    case USER_ADDED: {
        const CHAT_USER user = ReadUser(message.first);
        chat.HandlePlayerEnter(user.name, user.colourClass);
        break;
    }
    case USER_REMOVED:
        chat.HandlePlayerLeave(message.first);
        break;
    case USERS_CLEARED:
        chat.HandlePlayerClear();
        break;
    case CONFERENCE_ENTERED:
        chat.HandleConferenceEnter(message.first);
        break;
    default:
        chat.HandleIncomingString(ERROR_LINE, ERROR_CLASS, -1, -1, nullptr);
        break;
    }
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_CHAT_MSG* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_CHAT_MSG*)";
    if (TooShort(packet, WHERE))
        return;
    auto* message = EK_NEW CHAT_MESSAGE;
    int offset = 0;
    GetFromPacket(packet, &offset, &message->type);
    GetFromPacket(packet, &offset, message->language, LANGUAGE_BYTES);
    ReadParameter(packet, offset, message->first);
    ReadParameter(packet, offset, message->second);
    if (!PacketIsBad(packet, WHERE)) {
        if (message->type == ASK_CHAT_NAME)
            AskChatName();
        else if (message->type == OPEN_WINDOW)
            OpenChatWindow(message->first);
        else if (ChatGump* const chat = TheChatGump())
            Act(*chat, *message);
    }
    delete message;
}

void PacketManager::HandlePacket(PDSTRUCT_CHAT_TEXT* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_CHAT_TEXT*)";
    if (TooShort(packet, WHERE))
        return;
    char language[LANGUAGE_BYTES + 1] = {};
    std::uint16_t colourClass = 0;
    int offset = 0;
    GetFromPacket(packet, &offset, language, LANGUAGE_BYTES);
    GetFromPacket(packet, &offset, &colourClass);
    if (PacketIsBad(packet, WHERE))
        return;
    ChatGump* const chat = TheChatGump();
    if (chat == nullptr)
        return;
    std::uint16_t text[CHAT_PARAMETER_UNITS];
    ReadParameter(packet, offset, text);
    chat->HandleIncomingString(text, colourClass, -1, -1, language);
}

void PacketManager::HandlePacket(PDSTRUCT_CHAT_OPEN* packet)
{
    int offset = 0;
    std::uint8_t unused = 0;
    GetFromPacket(packet, &offset, &unused);
}
