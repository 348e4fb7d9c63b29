/*
 * Turns the world model's two movement requests into packets and puts them on the client's socket.
 * The functions are reached through moveHooks once InstallStepRequests has run, and a request made
 * while there is no socket is dropped, not queued.
 */
#include "net/steprequests.h"

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "world/movehooks.h"

namespace {

void SendWalkRequest(std::uint8_t direction, std::uint8_t sequence)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_MOVE> packet;
    PacketManager::MakePacket(&packet, direction, sequence);
    CApp::pSock->SendPacket(&packet);
}

void SendResyncRequest()
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_OK_MOVE> packet;
    PacketManager::MakePacket(&packet);
    CApp::pSock->SendPacket(&packet);
}

}  // namespace

void InstallStepRequests()
{
    moveHooks.sendWalkRequest = SendWalkRequest;
    moveHooks.sendResyncRequest = SendResyncRequest;
}
