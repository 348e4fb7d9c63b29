/*
 * Turns requests of the world model into packets: each Send method returns early without a socket,
 * otherwise fills a packet of its own type on the stack and hands it to the socket. Nothing is
 * changed in the world here, and no result is returned to the caller. A scroll's spell takes
 * another path, through the spell casting code.
 */
#include "world/serverrequests.h"

#include "app/app.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/spellcasting.h"

namespace {

// Both queries use the same packet type, and this byte alone tells the server whether status or
// skills are wanted.
constexpr std::uint8_t STATUS_QUERY = 4;
constexpr std::uint8_t SKILLS_QUERY = 5;

}  // namespace

void ServerRequests::SendUse(std::uint32_t serial)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_OBJUSE> packet;
    PacketManager::MakePacket(&packet, serial);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::SendLook(std::uint32_t serial)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_LOOK> packet;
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

void ServerRequests::SendDrop(std::uint32_t serial, std::uint16_t x, std::uint16_t y, std::int8_t z,
                              std::uint32_t container)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_DROPOBJ> packet;
    PacketManager::MakePacket(&packet, serial, x, y, z, container);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::SendEquip(std::uint32_t serial, std::uint8_t layer, std::uint32_t mobile)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQ_OBJEQUIP> packet;
    PacketManager::MakePacket(&packet, serial, layer, mobile);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::SendStatusQuery(std::uint32_t serial)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_CLIENTQUERY> packet;
    PacketManager::MakePacket(&packet, STATUS_QUERY, serial);
    CApp::pSock->SendPacket(&packet);
}

void ServerRequests::SendSkillsQuery(std::uint32_t serial)
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_CLIENTQUERY> packet;
    PacketManager::MakePacket(&packet, SKILLS_QUERY, serial);
    CApp::pSock->SendPacket(&packet);
    // Set only once the request has been handed over; the early return above leaves it untouched,
    // so without a socket no answer is expected.
    skillsRequestHack = 1;
}

void ServerRequests::CastScroll(int targetKind, std::uint32_t scrollSerial)
{
    // No socket test here: the call goes straight on, with the word "scroll" as the source of the
    // spell.
    StartCastingSpell("scroll", targetKind, scrollSerial);
}
