#pragma once
// The login server the connection goes to: the address the login road and the lost-link step
// connect to next.

// Sets serverIP and serverPort from entry currentLoginServ of the login servers (backup 0) or
// entry currentBackupLoginServ of the backup servers (backup 1); a host-name entry is resolved
// (LookupAddress, net/resolver.h). Clears isConnected and connectedToUserserv. An entry number
// outside its list starts the list again at 0. False, with an error in the log and the address
// left as it was, when the list has no entry or the entry gives no address (an unresolved host,
// 0.0.0.0): the caller skips it.
[[nodiscard]] bool ChooseServer(int backup);
