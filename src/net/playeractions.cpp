/*
 * Sends the fixed help request and tells a test server by searching its name; a null name is not
 * one.
 */
#include "net/playeractions.h"

#include <cstring>

#include "net/sendpacket.h"

namespace {

constexpr std::uint8_t HELP_TYPE = 0;
constexpr const char* TEST_MARK = "(test)";

}  // namespace

void DoHelpRequest()
{
    SendPacketOf<PDSTRUCT_REQUEST_ASSIST>(HELP_TYPE, "");
}

bool CheckTestServer(const char* name)
{
    return name != nullptr && std::strstr(name, TEST_MARK) != nullptr;
}
