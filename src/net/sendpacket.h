#pragma once
// The one-line send of the player's commands and the windows' answers: a packet of a layout
// built from its fields (PacketManager::MakePacket) and sent on the connection.

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"

// Builds the packet and sends it on CApp::pSock; without a connection nothing is built or sent.
template <typename Layout, typename... Fields>
void SendPacketOf(Fields... fields)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<Layout> packet;
    PacketManager::MakePacket(&packet, fields...);
    CApp::pSock->SendPacket(&packet);
}
