/*
 * Runs the client's connection to the server: buffered and enciphered output, and input that is
 * received, decompressed when needed, cut into packets and dispatched. SelectPoll drives one pass,
 * receiving, sending and then calling Handle_Input, which frames the bytes directly or through
 * DecodeAndFrame. Packets between group markers are held in the buffer and dispatched together. A
 * handler may reset the input or replace the socket in the middle of a pass, so loops compare
 * inputGeneration after dispatching, and replaced sockets are only retired until no poll is
 * running.
 */
#include "net/clientsock.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <vector>

#include "app/app.h"
#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "net/huffman.h"
#include "net/loginserver.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "net/resolver.h"
#include "net/socketconnect.h"
#include "platform/platform.h"
#include "render/graphicmanager.h"

// Handle_Link_Loss and Reconnect check each hook for null before the call, so any of them may stay
// unset.
LINK_LOSS_HOOKS linkLossHooks;

namespace {

std::vector<CClientSock*>& RetiredSockets()
{
    static std::vector<CClientSock*> retired;
    return retired;
}

// Polls running now; retired objects may still be on the stack while it is above 0.
int pollDepth = 0;

// Counts by scope, so that every early return of SelectPoll lowers the depth again. Copying is
// deleted because a copy would lower it twice.
struct PollDepthGuard {
    PollDepthGuard() { ++pollDepth; }
    ~PollDepthGuard() { --pollDepth; }
    PollDepthGuard(const PollDepthGuard&) = delete;
    PollDepthGuard& operator=(const PollDepthGuard&) = delete;
};

bool NothingNow(int error)
{
    // These errors mean that the call should be tried again on a later pass; any other error is
    // treated as a lost link.
    return error == EAGAIN || error == EWOULDBLOCK || error == EINTR;
}

// What poll reports, read as select would: a pending error or a closed side makes the socket
// readable (the receive then finds it) and writable; only out-of-band data or a descriptor that is
// not open are exceptions.
constexpr short POLL_READABLE = POLLIN | POLLERR | POLLHUP;
constexpr short POLL_WRITABLE = POLLOUT | POLLERR;
constexpr short POLL_EXCEPTION = POLLPRI | POLLNVAL;

bool ShuttingDown()
{
    return programShutdown != 0;
}

std::uint16_t BigEndian16(const std::uint8_t* bytes)
{
    // The bytes 0x01 0x2C give 1 * 256 + 44 = 300.
    return static_cast<std::uint16_t>((bytes[0] << 8) | bytes[1]);
}

void RemoveFront(std::uint8_t* buffer, int& count, int bytes)
{
    // The two ranges can overlap, so this has to be memmove and not memcpy.
    std::memmove(buffer, buffer + bytes, static_cast<std::size_t>(count - bytes));
    count -= bytes;
}

}  // namespace

CSocket::CSocket()
{
    EKReport::message("CSocket::CSocket() begin.\n");
}

CSocket::~CSocket()
{
    Close();
}

void CSocket::Close()
{
    if (sock >= 0) {
        ::close(sock);
        // The -1 makes a repeated Close do nothing. Without it a second call could close a
        // descriptor number that the system has since given to something else.
        sock = -1;
    }
}

void CSocket::SetBlock()
{
    const int flags = ::fcntl(sock, F_GETFL);
    if (flags >= 0)
        ::fcntl(sock, F_SETFL, flags & ~O_NONBLOCK);
}

void CSocket::SetNonBlock()
{
    const int flags = ::fcntl(sock, F_GETFL);
    if (flags >= 0)
        ::fcntl(sock, F_SETFL, flags | O_NONBLOCK);
}

CClientSock::CClientSock()
    : inBuffer(EK_NEW std::uint8_t[BUFFER_SIZE]),
      outBuffer(EK_NEW std::uint8_t[BUFFER_SIZE]),
      decoded_buffer(EK_NEW std::uint8_t[BUFFER_SIZE])
{
    EKReport::message("CClientSock::CClientSock(): begin.\n");
    localAddress = LocalHostAddress();
    LoadHuffmanInfo();
}

CClientSock::~CClientSock()
{
    Close();
}

