#include "world/serverrequests.h"

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "net/spellcasting.h"

void ServerRequests::SendUse(std::uint32_t serial)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_OBJUSE> packet;
    PacketManager::MakePacket(&packet, serial);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::SendPickUp(std::uint32_t serial, std::uint16_t amount)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_GETOBJ> packet;
    PacketManager::MakePacket(&packet, serial, amount);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::CastScroll(int targetKind, std::uint32_t scrollSerial)
{
    StartCastingSpell("scroll", targetKind, scrollSerial);
}
