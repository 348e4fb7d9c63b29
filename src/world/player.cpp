#include "world/player.h"

CPlayer* pPlayerObject = nullptr;

CPlayer::CPlayer(std::uint32_t theSerial, std::int32_t theBody, std::int32_t theIncrement)
    : serial(theSerial), body(theBody), increment(theIncrement)
{
}

CPlayer::~CPlayer()
{
    validWord = 0;
}
