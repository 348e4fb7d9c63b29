// The windows the server lays out itself (0xB0): a layout text and a list of UTF-16 texts.

#include <string>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/genericgump.h"
#include "net/packetmanager.h"

namespace {

constexpr int UNIT_BYTES = 2;

// The texts of the list, each in host order with its 0 unit; empty, the packet bad, when the
// list runs past the packet's end.
std::vector<std::vector<std::uint16_t>> ReadTexts(PDSTRUCT* packet, int* offset)
{
    std::uint16_t count = 0;
    GetFromPacket(packet, offset, &count);
    // Every text takes at least its length field: a count the bytes left cannot hold is a lie.
    if (count > BytesLeftInPacket(packet, *offset) / UNIT_BYTES) {
        packet->bad = true;
        return {};
    }
    std::vector<std::vector<std::uint16_t>> texts(count);
    for (std::vector<std::uint16_t>& text : texts) {
        std::uint16_t length = 0;
        GetFromPacket(packet, offset, &length);
        if (length > BytesLeftInPacket(packet, *offset) / UNIT_BYTES) {
            packet->bad = true;
            return {};
        }
        text.resize(length);
        for (std::uint16_t& unit : text)
            GetFromPacket(packet, offset, &unit);
        text.push_back(0);
    }
    return texts;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_GENERIC_GUMP* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_GENERIC_GUMP*)";
    int offset = 0;
    std::uint32_t serial = 0, windowId = 0;
    std::int32_t x = 0, y = 0;
    std::uint16_t layoutLength = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &windowId);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &layoutLength);
    // The layout is copied up to its 0, and so has one whether or not the server sent it.
    const std::string layout = GetTextFromPacket(packet, &offset, layoutLength);
    const std::vector<std::vector<std::uint16_t>> texts = ReadTexts(packet, &offset);
    if (PacketIsBad(packet, WHERE))
        return;
    std::vector<const std::uint16_t*> textList;
    for (const std::vector<std::uint16_t>& text : texts)
        textList.push_back(text.data());
    EK_NEW GenericGump(x, y, layout.c_str(), textList.data(), static_cast<int>(textList.size()), serial, windowId);
}
