/*
 * Resolves a serial to a mobile, the player's before the world's list.
 */
#include "net/packetserials.h"

#include "app/app.h"
#include "world/objectmanager.h"
#include "world/player.h"

bool IsPlayerSerial(std::uint32_t serial)
{
    return serial == CApp::UserID;
}

CMobile* FindMobile(std::uint32_t serial)
{
    if (IsPlayerSerial(serial))
        return pPlayerObject;
    CDynamicObj* found = CObjectManager::GetDynamicObjById(serial);
    // static_cast checks nothing at run time, so IsMobile must come first.
    return found != nullptr && found->IsMobile() ? static_cast<CMobile*>(found) : nullptr;
}
