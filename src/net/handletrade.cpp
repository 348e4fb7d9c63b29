// The secure trade (0x6F): its start with a partner, the accept states of both sides and its end.

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "ingame/containergump.h"
#include "ingame/tradegump.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "world/containerobj.h"
#include "world/mobile.h"
#include "world/objectmanager.h"

namespace {

// Reads the one trade packet and turns its action into opening, deleting or updating a trade
// window. The three numbers after the action change meaning with it: a start carries the partner's
// serial and the two trade containers, a cancel only needs a container's serial, and an accept has
// that serial followed by two flags. No trade state is kept here, so a later packet finds its
// window again through the container.
constexpr int NAME_WIDTH = 30;

// The trade window that shows the trade container `serial`, or null.
CTradeGump* TradeWindowOf(std::uint32_t serial)
{
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    if (object == nullptr || !object->IsContainer())
        return nullptr;
    // The way leads from the container to its own window and from there to the trade window; a gap
    // at either step gives null, and the callers then do nothing.
    CContainerGump* const side = AsContainerWindow(static_cast<CContainerObj*>(object)->pContainerGump);
    return side != nullptr ? AsTradeWindow(side->tradeWindow) : nullptr;
}

void Decline(std::uint32_t firstContainer)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_TRADE> decline;
    PacketManager::MakePacket(&decline, CTradeGump::CANCEL, firstContainer, 0, 0);
    CApp::pSock->SendPacket(&decline);
}

// An unknown or non-mobile partner ends the start without a reply, while an ignored player or
// missing art sends a cancel for the first container, so the server learns that no window opened.
void StartTrade(std::uint32_t serial, std::uint32_t first, std::uint32_t second, const char* name)
{
    constexpr const char* WHERE = "PacketManager::HandlePacket(PDSTRUCT_TRADE*)";
    CDynamicObj* const partner = CObjectManager::GetDynamicObjById(serial);
    if (partner == nullptr || !partner->IsMobile())
        return;
    if (IgnoringPlayer(serial)) {
        EKReport::notice("%s: a trade offered by the ignored 0x%08X is declined.\n", WHERE, serial);
        Decline(first);
        return;
    }
    if (!CTradeGump::CanOpen()) {
        EKReport::warning("%s: the trade window's art does not exist; the trade is declined.\n", WHERE);
        Decline(first);
        return;
    }
    (EK_NEW CTradeGump(static_cast<CMobile*>(partner), first, second, name))->PutInGump(nullptr, 1);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_TRADE* packet)
{
    int offset = 0;
    std::uint8_t action = 0, hasName = 0;
    std::uint32_t serial = 0, first = 0, second = 0;
    // The extra byte stays 0, so a name that fills all 30 bytes is still terminated.
    char name[NAME_WIDTH + 1] = {};
    GetFromPacket(packet, &offset, &action);
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &first);
    GetFromPacket(packet, &offset, &second);
    GetFromPacket(packet, &offset, &hasName);
    if (hasName != 0)
        GetFromPacket(packet, &offset, name, NAME_WIDTH);
    // One check after the last read covers all the fields, so it must stay ahead of their first
    // use.
    if (PacketIsBad(packet, "PacketManager::HandlePacket(PDSTRUCT_TRADE*)"))
        return;
    switch (action) {
    case CTradeGump::START:
        StartTrade(serial, first, second, hasName != 0 ? name : nullptr);
        return;
    case CTradeGump::CANCEL:
        if (CTradeGump* const trade = TradeWindowOf(serial))
            delete trade;
        return;
    case CTradeGump::ACCEPT:
        // Here the two container fields are read as flags, and any nonzero value counts as
        // accepted: 0 and 1 give false and true.
        if (CTradeGump* const trade = TradeWindowOf(serial))
            trade->SetAccepted(first != 0, second != 0);
        return;
    default:
        return;
    }
}