void CClientSock::ResetInput()
{
    inCount = 0;
    decode_top = 0;
    input_skip = 0;
    grouping = 0;
    groupBytes = 0;
    groupedPackets.Clear();
    // Framing and dispatch loops further up the stack compare this number with the one they
    // started with. A change tells them that their positions and counts are stale and that they
    // must leave at once.
    ++inputGeneration;
}

int CClientSock::Connect(std::uint32_t ip, std::uint16_t port)
{
    ResetInput();
    // Unsent bytes belong to the old connection and were enciphered with its stream, so they
    // cannot go out on the new one.
    outCount = 0;
    Close();
    cipherOn = 0;

    sock = ::socket(AF_INET, SOCK_STREAM, 0);
    if (sock < 0) {
        sock = -1;
        return 0;
    }
    if (!ConnectWithin(sock, ip, port, CONNECT_TIMEOUT_MS)) {
        Close();
        return 0;
    }

    cipherOn = 1;
    if (connectionSeed == 0)
        connectionSeed = localAddress;
    // The cipher starts afresh with each connection, before anything can be appended to the
    // output.
    StartCipher(&cipher, connectionSeed);

    SetBlock();
    const std::uint32_t seed = htonl(connectionSeed);
    // The seed goes straight to the socket and not through Append, so it leaves unenciphered and
    // ahead of all buffered output. The socket is in blocking mode for this one send, and a short
    // send counts as failure.
    if (::send(sock, &seed, sizeof seed, MSG_NOSIGNAL) != static_cast<ssize_t>(sizeof seed)) {
        EKReport::error("CClientSock::Connect: the seed could not be sent.\n");
        Close();
        cipherOn = 0;
        return 0;
    }
    SetNonBlock();
    return 1;
}

void CClientSock::Append(const std::uint8_t* bytes, int count)
{
    // Enciphering moves the stream forward, so bytes must be appended in sending order and can't
    // be taken back afterwards. That is why callers settle the room with MakeRoom first and drop a
    // packet before it gets here.
    if (cipherOn != 0)
        Encipher(&cipher, bytes, outBuffer.get() + outCount, count);
    else
        std::memcpy(outBuffer.get() + outCount, bytes, static_cast<std::size_t>(count));
    outCount += count;
}

bool CClientSock::MakeRoom(int count)
{
    // One send attempt is made without waiting. It may free too little, so the room is measured
    // again below.
    if (count > BUFFER_SIZE - outCount && IsOpen())
        DoSend();
    return count <= BUFFER_SIZE - outCount;
}

void CClientSock::Write(const char* bytes, int count)
{
    if (count <= 0)
        return;
    if (!MakeRoom(count)) {
        EKReport::error("CClientSock::Write: no room for %d bytes in the output buffer; dropped.\n", count);
        return;
    }
    Append(reinterpret_cast<const std::uint8_t*>(bytes), count);
}

void CClientSock::SendPacket(PDSTRUCT* packet)
{
    // Length and type are read before FinishPacket so that the error text can still name a packet
    // that fails there.
    const int length = PacketLength(packet);
    const std::uint8_t type = length > 0 ? packet->Type() : 0;
    if (!FinishPacket(packet)) {
        EKReport::error("CClientSock::SendPacket: packet 0x%02X of %d bytes was not built whole; dropped.\n", type,
                        length);
        return;
    }
    if (!MakeRoom(length)) {
        EKReport::error("CClientSock::SendPacket: no room for packet 0x%02X (%d bytes); dropped.\n", type, length);
        return;
    }
    Append(packet->data, length);
}

// Answers 1 while bytes are still waiting, and 0 when the buffer is empty or the link is gone.
// ForceAllSend relies on this to end its loop in both cases.
int CClientSock::DoSend()
{
    if (!IsOpen()) {
        if (ShuttingDown())
            return 0;
        LinkLost();
        return 0;
    }
    if (outCount == 0)
        return 0;
    const ssize_t sent = ::send(sock, outBuffer.get(), static_cast<std::size_t>(outCount), MSG_NOSIGNAL);
    if (sent < 0) {
        if (NothingNow(errno))
            return 1;
        Close();
        LinkLost();
        return 0;
    }
    // The socket may take only part of the buffer. Of 100 bytes with 60 sent, the last 40 move to
    // the front and wait for the next call.
    RemoveFront(outBuffer.get(), outCount, static_cast<int>(sent));
    return outCount > 0 ? 1 : 0;
}

