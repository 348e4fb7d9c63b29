// The bulletin boards (0x71): the server opens a board's window (action 0), sends the summary of
// each message the board holds (action 1) and the body of a message asked for (action 2).

#include <cstdint>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/gumpmanager.h"
#include "ingame/bbgump.h"
#include "ingame/bbmsggump.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "world/containerobj.h"
#include "world/objectmanager.h"

namespace {

// Takes a packet apart with a single offset, which the dispatcher moves past the action byte and
// each reader carries on, so fields must be read in wire order. The three actions read their fixed
// part first and touch no object or window until PacketIsBad has passed it. Opening a board and
// adding a summary both go through BoardWindow. A body gets a window of its own, found through the
// message object, and its lines are read while that window is being filled.
constexpr std::uint8_t OPEN_BOARD = 0;
constexpr std::uint8_t SUMMARY = 1;
constexpr std::uint8_t BODY = 2;
constexpr int BOARD_NAME_WIDTH = 30;
constexpr int TEXT_BYTES = 80;
constexpr int COUNTED_TEXT_MAX = 255;
constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_BBOARD*)";

// The texts of a message: each read within its length byte and the packet, kept to 79 characters.
struct MESSAGE_TEXTS {
    char author[TEXT_BYTES] = {};
    char subject[TEXT_BYTES] = {};
    char time[TEXT_BYTES] = {};
};

// The local buffer holds the longest text a length byte can announce, 255, and a terminator. The
// whole field is read even when less is kept, so that the offset lands on the next field: a length
// of 200 moves it 201 bytes on, while `text` gets 79 characters.
void ReadCountedText(PDSTRUCT* packet, int* offset, char (&text)[TEXT_BYTES])
{
    std::uint8_t length = 0;
    GetFromPacket(packet, offset, &length);
    char field[COUNTED_TEXT_MAX + 1];
    GetFromPacket(packet, offset, field, length);
    CopyBounded(text, sizeof text, field);
}

MESSAGE_TEXTS ReadTexts(PDSTRUCT* packet, int* offset)
{
    MESSAGE_TEXTS texts;
    ReadCountedText(packet, offset, texts.author);
    ReadCountedText(packet, offset, texts.subject);
    ReadCountedText(packet, offset, texts.time);
    return texts;
}

// The board's window: only a bulletin-board window takes what a board's packet brings.
CBBGump* BoardWindow(CDynamicObj* board)
{
    // Null is accepted, so a caller can hand over the result of a serial lookup directly.
    if (board == nullptr || !board->IsContainer())
        return nullptr;
    CGump* const window = static_cast<CContainerObj*>(board)->pContainerGump;
    // The order matters: the window must be known to be live before its type is asked, and its
    // type must be known before the unchecked cast below.
    if (window == nullptr || !IsLiveGump(window, __FILE__, __LINE__) || !window->IsBBGump())
        return nullptr;
    return static_cast<CBBGump*>(window);
}

void OpenBoard(PDSTRUCT* packet, int* offset)
{
    std::uint32_t serial = 0;
    char title[BOARD_NAME_WIDTH + 1];
    GetFromPacket(packet, offset, &serial);
    GetFromPacket(packet, offset, title, BOARD_NAME_WIDTH);
    if (PacketIsBad(packet, WHERE))
        return;
    CDynamicObj* const board = CObjectManager::GetDynamicObjById(serial);
    if (board == nullptr)
        return;
    // A repeated open only raises the window; the title just read is dropped.
    if (CBBGump* const open = BoardWindow(board)) {
        open->MoveToTop(0);
        return;
    }
    // A board's window is its container window: a container shown by another window keeps it.
    if (!board->IsContainer() || static_cast<CContainerObj*>(board)->pContainerGump != nullptr) {
        EKReport::warning("%s: 0x%08X is no container without a window, so no board opens.\n", WHERE, serial);
        return;
    }
    (EK_NEW CBBGump(board, title))->PutInGump(nullptr);
}

