/*
 * Sets up and tears down the player's mobile, and marks each mobile in the master list dirty when
 * the player's notoriety changes.
 */
#include "world/player.h"

#include "world/objectmanager.h"

CPlayer* pPlayerObject = nullptr;

CPlayer::CPlayer() = default;

CPlayer::CPlayer(std::uint32_t theSerial, std::uint16_t body, std::int8_t theIncrement)
    : CMobile(theSerial, body, theIncrement)
{
    warMode = 0;
}

CPlayer::~CPlayer()
{
    // The pointer may already name another player object, which must stay reachable.
    if (pPlayerObject == this)
        pPlayerObject = nullptr;
}

void CPlayer::SetNotoriety(int value)
{
    notoriety = value;
    for (CMobile* mobile = CObjectManager::masterMobileList; mobile != nullptr; mobile = mobile->pNextMobile)
        mobile->Dirty();
}