void CClientSock::ForceAllSend()
{
    constexpr int WAIT_MILLISECONDS = 50;
    while (DoSend() != 0) {
        pollfd writable{sock, POLLOUT, 0};
        ::poll(&writable, 1, WAIT_MILLISECONDS);
    }
}

void CClientSock::LinkLost()
{
    if (attemptedLogin != 0)
        Handle_Link_Loss(nullptr);
}

void CClientSock::Handle_Link_Loss(char*)
{
    if (attemptedLogin == 0)
        return;
    const LINK_LOSS_HOOKS& hooks = linkLossHooks;
    const bool shown = hooks.loginStatusShown != nullptr && hooks.loginStatusShown();
    if (!shown && hooks.showConnectionLost != nullptr)
        hooks.showConnectionLost();
    // Counts calls down to the next attempt: from 3 it goes 2, 1, 0, and the third call tries to
    // reconnect. The count restarts even in game, where no attempt is made.
    --waitedTicks;
    if (waitedTicks < 1) {
        waitedTicks = RECONNECT_PASSES;
        if (inGame == 0)
            Reconnect();
    }
    GraphicManager::Draw_Map_Isometric();
    ::usleep(LINK_LOSS_SLEEP_MICROSECONDS);
}

void CClientSock::Reconnect()
{
    // The object being replaced may be the one whose poll runs now: it is kept until that ends.
    Retire(CApp::pSock);
    CApp::pSock = EK_NEW CClientSock;
    // Each step runs only if the one before succeeded. After a failure the new socket stays
    // closed, so polling it leads back to Handle_Link_Loss and a later attempt.
    if (ChooseServer(0) && CApp::pSock->Connect(serverIP, serverPort) != 0 && linkLossHooks.logInAgain != nullptr)
        linkLossHooks.logInAgain();
}

void CClientSock::Retire(CClientSock* retiring)
{
    // The flag keeps an object from entering the list twice, which would delete it twice.
    if (retiring == nullptr || retiring->retired)
        return;
    retiring->retired = true;
    retiring->Close();
    RetiredSockets().push_back(retiring);
}

void CClientSock::DeleteRetired()
{
    // A poll further up the stack may still be using a retired object, so deletion waits for a
    // pass that starts with no poll running.
    if (pollDepth > 0)
        return;
    std::vector<CClientSock*>& retired = RetiredSockets();
    while (!retired.empty()) {
        CClientSock* oldest = retired.back();
        retired.pop_back();
        delete oldest;
    }
}

// Answers 1 when the pass goes on, 0 when the link was found lost.
int CClientSock::ReceiveOnce()
{
    // With no room left recv would be asked for 0 bytes and answer 0, which below means that the
    // server closed its side.
    const int room = BUFFER_SIZE - inCount;
    // A full buffer waits until the input stage has made room.
    if (room == 0)
        return 1;
    const ssize_t received = ::recv(sock, inBuffer.get() + inCount, static_cast<std::size_t>(room), 0);
    if (received > 0) {
        inCount += static_cast<int>(received);
        return 1;
    }
    if (received < 0 && NothingNow(errno))
        return 1;
    // A failed receive, or the server closing its side.
    Close();
    LinkLost();
    return 0;
}

void CClientSock::SelectPoll()
{
    // This must come before the guard, which raises the depth above 0 and would make DeleteRetired
    // return without deleting.
    DeleteRetired();
    const PollDepthGuard depth;

    if (!IsOpen()) {
        if (ShuttingDown() || attemptedLogin == 0)
            return;
        Handle_Link_Loss(nullptr);
        return;
    }

    // POLLOUT is asked for only with output waiting. WaitDescriptor uses the same condition, so a
    // waiting caller is not woken by a socket that is merely writable.
    pollfd watched{sock, static_cast<short>(POLLIN | POLLPRI | (outCount > 0 ? POLLOUT : 0)), 0};
    if (::poll(&watched, 1, 0) < 0)
        return;

    if ((watched.revents & POLL_EXCEPTION) != 0) {
        Close();
        LinkLost();
        return;
    }
    const bool canSend = outCount > 0 && (watched.revents & POLL_WRITABLE) != 0;
    if ((watched.revents & POLL_READABLE) != 0 && ReceiveOnce() == 0)
        return;
    if (canSend) {
        DoSend();
        // A failed send can end in Reconnect, which retires this object; its remaining input must
        // then not be handled.
        if (retired)
            return;
    }
    // Runs for leftover bytes too, not only after a receive in this pass.
    if (inCount > 0)
        Handle_Input();
}

