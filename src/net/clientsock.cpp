#include "net/clientsock.h"

CClientSock::CClientSock() = default;

void CClientSock::SelectPoll() {}

void CClientSock::SendPacket(PDSTRUCT*) {}
