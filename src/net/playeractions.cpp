#include "net/playeractions.h"

#include <cstring>

#include "app/app.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"

namespace {

constexpr std::uint8_t HELP_TYPE = 0;
constexpr const char* TEST_MARK = "(test)";

}  // namespace

void DoHelpRequest()
{
    if (CApp::pSock == nullptr)
        return;
    PacketStorage<PDSTRUCT_REQUEST_ASSIST> request;
    PacketManager::MakePacket(&request, HELP_TYPE, "");
    CApp::pSock->SendPacket(&request);
}

bool CheckTestServer(const char* name)
{
    return name != nullptr && std::strstr(name, TEST_MARK) != nullptr;
}