void AddSummary(PDSTRUCT* packet, int* offset)
{
    std::uint32_t boardSerial = 0, messageSerial = 0, parentSerial = 0;
    GetFromPacket(packet, offset, &boardSerial);
    GetFromPacket(packet, offset, &messageSerial);
    GetFromPacket(packet, offset, &parentSerial);
    const MESSAGE_TEXTS texts = ReadTexts(packet, offset);
    if (PacketIsBad(packet, WHERE))
        return;
    CBBGump* const board = BoardWindow(CObjectManager::GetDynamicObjById(boardSerial));
    CDynamicObj* const message = CObjectManager::GetDynamicObjById(messageSerial);
    if (board == nullptr || message == nullptr)
        return;
    // A reply whose parent the client does not know is still added, with parent 0, the same value
    // as for a message that names no parent.
    const bool parentExists = parentSerial != 0 && CObjectManager::GetDynamicObjById(parentSerial) != nullptr;
    board->AddMsg(message, parentExists ? parentSerial : 0, texts.author, texts.subject, texts.time);
}

// The poster's picture: its pairs past those a picture keeps are read past.
POSTER_PICTURE ReadPicture(PDSTRUCT* packet, int* offset)
{
    POSTER_PICTURE picture;
    std::uint8_t count = 0;
    GetFromPacket(packet, offset, &picture.body);
    GetFromPacket(packet, offset, &picture.hue);
    GetFromPacket(packet, offset, &count);
    // Every announced pair is read, because the line count follows directly after them. With two
    // pairs more than MAX_WORN, the last two move the offset but are not stored, and wornCount
    // stays at MAX_WORN.
    for (int i = 0; i < count; ++i) {
        std::uint16_t graphic = 0, hue = 0;
        GetFromPacket(packet, offset, &graphic);
        GetFromPacket(packet, offset, &hue);
        if (i < POSTER_PICTURE::MAX_WORN) {
            picture.worn[i][0] = graphic;
            picture.worn[i][1] = hue;
            picture.wornCount = i + 1;
        }
    }
    return picture;
}

void ShowBody(PDSTRUCT* packet, int* offset)
{
    std::uint32_t boardSerial = 0, messageSerial = 0;
    GetFromPacket(packet, offset, &boardSerial);
    GetFromPacket(packet, offset, &messageSerial);
    const MESSAGE_TEXTS texts = ReadTexts(packet, offset);
    const POSTER_PICTURE picture = ReadPicture(packet, offset);
    std::uint8_t lineCount = 0;
    GetFromPacket(packet, offset, &lineCount);
    if (PacketIsBad(packet, WHERE))
        return;
    CDynamicObj* const message = CObjectManager::GetDynamicObjById(messageSerial);
    // threadHack must be non-zero for a body to be shown, and it is cleared once the window is
    // built, so one setting admits one body. The early returns leave it set.
    if (message == nullptr || threadHack == 0)
        return;
    // One window per message: a body asked for again replaces the one shown.
    if (CGump* const shown = message->windows[CBBMsgGump::MESSAGE_WINDOW]) {
        if (!IsLiveGump(shown, __FILE__, __LINE__) || !shown->IsBBMsgGump())
            return;
        delete shown;
    }
    auto* const window = EK_NEW CBBMsgGump(message, threadHackId, texts.author, texts.subject, texts.time, picture, 0);
    threadHack = 0;
    for (int line = 0; line < lineCount; ++line) {
        char text[TEXT_BYTES];
        ReadCountedText(packet, offset, text);
        // A line cut off by the packet's end is not added, but the window is still shown with the
        // lines read before it.
        if (packet->bad)
            break;
        window->AddLine(text);
    }
    PacketIsBad(packet, WHERE);
    window->RedrawFrame();
    window->PutInGump(nullptr);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_BBOARD* packet)
{
    int offset = 0;
    std::uint8_t action = 0;
    GetFromPacket(packet, &offset, &action);
    if (PacketIsBad(packet, WHERE))
        return;
    switch (action) {
    case OPEN_BOARD: OpenBoard(packet, &offset); break;
    case SUMMARY: AddSummary(packet, &offset); break;
    case BODY: ShowBody(packet, &offset); break;
    // An action other than these three is ignored.
    default: break;
    }
}
