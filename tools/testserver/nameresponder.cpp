/*
 * Reads the serial out of a name request and builds the packet that answers it with a name,
 * keeping no state between the two.
 */
#include "nameresponder.h"

namespace testserver {

namespace {

// The type byte and the two length bytes come before the serial.
constexpr std::size_t SERIAL_OFFSET = 3;
constexpr std::size_t REQUEST_LENGTH = 7;

}  // namespace

std::uint32_t NameRequestSerial(const WirePacket& request)
{
    return request.size() >= REQUEST_LENGTH ? Field(request, SERIAL_OFFSET, 4) : 0;
}

WirePacket MobileNameAnswer(std::uint32_t serial, const char* name)
{
    return Writer(MOBILE_NAME).U32(serial).Text(name).Variable();
}

}  // namespace testserver