WAIT_DESCRIPTOR CClientSock::WaitDescriptor() const
{
    WAIT_DESCRIPTOR wait;
    if (!IsOpen()) {
        // A closed socket has no descriptor to wait on, but SelectPoll still has link loss work
        // under this same condition.
        wait.ready = !ShuttingDown() && attemptedLogin != 0;
        return wait;
    }
    wait.descriptor = sock;
    wait.read = true;
    wait.write = outCount > 0;
    return wait;
}

int CClientSock::AcceptInput(const std::uint8_t* bytes, int count)
{
    const int taken = std::min(count, BUFFER_SIZE - inCount);
    std::memcpy(inBuffer.get() + inCount, bytes, static_cast<std::size_t>(taken));
    inCount += taken;
    if (inCount > 0)
        Handle_Input();
    // May be less than count when the buffer is nearly full; the caller still has the rest.
    return taken;
}

void CClientSock::Handle_Input()
{
    if (connectedToUserserv == 0) {
        FrameInput(inBuffer.get(), inCount);
        // A relay that keeps the connection made the rest of the input compressed.
        if (connectedToUserserv == 0 || retired || inCount == 0)
            return;
    }
    DecodeAndFrame();
}

void CClientSock::DecodeAndFrame()
{
    // Decodes and frames by turns. A full output buffer may have stopped the decoder early, so
    // another round follows once framing has freed space. If framing freed nothing, the loop ends,
    // since a further round could not add any output.
    const std::uint32_t generation = inputGeneration;
    bool outputWasFull;
    do {
        const int used =
            HuffmanDecode(inBuffer.get(), inCount, &input_skip, decoded_buffer.get(), &decode_top, BUFFER_SIZE);
        outputWasFull = decode_top == BUFFER_SIZE;
        RemoveFront(inBuffer.get(), inCount, used);
        FrameInput(decoded_buffer.get(), decode_top);
        if (generation != inputGeneration)
            return;
    } while (outputWasFull && decode_top < BUFFER_SIZE && inCount > 0);
}

void CClientSock::RejectInput(const char* format, ...)
{
    char why[EKReport::TEXT_BUFFER_SIZE];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(why, sizeof why, format, arguments);
    va_end(arguments);
    // The text is reported before the reset and the close. LinkLost is not called here: the next
    // SelectPoll finds the socket closed and deals with it.
    EKReport::error("%s", why);
    ResetInput();
    Close();
}

void CClientSock::FrameInput(std::uint8_t* buffer, int& count)
{
    const std::uint32_t generation = inputGeneration;
    const int compressed = connectedToUserserv;
    FRAME_POSITION position;
    // Packets held from an earlier call already lie at the front of the buffer, so framing resumes
    // behind them. In the position, start counts finished bytes, span the open group after them,
    // and cut the marker bytes inside that span.
    position.span = groupBytes;
    // A handler that turns the stream compressed (a relay that keeps the connection) ends the
    // framing of this buffer: the bytes after its packet are compressed.
    while (connectedToUserserv == compressed) {
        const int at = position.start + position.span;
        const int available = count - at;
        const int headerNeeded =
            available > 0 && IsKnownPacketType(buffer[at]) && IsVariablePacket(buffer[at]) ? VARIABLE_HEADER_SIZE : 2;
        if (available < headerNeeded) {
            // A held group that leaves no room for the next packet's header can never end.
            if (grouping != 0 && count - position.start - position.cut == BUFFER_SIZE) {
                // The difference tested above is what Compact would leave. When that fills the
                // buffer, the missing header bytes could never arrive, so the group is dispatched
                // without its end marker.
                HandleGroupedPackets(position);
                if (generation != inputGeneration)
                    return;
                continue;
            }
            break;
        }
        const std::uint8_t type = buffer[at];
        if (!IsKnownPacketType(type)) {
            RejectInput("CClientSock::Handle_Input: packet type 0x%02X has no row in the packet table; "
                        "closing the connection.\n",
                        type);
            return;
        }
        const int length = IsVariablePacket(type) ? BigEndian16(buffer + at + 1) : FixedPacketLength(type);
        if (length < PacketHeaderSize(type)) {
            RejectInput("CClientSock::Handle_Input: a variable packet gives the length %d; closing the connection.\n",
                        length);
            return;
        }
        // This test has to come before the wait for the whole packet, because held bytes and
        // packet together would never fit. The group is dispatched early and the same packet is
        // framed again, now outside a group; the end marker that comes later is simply removed.
        if (groupBytes + length > BUFFER_SIZE) {
            HandleGroupedPackets(position);
            if (generation != inputGeneration)
                return;
            continue;
        }
        if (available < length)
            break;

        PDSTRUCT packet(buffer + at, length);
        const Framed framed = DoHandlePacket(&packet);
        // A handler that reset the input has also cleared the count and the held packets, so
        // Compact must not run with the old position.
        if (generation != inputGeneration)
            return;
        switch (framed) {
        case Framed::Remove:
            position.start += length;
            break;
        case Framed::CutMarker:
            position.span += length;
            position.cut += length;
            break;
        case Framed::Hold:
            position.span += length;
            break;
        case Framed::RemoveGroup:
            position = {position.start + position.span + length, 0, 0};
            groupBytes = 0;
            break;
        }
    }
    Compact(buffer, count, position);
}

