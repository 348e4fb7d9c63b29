#pragma once
// The scripted world's answers to name requests (0x98): a text field that takes a player (the
// ignore list's rows) asks for the name of the mobile the player targeted for it.

#include <cstdint>

#include "wirewriter.h"

namespace testserver {

constexpr std::uint8_t MOBILE_NAME = 0x98;

// The serial a name request (0x98, its length, the serial) asks about; 0 for a short packet.
std::uint32_t NameRequestSerial(const WirePacket& request);
// The answer: 0x98, its length, the serial and the name with its 0.
WirePacket MobileNameAnswer(std::uint32_t serial, const char* name);

}  // namespace testserver
