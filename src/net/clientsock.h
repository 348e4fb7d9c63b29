#pragma once
// The one TCP connection to a login server or a game server.
//
// Connect sends the 4-byte seed first, unenciphered; everything appended afterwards is
// enciphered into the 64 KB output buffer (net/cipher.h) and leaves when a poll finds the socket
// writable. What arrives goes into the 64 KB input buffer; from a game server it is Huffman-
// decoded first (net/huffman.h); whole packets are then framed by the packet table and dispatched
// in place (PacketManager::Dispatch), with server-marked groups held until their end. Framing
// reads from a position that advances over the handled packets and moves the unhandled rest to
// the front of its buffer once, when it stops.
//
// A connection object that is replaced while its own poll or input stage runs is retired, not
// deleted: the poll that starts next deletes it.

#include <cstdint>
#include <memory>

#include "foundation/ekreport.h"
#include "net/cipher.h"
#include "net/groupedpackets.h"
#include "net/packet.h"
#include "platform/idlewait.h"

class CSocket {
public:
    CSocket();
    virtual ~CSocket();
    CSocket(const CSocket&) = delete;
    CSocket& operator=(const CSocket&) = delete;

    // Closes the descriptor when it is open.
    void Close();
    void SetBlock();
    void SetNonBlock();
    bool IsOpen() const { return sock >= 0; }

protected:
    int sock = -1;
};

// What the lost-link step asks of the login road and its windows, which live above the
// connection. Their owners set the entries when they start; a null entry is skipped.
struct LINK_LOSS_HOOKS {
    // True when a login status window is shown, so that "Connection lost" is not shown twice.
    bool (*loginStatusShown)() = nullptr;
    // Shows "Connection lost" as the login status window; its OK returns to the main menu.
    void (*showConnectionLost)() = nullptr;
    // Sends the account login again on the new CApp::pSock (Do_AcctLogin with
    // CApp::acctFirstName, CApp::acctPassword and CApp::nextLoginKey).
    void (*logInAgain)() = nullptr;
};
extern LINK_LOSS_HOOKS linkLossHooks;

class CClientSock : public CSocket {
public:
    static constexpr int BUFFER_SIZE = 65536;
    // Passes between two reconnection attempts of the lost-link step, and its pause per pass.
    static constexpr int RECONNECT_PASSES = 13;
    static constexpr unsigned LINK_LOSS_SLEEP_MICROSECONDS = 76000;

    // Unconnected; takes the local IPv4 address (0 when unknown), looked up once per run.
    CClientSock();
    // Closes without sending what is still in the output buffer.
    ~CClientSock() override;

    // Connects to an IPv4 address and port (host order) and sends the seed. Blocks until the
    // server accepts or refuses, at most CONNECT_TIMEOUT_MS (net/socketconnect.h). Nonzero when
    // connected.
    int Connect(std::uint32_t ip, std::uint16_t port);

    // Appends one built packet, enciphered, to the output buffer. A bad packet, or one that does
    // not fit even after one attempt to send, is dropped with a log line.
    void SendPacket(PDSTRUCT* packet);
    // The same for raw bytes.
    void Write(const char* bytes, int count);

    // One pass of the connection: lost-link handling, reading, sending, decoding, dispatch. Never
    // waits, but for the lost-link step's pause.
    void SelectPoll();
    // Sends what the socket takes; nonzero while bytes remain.
    int DoSend();
    // Sends until everything is sent or the connection fails.
    void ForceAllSend();
    // The lost-link step: "Connection lost", and on the login road a new connection in
    // CApp::pSock to the current login server now and every RECONNECT_PASSES passes; then the
    // frame is drawn and the thread pauses. The argument is not used.
    void Handle_Link_Loss(char* unused);

    // Decodes (from a game server), frames and dispatches what the input buffer holds.
    void Handle_Input();
    // Takes bytes as if received and runs the input stage on them; answers how many fitted.
    int AcceptInput(const std::uint8_t* bytes, int count);

    // The local IPv4 address in host order, 0 when unknown.
    std::uint32_t LocalAddress() const { return localAddress; }
    int InputCount() const { return inCount; }
    int OutputCount() const { return outCount; }

    // Keeps a replaced connection object until no poll runs; DeleteRetired deletes them.
    static void Retire(CClientSock* sock);
    static void DeleteRetired();

    // What the idle main loop waits for on this connection: its descriptor while it is open (for
    // writing too while output waits), or nothing to wait for but a pass at once while the
    // lost-link step has to run on every pass.
    WAIT_DESCRIPTOR WaitDescriptor() const;

private:
    // What framing does with a packet's bytes after DoHandlePacket.
    enum class Framed { Remove, Hold, CutMarker, RemoveGroup };

    // Where framing stands in the buffer it frames. The bytes before `start` are handled and are
    // moved out once, when framing stops; from `start` on, `span` bytes hold the held group's
    // packets and the group start markers cut out of it (`cut` bytes of them); the next packet
    // begins at start + span.
    struct FRAME_POSITION {
        int start = 0;
        int span = 0;
        int cut = 0;
    };

    Framed DoHandlePacket(PDSTRUCT* packet);
    void AddGroupedPacket(PDSTRUCT* packet);
    // Hands every held packet to its handler in the order received and forgets them; false when a
    // handler reset the input they lie in.
    bool DispatchGroup();
    // Dispatches every held packet and removes them from the buffer being framed.
    void HandleGroupedPackets(FRAME_POSITION& position);
    // Frames and dispatches whole packets from the front of `buffer`; what is left moves to the
    // front when it stops.
    void FrameInput(std::uint8_t* buffer, int& count);
    // Takes the handled bytes and the cut markers out of the buffer in one pass, keeping the held
    // packets (and their addresses in the group) in front of the rest.
    void Compact(std::uint8_t* buffer, int& count, const FRAME_POSITION& position);
    void DecodeAndFrame();
    // Logs the formatted reason at error level, then closes the connection and forgets all input.
    void RejectInput(const char* format, ...) EK_PRINTF(2, 3);
    void ResetInput();
    void Append(const std::uint8_t* bytes, int count);
    // True when `count` more bytes fit the output buffer, after one attempt to send when needed.
    bool MakeRoom(int count);
    void LinkLost();
    // Replaces CApp::pSock by a new connection to the current login server.
    static void Reconnect();
    int ReceiveOnce();

    // Each buffer of BUFFER_SIZE bytes is a block of its own, made with the object: inside it,
    // the three would make one block too large for the heap's reused sizes, mapped and paged in
    // afresh for every new connection; apart, a write past one buffer's end is not hidden in
    // the next.
    const std::unique_ptr<std::uint8_t[]> inBuffer;
    const std::unique_ptr<std::uint8_t[]> outBuffer;
    int inCount = 0;
    int outCount = 0;
    STREAM_CIPHER cipher;
    int cipherOn = 0;
    std::uint32_t localAddress = 0;
    int grouping = 0;
    int groupBytes = 0;
    GroupedPackets groupedPackets;
    // The decoded bytes of a game server's stream not framed yet, and the bits of the input's
    // first byte that are already decoded. Each connection has its own, so nothing of one stream
    // reaches the next.
    const std::unique_ptr<std::uint8_t[]> decoded_buffer;
    int decode_top = 0;
    int input_skip = 0;
    // Changes whenever the input is reset, so that framing stops when a handler reconnects or
    // rejects the input it runs on.
    std::uint32_t inputGeneration = 0;
    bool retired = false;
};
