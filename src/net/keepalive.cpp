/*
 * Compares the main loop's clock with the last recorded second and sends a ping through the packet
 * manager when the gap is too long.
 */
#include "net/keepalive.h"

#include "app/app.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"

std::time_t lastPingTime = 0;

namespace {

constexpr std::time_t PING_INTERVAL_SECONDS = 60;

}  // namespace

void KeepAlive()
{
    if (isConnected == 0 && connectedToUserserv == 0) {
        lastPingTime = mainLoopSecs;
        return;
    }
    // A gap of exactly 60 still returns; 61 is the first that sends.
    if (mainLoopSecs - lastPingTime <= PING_INTERVAL_SECONDS)
        return;
    lastPingTime = mainLoopSecs;
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_PING> ping;
    PacketManager::MakePacket(&ping, 0);
    CApp::pSock->SendPacket(&ping);
}
