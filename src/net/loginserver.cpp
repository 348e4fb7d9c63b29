#include "net/loginserver.h"

#include "app/loginservers.h"
#include "foundation/ekreport.h"
#include "net/netglobals.h"
#include "net/resolver.h"
#include "platform/platform.h"

void ChooseServer(int backup)
{
    EKReport::rawMessage("File:%s, Function:ChooseServer: begin.\n", "loginserver.cpp");
    isConnected = 0;
    connectedToUserserv = 0;

    const int count = backup != 0 ? numBackupLoginServs : numLoginServs;
    if (count <= 0) {
        EKReport::error("ChooseServer: no %slogin server is configured.\n", backup != 0 ? "backup " : "");
        programShutdown = 1;
        return;
    }
    int& entry = backup != 0 ? currentBackupLoginServ : currentLoginServ;
    if (entry < 0 || entry >= count)
        entry = 0;
    const std::uint32_t address = backup != 0 ? backupLoginServerIP[entry] : loginServerIP[entry];
    if (address != 0) {
        serverIP = address;
        serverPort = backup != 0 ? backupLoginServerPort[entry] : loginServerPort[entry];
        return;
    }
    unsigned int a = 0;
    unsigned int b = 0;
    unsigned int c = 0;
    unsigned int d = 0;
    unsigned int port = 0;
    LookupAddress(backup != 0 ? backupLoginServerHost[entry] : loginServerHost[entry], &a, &b, &c, &d, &port);
    serverIP = PackAddress(a, b, c, d);
    serverPort = static_cast<std::uint16_t>(port);
}