// Closes the gaps left by finished packets and cut markers, and points the held packets at their
// new places. With start 5, span 30, cut 5 and count 40, the 25 held bytes go to the front, the 5
// unframed bytes follow at 25, and count becomes 30. Working from the front, each move goes
// downwards and overwrites no held packet that is still to be moved.
void CClientSock::Compact(std::uint8_t* buffer, int& count, const FRAME_POSITION& position)
{
    if (position.start == 0 && position.cut == 0)
        return;
    int to = 0;
    for (int i = 0; i < groupedPackets.Count(); ++i) {
        HELD_PACKET& held = groupedPackets.At(i);
        std::memmove(buffer + to, held.bytes, static_cast<std::size_t>(held.length));
        held.bytes = buffer + to;
        to += held.length;
    }
    const int rest = position.start + position.span;
    std::memmove(buffer + to, buffer + rest, static_cast<std::size_t>(count - rest));
    count = to + count - rest;
}

CClientSock::Framed CClientSock::DoHandlePacket(PDSTRUCT* packet)
{
    // Groups do not nest: a start marker inside a group is only cut out, and the first end marker
    // closes the group. An end marker with no group open is removed without effect.
    const bool isMarker = packet->Type() == PACKET_GROUP_MARKER;
    const bool startsGroup = isMarker && packet->data[1] != 0;
    if (grouping == 0) {
        if (startsGroup)
            grouping = 1;
        else if (!isMarker)
            PacketManager::Dispatch(packet);
        return Framed::Remove;
    }
    if (!isMarker) {
        AddGroupedPacket(packet);
        return Framed::Hold;
    }
    if (startsGroup)
        return Framed::CutMarker;
    DispatchGroup();
    return Framed::RemoveGroup;
}

void CClientSock::AddGroupedPacket(PDSTRUCT* packet)
{
    groupedPackets.Add(packet->data, packet->size);
    grouping = 1;
    groupBytes += packet->size;
}

bool CClientSock::DispatchGroup()
{
    // The group is closed before its packets are dispatched. Checking the generation ahead of
    // At(i) stops the loop as soon as a handler resets the input, which empties the list.
    grouping = 0;
    const std::uint32_t generation = inputGeneration;
    for (int i = 0; i < groupedPackets.Count() && generation == inputGeneration; ++i) {
        const HELD_PACKET& held = groupedPackets.At(i);
        PDSTRUCT heldPacket(held.bytes, held.length);
        PacketManager::Dispatch(&heldPacket);
    }
    groupedPackets.Clear();
    return generation == inputGeneration;
}

void CClientSock::HandleGroupedPackets(FRAME_POSITION& position)
{
    // After a reset the position no longer describes the buffer, so it is left alone; FrameInput
    // sees the changed generation and returns.
    if (!DispatchGroup())
        return;
    position = {position.start + position.span, 0, 0};
    groupBytes = 0;
}
