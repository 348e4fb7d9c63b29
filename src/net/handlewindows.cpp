// The windows the server opens for an object (0x24): containers and the other windows of the
// window manager by window id; and a mobile's paperdoll (0x88).

#include "app/app.h"
#include "foundation/memorymanager.h"
#include "foundation/ekreport.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "ingame/paperdollgump.h"
#include "net/packetmanager.h"
#include "net/packetserials.h"
#include "render/gumpart.h"
#include "world/objectmanager.h"
#include "platform/platform.h"
#include "world/player.h"

namespace {

constexpr std::uint32_t NO_OBJECT = 0xFFFFFFFFu;
constexpr std::uint16_t SPELL_BOOK = 0xFFFF;
constexpr std::uint16_t PAPERDOLL = 10;
constexpr std::uint16_t BUY_WINDOW = 48;
constexpr std::uint16_t SMALL_MAP = 5010;
constexpr std::uint16_t LARGE_MAP = 5011;
constexpr std::uint16_t PLAIN_ART = 500;
constexpr std::uint16_t PLAIN_ART_2 = 501;
constexpr std::uint32_t MAP_OPEN = 1;
constexpr std::uint32_t MAP_CLOSE = 0;

CDynamicObj* FindObject(std::uint32_t serial)
{
    if (serial == CApp::UserID && pPlayerObject != nullptr)
        return pPlayerObject;
    return CObjectManager::GetDynamicObjById(serial);
}

void ToggleMap(CDynamicObj* object, std::uint32_t serial, std::uint16_t id)
{
    if (serial == MAP_OPEN) {
        CGumpManager::OpenGump(object, id, nullptr, 0);
    } else if (serial == MAP_CLOSE && CGumpManager::pRadarGump != nullptr) {
        delete CGumpManager::pRadarGump;
        CGumpManager::pRadarGump = nullptr;
    }
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t id = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &id);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP*)"))
        return;
    if (serial == NO_OBJECT) {
        CGumpManager::OpenGump(nullptr, id, nullptr, 0);
        return;
    }
    CDynamicObj* const object = FindObject(serial);
    if (id == SPELL_BOOK) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_OPEN_GUMP*): the spell book of 0x%08X has no window "
                          "yet.\n",
                          serial);
        return;
    }
    if (id == SMALL_MAP || id == LARGE_MAP) {
        ToggleMap(object, serial, id);
        return;
    }
    if (id == PAPERDOLL || id == BUY_WINDOW)
        CGumpManager::OpenGump(object, id, nullptr, 0);
    if (id == PLAIN_ART || id == PLAIN_ART_2)
        CGumpManager::OpenGump(object, id, nullptr, 0);
    else if (object != nullptr && object->IsContainer())
        CGumpManager::OpenGump(object, id, nullptr, 1);
}

// A mobile's doll opens at the top right corner, sized by the art the server names for it (the
// player's, or another mobile's); an open one is raised.
void PacketManager::HandlePacket(PDSTRUCT_OPEN_PAPERDOLL* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_OPEN_PAPERDOLL*)";
    int offset = 0;
    std::uint32_t serial = 0;
    char title[CPaperdollGump::TITLE_BYTES + 1] = {};
    std::uint8_t flags = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, title, CPaperdollGump::TITLE_BYTES);
    GetFromPacket(packet, &offset, &flags);
    if (PacketIsBad(packet, WHERE))
        return;
    CMobile* const mobile = FindMobile(serial);
    if (mobile == nullptr)
        return;
    if (CGump* open = CGumpManager::GumpIsOpen(mobile, 1, 0, CGumpManager::contains)) {
        open->MaximizeParentGump();
        open->MoveToTop(0);
        return;
    }
    const int art = mobile->IsPlayer() ? CPaperdollGump::OWN_WINDOW_ART : CPaperdollGump::OTHER_WINDOW_ART;
    const GumpSize size = GumpArtSize(art);
    if (size.width <= 0 || !PaperdollArtExists()) {
        EKReport::warning("%s: the paperdoll's art is missing; nothing is opened.\n", WHERE);
        return;
    }
    (EK_NEW CPaperdollGump(screenWidth - size.width, 0, nullptr, mobile, title, flags))->PutInGump(nullptr);
}
