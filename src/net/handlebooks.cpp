// The books the server opens and fills: the header (0x93) opens a book's window or renames it, the
// pages (0x66) go into the open window's page records. A spell book is no book of pages here.

#include <cstdint>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "foundation/textcopy.h"
#include "gui/gumpmanager.h"
#include "ingame/bookgump.h"
#include "net/packetmanager.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"

namespace {

constexpr int TITLE_WIDTH = 60;
constexpr int AUTHOR_WIDTH = 30;

// The first top-level book window that shows the object (a spell book among them), or null.
CBookGump* OpenBookOf(const CDynamicObj* object)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsBookGump() && window->pObj == object)
            return static_cast<CBookGump*>(window);
    return nullptr;
}

// One page of 0x66: its lines go into `record` (null: read past), at most a page's lines kept,
// each cut to its slot. False when the page runs past the packet.
bool ReadPage(PDSTRUCT* packet, int* offset, BOOK_PAGE* record)
{
    std::uint16_t lineCount = 0;
    GetFromPacket(packet, offset, &lineCount);
    for (int line = 0; line < lineCount && !packet->bad; ++line) {
        char* text = nullptr;
        GetFromPacket(packet, offset, &text);
        if (record != nullptr && line < BOOK_PAGE::MAX_LINES && !packet->bad)
            CopyBounded(record->lines[line], BOOK_PAGE::LINE_BYTES, text);
    }
    if (packet->bad)
        return false;
    if (record != nullptr) {
        const int kept = lineCount < BOOK_PAGE::MAX_LINES ? lineCount : BOOK_PAGE::MAX_LINES;
        for (int line = kept; line <= BOOK_PAGE::MAX_LINES; ++line)
            record->lines[line][0] = '\0';
        record->lineCount = static_cast<std::uint16_t>(kept);
    }
    return true;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_BOOKHDR* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint8_t writable = 0;
    std::uint16_t pageCount = 0;
    char title[TITLE_WIDTH + 1];
    char author[AUTHOR_WIDTH + 1];
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &writable);
    GetFromPacket(packet, &offset, &pageCount);
    GetFromPacket(packet, &offset, title, TITLE_WIDTH);
    GetFromPacket(packet, &offset, author, AUTHOR_WIDTH);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_BOOKHDR*)"))
        return;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr)
        return;
    // A spell book has no title to take.
    if (CBookGump* const open = OpenBookOf(object)) {
        if (!open->IsSpellBookGump())
            open->SetHeader(title, author);
        return;
    }
    // The book takes the object's first window; one already there keeps it.
    if (object->windows[0] != nullptr) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_BOOKHDR*): 0x%08X is shown by another window, so no "
                          "book opens.\n",
                          serial);
        return;
    }
    (EK_NEW CBookGump(0, 0, CBookGump::BOOK_ART, object, title, author, pageCount, writable))->PutInGump(nullptr);
}

void PacketManager::HandlePacket(PDSTRUCT_BOOKPAGE* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t pageCount = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &pageCount);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_BOOKPAGE*)"))
        return;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    CBookGump* const book = object != nullptr ? OpenBookOf(object) : nullptr;
    if (book == nullptr || book->IsSpellBookGump())
        return;
    for (int i = 0; i < pageCount; ++i) {
        std::uint16_t page = 0;
        GetFromPacket(packet, &offset, &page);
        BOOK_PAGE* const record = packet->bad ? nullptr : book->PageRecord(page);
        if (!ReadPage(packet, &offset, record))
            break;
        if (record != nullptr)
            book->PageReceived(page);
    }
    PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_BOOKPAGE*)");
}
