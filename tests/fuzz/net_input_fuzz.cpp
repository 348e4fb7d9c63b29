// Fuzz target of the input stage: Huffman decoding, framing, groups and dispatch, on bytes as a
// server could send them, in reads of varying sizes.
//
// Input: byte 0 chooses the stream (bit 0: compressed, as from a game server) and the sizes of
// the reads (the other bits seed them); the rest is the stream.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"

namespace {

// Every packet handed on must be whole by the packet table.
void CheckDispatched(const PDSTRUCT* packet)
{
    const std::uint8_t type = packet->Type();
    if (!IsKnownPacketType(type))
        std::abort();
    const int length = IsVariablePacket(type) ? (packet->data[1] << 8) | packet->data[2] : FixedPacketLength(type);
    if (length != packet->size || packet->size < PacketHeaderSize(type))
        std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    static const bool observing = (PacketManager::SetDispatchObserver(&CheckDispatched), true);
    (void)observing;
    // Each input meets a new connection, with nothing left of the input before.
    const std::unique_ptr<CClientSock> sock(EK_NEW CClientSock);
    connectedToUserserv = data[0] & 1;
    std::uint32_t split = data[0] | 1u;
    const std::uint8_t* stream = data + 1;
    std::size_t left = size - 1;
    while (left > 0) {
        split = split * 1103515245u + 12345u;
        std::size_t read = 1 + (split >> 16) % 4096;
        if (read > left)
            read = left;
        const int taken = sock->AcceptInput(stream, static_cast<int>(read));
        if (taken == 0)
            break;
        stream += taken;
        left -= static_cast<std::size_t>(taken);
    }
    return 0;
}
