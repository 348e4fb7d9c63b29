#pragma once
// What the serial of a received packet names: the player is the account's own serial
// (CApp::UserID), whatever the world lists.

#include <cstdint>

class CMobile;

bool IsPlayerSerial(std::uint32_t serial);
// The mobile a serial names: the player for the account's serial, else a listed mobile; null
// for none or for an object that is not a mobile.
CMobile* FindMobile(std::uint32_t serial);
