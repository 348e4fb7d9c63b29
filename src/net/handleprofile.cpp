// A character's profile (0xB8): its title and its two texts become a profile window, editable when
// it is the player's own. A profile of a character whose window is open is dropped.
//
// The title's 0 and each text's 0 unit are sought within the packet (a text without one ends with
// the packet, a lone last byte is not a unit), and at most ProfGump::TEXT_UNITS - 1 characters or
// units of each are kept.

#include <vector>

#include "app/app.h"
#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gumpmanager.h"
#include "ingame/profgump.h"
#include "net/packetmanager.h"
#include "render/gumpart.h"

namespace {

constexpr std::size_t KEPT = ProfGump::TEXT_UNITS - 1;

std::vector<char> ReadTitle(ByteCursor& bytes)
{
    std::vector<char> title;
    while (bytes.Remaining() > 0) {
        const char c = static_cast<char>(bytes.U8());
        if (c == '\0')
            break;
        if (title.size() < KEPT)
            title.push_back(c);
    }
    title.push_back('\0');
    return title;
}

// Units are big-endian on the wire.
std::vector<std::uint16_t> ReadUnits(ByteCursor& bytes)
{
    std::vector<std::uint16_t> text;
    while (bytes.Remaining() >= 2) {
        const std::uint8_t* unit = bytes.Take(2);
        const auto value = static_cast<std::uint16_t>(unit[0] << 8 | unit[1]);
        if (value == 0)
            break;
        if (text.size() < KEPT)
            text.push_back(value);
    }
    text.push_back(0);
    return text;
}

bool ProfileShown(std::uint32_t serial)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsProfileGump() && static_cast<ProfGump*>(window)->serial == serial)
            return true;
    return false;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_CHAR_PROFILE* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_CHAR_PROFILE*)") || ProfileShown(serial))
        return;
    if (GumpArtSize(ProfGump::FRAME_ART).width == 0) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_CHAR_PROFILE*): gump art %d does not exist; no "
                          "profile is opened.\n",
                          ProfGump::FRAME_ART);
        return;
    }
    const int start = PacketHeaderSize(packet->Type()) + offset;
    ByteCursor bytes(packet->data + start, static_cast<std::size_t>(packet->size - start));
    const std::vector<char> title = ReadTitle(bytes);
    const std::vector<std::uint16_t> fixedText = ReadUnits(bytes);
    const std::vector<std::uint16_t> profileText = ReadUnits(bytes);
    EK_NEW ProfGump(title.data(), fixedText.data(), profileText.data(), serial == CApp::UserID, serial);
}
