#pragma once
// The login server the connection goes to: the address the login road and the lost-link step
// connect to next.

// Sets serverIP and serverPort from entry currentLoginServ of the login servers (backup 0) or
// entry currentBackupLoginServ of the backup servers (backup 1); a host-name entry is resolved
// (LookupAddress, net/resolver.h). Clears isConnected and connectedToUserserv. An entry number outside its list
// starts the list again at 0. Without any entry in that list the program is told to end
// (programShutdown) and the address is left as it was.
void ChooseServer(int backup);
