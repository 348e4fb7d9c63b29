// The server's small windows that answer nothing: a sign's text (0x8B), the popup help about an
// object (0xB7) and a web address (0xA5), which this platform only reports that it cannot open.

#include <string>
#include <vector>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "gui/helpgump.h"
#include "gui/signgump.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/gumpart.h"
#include "world/dynamicobj.h"
#include "world/objectmanager.h"

namespace {

constexpr int SIGN_X = 100;
constexpr int SIGN_Y = 100;

bool SignShown(const CDynamicObj* object)
{
    for (CGump* window = CGumpManager::contains; window != nullptr; window = window->pNext)
        if (window->IsSignGump() && window->pObj == object)
            return true;
    return false;
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_DISPLAY_SIGN* packet)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_DISPLAY_SIGN*)";
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t art = 0, titleLength = 0, textLength = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &art);
    GetFromPacket(packet, &offset, &titleLength);
    const std::string title = GetTextFromPacket(packet, &offset, titleLength);
    GetFromPacket(packet, &offset, &textLength);
    if (PacketIsBad(packet, WHERE))
        return;
    const std::string text = GetTrailingTextFromPacket(packet, &offset);
    CDynamicObj* const object = serial != 0 ? CObjectManager::GetDynamicObjById(serial) : nullptr;
    if (object != nullptr && SignShown(object))
        return;
    if (GumpArtSize(art).width == 0) {
        EKReport::warning("%s: gump art %u does not exist; no sign is shown.\n", WHERE, art);
        return;
    }
    (EK_NEW CSignGump(SIGN_X, SIGN_Y, art, title.c_str(), text.c_str(), object))->PutInGump(nullptr, 1);
}

// The text is this handler's own: the help window copies what it shows.
void PacketManager::HandlePacket(PDSTRUCT_HELP_UNICODE_TEXT* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(packet, &offset, &serial);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_HELP_UNICODE_TEXT*)"))
        return;
    // An odd last byte is half a unit: dropped.
    std::vector<std::uint16_t> text(static_cast<std::size_t>(BytesLeftInPacket(packet, offset) / 2));
    for (std::uint16_t& unit : text)
        GetFromPacket(packet, &offset, &unit);
    text.push_back(0);
    HelpGump::ShowAnswer(serial, text.data());
}

void PacketManager::HandlePacket(PDSTRUCT_WEB_BROWSE* packet)
{
    int offset = 0;
    const std::string address = GetTrailingTextFromPacket(packet, &offset);
    SwitchToWindowedMode();
    OpenWebBrowser(address.c_str());
}
