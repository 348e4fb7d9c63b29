// The server's hue picker (0x95): a picker that shows an item in the chosen hue and answers with
// the same packet type when it closes.

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/huegump.h"
#include "net/packetmanager.h"
#include "render/gumpart.h"

void PacketManager::HandlePacket(PDSTRUCT_HUEPICKER* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t id = 0, graphic = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &id);
    GetFromPacket(packet, &offset, &graphic);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_HUEPICKER*)"))
        return;
    // The picker is made of its art: without it the server's request cannot be shown.
    if (GumpArtSize(CHueGump::FRAME_ART).width == 0) {
        EKReport::warning("PacketManager::HandlePacket(PDSTRUCT_HUEPICKER*): gump art %d does not exist; no hue "
                          "picker is opened.\n",
                          CHueGump::FRAME_ART);
        return;
    }
    (EK_NEW CHueGump(serial, id, graphic))->PutInGump(nullptr, 1);
}
