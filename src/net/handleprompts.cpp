// The server's questions: the text prompt answered on the speech line (0x9A), the item and text
// menus (0x7C) and the text query (0xAB). Each menu and query answers exactly once.

#include <climits>
#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "ingame/objpickergump.h"
#include "ingame/stringpickergump.h"
#include "ingame/stringquerygump.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "render/gumpart.h"

namespace {

// One menu line as it came off the packet. OpenItemMenu and OpenTextMenu split a list of these
// into parallel arrays. graphic has two uses: art for an item menu, a plain value for a text menu.
struct MENU_ENTRY {
    std::uint16_t graphic = 0;
    std::uint16_t hue = 0;
    std::string text;
};

// A menu that cannot be shown is answered at once, as if nothing were chosen.
void AnswerNothingChosen(std::uint32_t serial, std::uint16_t menuId)
{
    // With no socket there is nobody to answer, so the menu is simply dropped.
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_PICKEDOBJ> answer;
    // The serial and menu id go back as they came, so the answer names its menu; the three zeros
    // after them stand for no choice.
    PacketManager::MakePacket(&answer, serial, menuId, 0, 0, 0);
    CApp::pSock->SendPacket(&answer);
}

bool ArtExists(int art, const char* where)
{
    // A width of 0 is how a missing piece of art shows itself here.
    if (GumpArtSize(art).width > 0)
        return true;
    EKReport::warning("%s: gump art %d does not exist; the window is not opened.\n", where, art);
    return false;
}

void OpenItemMenu(const std::string& question, std::uint32_t serial, std::uint16_t menuId,
                  const std::vector<MENU_ENTRY>& entries)
{
    // Index i in each array belongs to entry i. The strings are not copied here: texts points into
    // entries, so entries must stay alive and unchanged while the window is being constructed.
    std::vector<std::uint16_t> graphics, hues;
    std::vector<const char*> texts;
    for (const MENU_ENTRY& entry : entries) {
        graphics.push_back(entry.graphic);
        hues.push_back(entry.hue);
        texts.push_back(entry.text.c_str());
    }
    (EK_NEW CObjPickerGump(0, 0, question.c_str(), serial, menuId, static_cast<int>(entries.size()), graphics.data(),
                           hues.data(), texts.data()))
        ->PutInGump(nullptr, 1);
}

void OpenTextMenu(const std::string& question, std::uint32_t serial, std::uint16_t menuId,
                  const std::vector<MENU_ENTRY>& entries)
{
    // The hues read from the packet are not passed on to a text menu.
    std::vector<std::uint16_t> values;
    std::vector<const char*> texts;
    for (const MENU_ENTRY& entry : entries) {
        values.push_back(entry.graphic);
        texts.push_back(entry.text.c_str());
    }
    auto* menu = EK_NEW CStringPickerGump(question.c_str(), serial, menuId, static_cast<int>(entries.size()),
                                          values.data(), texts.data());
    menu->PutInGump(nullptr, 1);
    // Unlike the item menu, the text menu is registered as the modal window, which is why its
    // pointer is kept after it is put up.
    CGumpManager::modalGump = menu;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_TEXT_ENTRY* packet)
{
    int offset = 0;
    std::uint32_t serial = 0, promptId = 0, unused = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &promptId);
    GetFromPacket(packet, &offset, &unused);
    // This test comes before the three globals are written, so a bad packet leaves an earlier
    // prompt as it was.
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_TEXT_ENTRY*)"))
        return;
    bTextEntryHack = 1;
    TextEntryObjId = serial;
    TextEntryId = promptId;
}

void PacketManager::HandlePacket(PDSTRUCT_OBJPICKER* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_OBJPICKER*)";
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t menuId = 0;
    std::uint8_t questionLength = 0, count = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &menuId);
    GetFromPacket(packet, &offset, &questionLength);
    const std::string question = GetTextFromPacket(packet, &offset, questionLength);
    GetFromPacket(packet, &offset, &count);
    // The count is a single byte, so at most 255 entries are created before the packet has been
    // checked.
    std::vector<MENU_ENTRY> entries(count);
    for (MENU_ENTRY& entry : entries) {
        std::uint8_t textLength = 0;
        GetFromPacket(packet, &offset, &entry.graphic);
        GetFromPacket(packet, &offset, &entry.hue);
        GetFromPacket(packet, &offset, &textLength);
        entry.text = GetTextFromPacket(packet, &offset, textLength);
    }
    // The reads above are not tested one by one. This one check covers the question and every
    // entry, and it has to come before any of them is used.
    if (PacketIsBad(packet, WHERE))
        return;
    // This must stay ahead of entries.front(), which needs at least one entry.
    if (entries.empty()) {
        EKReport::warning("%s: menu %u of 0x%08X has no entries; answered with none chosen.\n", WHERE, menuId, serial);
        AnswerNothingChosen(serial, menuId);
        return;
    }
    // The first entry alone picks the kind of menu: graphics 0, 5, 7 open a text menu, while 5, 0,
    // 7 open an item menu.
    if (entries.front().graphic != 0) {
        if (ArtExists(CObjPickerGump::FRAME_ART, WHERE))
            OpenItemMenu(question, serial, menuId, entries);
        else
            AnswerNothingChosen(serial, menuId);
        return;
    }
    OpenTextMenu(question, serial, menuId, entries);
}

void PacketManager::HandlePacket(PDSTRUCT_STRING_QUERY* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_STRING_QUERY*)";
    int offset = 0;
    std::uint32_t serial = 0, limit = 0;
    std::uint16_t queryId = 0, promptLength = 0, descriptionLength = 0;
    std::uint8_t flags = 0, style = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &queryId);
    GetFromPacket(packet, &offset, &promptLength);
    const std::string prompt = GetTextFromPacket(packet, &offset, promptLength);
    GetFromPacket(packet, &offset, &flags);
    GetFromPacket(packet, &offset, &style);
    GetFromPacket(packet, &offset, &limit);
    // The length is read to move the offset past it; the description is then taken as the trailing
    // text, without this number.
    GetFromPacket(packet, &offset, &descriptionLength);
    if (PacketIsBad(packet, WHERE))
        return;
    const std::string description = GetTrailingTextFromPacket(packet, &offset);
    if (!ArtExists(CStringQueryGump::FRAME_ART, WHERE))
        return;
    // The wire value is unsigned, the window's is signed. Anything above INT_MAX is held there
    // rather than turning negative: 0xFFFFFFFF becomes 2147483647, while 20 stays 20.
    const std::int32_t shownLimit = limit > INT_MAX ? INT_MAX : static_cast<std::int32_t>(limit);
    (EK_NEW CStringQueryGump(serial, queryId, prompt.c_str(), flags, style, shownLimit, description.c_str()))
        ->PutInGump(nullptr, 1);
}
