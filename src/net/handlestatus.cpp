// The player's status packets: the death packet (0x2C), which starts the death fade or, with
// action 1, ends the death screen.

#include "gui/gump.h"
#include "gui/gumpmanager.h"
#include "net/packetmanager.h"
#include "render/dirtyrects.h"
#include "world/obj.h"
#include "world/objectmanager.h"
#include "world/objecttexts.h"
#include "world/objectwindows.h"

namespace {

constexpr std::uint8_t DEATH_SCREEN_ENDS = 1;

void DeleteModalWindow()
{
    CGump* const modal = CGumpManager::modalGump;
    CGumpManager::modalGump = nullptr;
    if (modal != nullptr && IsLiveGump(modal, __FILE__, __LINE__))
        delete modal;
}

// The fade shows the dying world alone: no overhead text stays up.
void DeleteAllTexts()
{
    for (CObj* object = CObjectManager::masterObjectList; object != nullptr; object = object->pNextObj)
        object->DeleteBarks();
    ObjectTexts::DeleteChain(CGumpManager::pNullBarks);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_DEATH* packet)
{
    int offset = 0;
    std::uint8_t action = 0;
    GetFromPacket(packet, &offset, &action);
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_DEATH*)"))
        return;
    CGumpManager::HandleEscape();
    if (action == DEATH_SCREEN_ENDS) {
        DeleteModalWindow();
        return;
    }
    ObjectWindows::DeleteDragWindow(CObjectManager::pDragGump);
    CObjectManager::pDragGump = nullptr;
    DeleteModalWindow();
    fadingScreen = 1;
    DeleteAllTexts();
}
