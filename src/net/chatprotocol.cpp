/*
 * Looks up chat texts, expands them into display lines, and turns typed input into a command
 * letter plus the text sent after it. MatchChatCommand compares a line with the words that
 * GetTranslatedString finds, so the command words follow the user's language. Its letter and text
 * start are what SendChatText needs for a packet. Both senders check ChatConnected first and drop
 * the request without a report when it fails.
 */
#include "net/chatprotocol.h"

#include "app/app.h"
#include "foundation/languagemanager.h"
#include "foundation/unicode.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"

namespace {

constexpr const char* CHAT_SECTION = "chat";
constexpr std::uint16_t PERCENT = '%';
constexpr std::uint16_t FIRST_PARAMETER = '1';
constexpr std::uint16_t SPACE = ' ';
// A command word shorter than this, once its last unit is dropped, would match too much: the
// empty word every line.
constexpr int MIN_COMMAND_WORD_UNITS = 2;
// A sent text: the letter, CHAT_LINE_UNITS - 1 units and a 0 unit after the header and the
// language tag.
constexpr int CHAT_TEXT_CAPACITY = 3 + 4 + 2 * (CHAT_LINE_UNITS + 1);

// Appends what fits of `text` to the line; answers the index of its first unit.
int Append(std::uint16_t* line, int& length, const std::uint16_t* text)
{
    const int start = length;
    // Stopping at CHAT_LINE_UNITS - 1 leaves one unit for the closing 0, which the caller must
    // write, since nothing here does.
    for (const std::uint16_t* at = text; at != nullptr && *at != 0 && length < CHAT_LINE_UNITS - 1; ++at)
        line[length++] = *at;
    return start;
}

}  // namespace

// Row order matters, because MatchChatCommand takes the first row whose word fits. Several texts
// may share a letter, as 85, 87 and 88 do.
const CHAT_COMMAND_ABBREV commandAbbrevs[30] = {
    {0, 'a'},  {61, 'b'}, {62, 'c'}, {63, 'd'}, {64, 'e'}, {65, 'f'}, {66, 'g'}, {67, 'h'},
    {68, 'i'}, {69, 'j'}, {70, 'k'}, {71, 'l'}, {72, 'm'}, {73, 'n'}, {74, 'o'}, {75, 'p'},
    {76, 'q'}, {77, 'r'}, {78, 's'}, {79, 't'}, {80, 'u'}, {81, 'v'}, {82, 'w'}, {83, 'x'},
    {84, 'y'}, {85, 'z'}, {87, 'z'}, {88, 'z'}, {86, 'A'}, {0, 0},
};

const std::uint16_t* GetTranslatedString(int n)
{
    // The texts of a chat message that arrives before the language service started are still found.
    LanguageManager::startup();
    LanguageSection* const section =
        LanguageManager::loadSection(CHAT_SECTION, LanguageManager::getFileExtension(), CHAT_SECTION, false, false);
    if (section == nullptr || n < 0)
        return nullptr;
    const USimStr* const text = section->getStr(n);
    return text != nullptr ? text->chars() : nullptr;
}

CHAT_LINE_RANGE BuildChatLine(const std::uint16_t* format, const std::uint16_t* first, const std::uint16_t* second,
                              std::uint16_t* line)
{
    CHAT_LINE_RANGE range;
    int length = 0;
    for (const std::uint16_t* at = format; at != nullptr && *at != 0 && length < CHAT_LINE_UNITS - 1; ++at) {
        if (*at != PERCENT) {
            line[length++] = *at;
            continue;
        }
        const bool isFirst = at[1] == FIRST_PARAMETER;
        // A '%' at the end is not stepped over, so the loop's own step lands on the 0 and stops
        // there instead of passing it.
        if (at[1] != 0)
            ++at;
        if (!isFirst) {
            Append(line, length, second);
            continue;
        }
        const int start = Append(line, length, first);
        // With the format "%1: %2" and the parameters "Ann" and "hi", the line is "Ann: hi" and
        // the range is {0, 2}. A second "%1" leaves the range alone.
        if (range.first < 0 && length > start)
            range = {start, length - 1};
    }
    line[length] = 0;
    return range;
}

CHAT_COMMAND MatchChatCommand(const std::uint16_t* line)
{
    CHAT_COMMAND command;
    if (line == nullptr)
        return command;
    for (const CHAT_COMMAND_ABBREV* row = &commandAbbrevs[1]; row->letter != 0; ++row) {
        const std::uint16_t* const word = GetTranslatedString(row->text);
        const int compared = word != nullptr ? UnicodeStrlen(word) - 1 : 0;
        if (compared < MIN_COMMAND_WORD_UNITS || UnicodeStrncasecmp(line, word, compared) != 0)
            continue;
        command.letter = row->letter;
        // If a 5-unit word matches on its first 4 units, the text starts at 5 when line[4] is a
        // space, else at 4. After a match line[4] is at worst the closing 0, so reading it stays
        // inside the line.
        command.textStart = compared + (line[compared] == SPACE ? 1 : 0);
        return command;
    }
    return command;
}

bool ChatConnected()
{
    return isConnected != 0 && CApp::pSock != nullptr && CApp::pSock->IsOpen();
}

void SendChatText(std::uint16_t letter, const std::uint16_t* text)
{
    if (!ChatConnected())
        return;
    std::uint16_t sent[CHAT_LINE_UNITS];
    sent[0] = letter;
    // Starting at 1 keeps the letter in place and counts it against Append's limit.
    int length = 1;
    Append(sent, length, text);
    sent[length] = 0;
    PacketStorage<PDSTRUCT_CHAT_TEXT, CHAT_TEXT_CAPACITY> packet;
    PacketManager::MakePacket(&packet, sent);
    CApp::pSock->SendPacket(&packet);
}

void SendChatOpen(const std::uint16_t* name)
{
    if (!ChatConnected())
        return;
    PacketStorage<PDSTRUCT_CHAT_OPEN> packet;
    PacketManager::MakePacket(&packet, name);
    CApp::pSock->SendPacket(&packet);
}
