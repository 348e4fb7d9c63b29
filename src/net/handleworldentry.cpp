// The game server lets the player in: the world entry 0x1B places the player and closes the front
// end; the login-complete packet 0x55 starts the game.
#include <algorithm>
#include <string>

#include "app/app.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "ingame/textmanager.h"
#include "net/clientsock.h"
#include "net/loginroad.h"
#include "net/loginscreens.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "platform/platform.h"
#include "render/dirtyrects.h"
#include "render/drawmanager.h"
#include "world/mapmanager.h"
#include "world/player.h"

namespace {

constexpr int WELCOME_FONT = 3;

// The packet's fields as plain values, so that the map number and bounds can be corrected before
// anything else sees them.
struct LOGIN_CONFIRM {
    std::uint32_t serial = 0;
    std::uint16_t body = 0;
    std::uint16_t x = 0;
    std::uint16_t y = 0;
    std::uint16_t z = 0;
    std::uint8_t direction = 0;
    std::uint8_t map = 0;
    std::uint16_t bounds[4] = {};  // x, y, width, height
};

// The reads share one running offset, so their order must stay that of the packet: dropping or
// swapping one shifts every field after it. The result means nothing until the caller has checked
// the packet.
LOGIN_CONFIRM ReadLoginConfirm(PDSTRUCT_LOGIN_CONFIRM* packet)
{
    LOGIN_CONFIRM confirm;
    int offset = 0;
    std::uint32_t unused = 0;
    GetFromPacket(packet, &offset, &confirm.serial);
    GetFromPacket(packet, &offset, &unused);
    GetFromPacket(packet, &offset, &confirm.body);
    GetFromPacket(packet, &offset, &confirm.x);
    GetFromPacket(packet, &offset, &confirm.y);
    GetFromPacket(packet, &offset, &confirm.z);
    GetFromPacket(packet, &offset, &confirm.direction);
    GetFromPacket(packet, &offset, &confirm.map);
    // Read only to move the offset on to the bounds.
    GetFromPacket(packet, &offset, &unused);
    for (std::uint16_t& bound : confirm.bounds)
        GetFromPacket(packet, &offset, &bound);
    return confirm;
}

// The map number and bounds of the packet, kept within the map that exists.
void ClampToTheMap(LOGIN_CONFIRM& confirm)
{
    if (confirm.map >= MapManager::NUM_MAPS) {
        EKReport::warning("PacketManager::HandlePacket(LOGIN_CONFIRM): map %u does not exist; map 0 is used.\n",
                          static_cast<unsigned>(confirm.map));
        confirm.map = 0;
    }
    // In the order of the bounds: entry 0 goes with x and width, entry 1 with y and height.
    const int limits[2] = {MapManager::mapWidth, MapManager::mapHeight};
    for (int axis = 0; axis < 2; ++axis) {
        std::uint16_t& start = confirm.bounds[axis];
        std::uint16_t& size = confirm.bounds[axis + 2];
        const int limit = limits[axis];
        // The start is tested first, so that the subtraction cannot go below zero. With a limit of
        // 1000, start 900 and size 200 become 900 and 100; start 1200 becomes 1000 with size 0.
        if (start <= limit && size <= limit - start)
            continue;
        EKReport::warning("PacketManager::HandlePacket(LOGIN_CONFIRM): the map bounds %u+%u pass the map's %d "
                          "cells; cut to it.\n",
                          static_cast<unsigned>(start), static_cast<unsigned>(size), limit);
        start = static_cast<std::uint16_t>(std::min<int>(start, limit));
        size = static_cast<std::uint16_t>(limit - start);
    }
}

// Without a player object this logs an error and goes on: the user id, the reset and the map
// position still take effect.
void PlacePlayer(const LOGIN_CONFIRM& confirm)
{
    CApp::UserID = confirm.serial;
    if (pPlayerObject != nullptr)
        pPlayerObject->Identify(confirm.serial, confirm.body, pPlayerObject->increment);
    else
        EKReport::error("PacketManager::HandlePacket(LOGIN_CONFIRM): there is no player object.\n");
    CApp::ResetAll();
    if (pPlayerObject != nullptr) {
        pPlayerObject->direction = confirm.direction;
        // The packet's z is read unsigned and its bits are taken as signed here: 0xFFFB is -5.
        pPlayerObject->locZ = static_cast<std::int16_t>(confirm.z);
        // A player still in the world is taken out first, so that ToWorld starts from the void in
        // either case.
        if (pPlayerObject->inVoid == 0)
            pPlayerObject->ToVoid();
        pPlayerObject->ToWorld(Coords(confirm.x, confirm.y, static_cast<std::int16_t>(confirm.z)));
    }
    MapManager::point_at(confirm.x, confirm.y, confirm.z, confirm.map);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_LOGIN_CONFIRM* packet)
{
    LOGIN_CONFIRM confirm = ReadLoginConfirm(packet);
    // Checked after the reads and before the first use of their values: a bad packet changes
    // neither the player nor the map bounds, and the front end stays open.
    if (PacketIsBad(packet, "PacketManager::HandlePacket(LOGIN_CONFIRM)"))
        return;
    ClampToTheMap(confirm);
    // The login server's connection went when the relay replaced it (CClientSock::Retire).
    setWindowText((std::string(CApp::name) + " (" + curServerName + ")").c_str());
    // These must follow the clamping, as they take the bounds as they stand.
    MapManager::boundX = confirm.bounds[0];
    MapManager::boundY = confirm.bounds[1];
    MapManager::boundW = confirm.bounds[2];
    MapManager::boundH = confirm.bounds[3];
    PlacePlayer(confirm);

    CLoginScreens& screens = CLoginScreens::Current();
    screens.SetLoggingIn(false);
    screens.CloseFrontEnd();
    TextManager::ShowTextMessage(0, WELCOME_FONT, "Welcome to Solvan Online!");
    ClearMainBitmap();
    isConnected = 1;
    DrawManager::CalcPopAltitude();
    // The tip request goes out only when tips are switched on and there is a socket to send it.
    if (glb_fShowTips && CApp::pSock != nullptr) {
        PacketStorage<PDSTRUCT_REQ_TIP> tip;
        PacketManager::MakePacket(&tip, static_cast<std::uint16_t>(glb_LastTip), std::uint8_t{1});
        CApp::pSock->SendPacket(&tip);
    }
}

// The packet's content is not used; its arrival is the signal.
void PacketManager::HandlePacket(PDSTRUCT_LOGIN_COMPLETE*)
{
    // When the hint window takes over the start, the game is not started here.
    if (!CLoginScreens::Current().DeferStartToHintWindow())
        StartGame();
}
