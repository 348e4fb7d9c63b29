/*
 * Routes each framed packet by its type byte through a table built at compile time, so that the
 * HandlePacket overload for its layout runs on the same bytes.
 */
#include "net/packetmanager.h"

#include <array>

#include "foundation/ekreport.h"
#include "net/clientsock.h"
#include "net/steprequests.h"

PacketManager::DispatchObserver PacketManager::dispatchObserver = nullptr;

namespace {

using Handler = void (*)(PDSTRUCT* packet);

template <typename Layout>
void HandleAs(PDSTRUCT* packet)
{
    // A second view over the same bytes with its own bad flag: a read past the end marks this
    // layout, not the packet Dispatch was given.
    Layout layout(packet->data, packet->size);
    PacketManager::HandlePacket(&layout);
}

constexpr std::array<Handler, NUM_PACKET_TYPES> MakeHandlerTable()
{
    // Value-initialised, so a type without a row stays null and Dispatch drops it.
    std::array<Handler, NUM_PACKET_TYPES> table{};
#define EK_HANDLER_ROW(code, NAME) table[code] = &HandleAs<PDSTRUCT_##NAME>;
    EK_RECEIVED_PACKETS(EK_HANDLER_ROW)
#undef EK_HANDLER_ROW
    return table;
}

constexpr std::array<Handler, NUM_PACKET_TYPES> handlers = MakeHandlerTable();

}  // namespace

void PacketManager::startup()
{
    EKReport::message("PacketManager::startup: begin.\n");
    InstallStepRequests();
}

void PacketManager::shutdown()
{
    CClientSock::DeleteRetired();
}

void PacketManager::SetDispatchObserver(DispatchObserver observer)
{
    dispatchObserver = observer;
}

void PacketManager::Dispatch(PDSTRUCT* packet)
{
    if (dispatchObserver != nullptr)
        dispatchObserver(packet);
    const std::uint8_t type = packet->Type();
    if (IsKnownPacketType(type) && handlers[type] != nullptr)
        handlers[type](packet);
}
