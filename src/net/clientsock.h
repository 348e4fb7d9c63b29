#pragma once
// The one connection to a login or game server.

struct PDSTRUCT;

class CSocket {
public:
    virtual ~CSocket() = default;
};

class CClientSock : public CSocket {
public:
    // An unconnected socket.
    CClientSock();
    // All reading, decoding, dispatching and sending, with a zero time-out; returns at once while
    // the socket is not open.
    void SelectPoll();
    // Appends one built packet to the output; it leaves on a later poll.
    void SendPacket(PDSTRUCT* packet);
};
