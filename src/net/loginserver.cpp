/*
 * Turns the current entry of the login or backup list into the address of the next connection. A
 * numeric address in the table is used as it is, and a host name is looked up only when that
 * address is 0. The result goes to serverIP and serverPort together, and only on success.
 */
#include "net/loginserver.h"

#include "app/loginservers.h"
#include "foundation/ekreport.h"
#include "net/netglobals.h"
#include "net/resolver.h"

bool ChooseServer(int backup)
{
    EKReport::rawMessage("File:%s, Function:ChooseServer: begin.\n", "loginserver.cpp");
    // Both flags are cleared before any check, so they are 0 after a failed call too, and
    // KeepAlive then sends no ping.
    isConnected = 0;
    connectedToUserserv = 0;

    const int count = backup != 0 ? numBackupLoginServs : numLoginServs;
    if (count <= 0) {
        EKReport::error("ChooseServer: no %slogin server is configured.\n", backup != 0 ? "backup " : "");
        return false;
    }
    int& entry = backup != 0 ? currentBackupLoginServ : currentLoginServ;
    if (entry < 0 || entry >= count)
        entry = 0;
    std::uint32_t address = backup != 0 ? backupLoginServerIP[entry] : loginServerIP[entry];
    std::uint16_t port = backup != 0 ? backupLoginServerPort[entry] : loginServerPort[entry];
    const char* host = backup != 0 ? backupLoginServerHost[entry] : loginServerHost[entry];
    if (address == 0 && host != nullptr) {
        unsigned int a = 0;
        unsigned int b = 0;
        unsigned int c = 0;
        unsigned int d = 0;
        unsigned int resolvedPort = 0;
        // The port comes from the lookup as well, replacing the table's. Nothing is written back
        // to the table, so a host entry is looked up again on each call.
        LookupAddress(host, &a, &b, &c, &d, &resolvedPort);
        address = PackAddress(a, b, c, d);
        port = static_cast<std::uint16_t>(resolvedPort);
    }
    if (address == 0) {
        EKReport::error("ChooseServer: %slogin server %d ('%s') has no address; skipped.\n",
                        backup != 0 ? "backup " : "", entry + 1, host != nullptr ? host : "0.0.0.0");
        return false;
    }
    serverIP = address;
    serverPort = port;
    return true;
}
