/*
 * Turns the client's raw bytes back into plain packets and packs the server's bytes for the wire.
 * Decipher works in place and carries its key pair and rotation count from call to call, so the
 * bytes of one connection go through one cipher object once, in order of arrival, in chunks of any
 * size. WholePacketLength then looks at the front of the deciphered bytes; HuffmanCompress keeps
 * nothing between calls.
 */
#include "serverwire.h"

#include "net/huffman.h"
#include "net/packettable.h"

namespace testserver {

ClientCipher::ClientCipher(std::uint32_t seed)
{
    const std::uint32_t inverse = ~seed;
    low = ((seed & 0xFFFF0000u) | (inverse & 0x0000FFFFu)) ^ 0x2B7E1516u;
    high = ((inverse & 0xAAAAAAAAu) | (seed & 0x55555555u)) ^ 0x7E151628u;
}

// Step by step as the cipher is defined: rotate the pair by a byte after each byte, advance it
// by the xorshift, on its two halves, after every eighth.
void ClientCipher::Decipher(std::uint8_t* bytes, std::size_t count)
{
    for (std::size_t i = 0; i < count; ++i) {
        bytes[i] ^= static_cast<std::uint8_t>(low & 0xFF);
        // Held back in a local because the next line still needs the old low byte of `low`.
        const std::uint32_t rotatedLow = (low >> 8) | (high << 24);
        high = (high >> 8) | (low << 24);
        low = rotatedLow;
        if (++rotations < 8)
            continue;
        rotations = 0;
        std::uint32_t h = high ^ ((high << 13) | (low >> 19));
        std::uint32_t l = low ^ (low << 13);
        l ^= (l >> 7) | (h << 25);
        h ^= h >> 7;
        high = h ^ ((h << 17) | (l >> 15));
        low = l ^ (l << 17);
    }
}

std::vector<std::uint8_t> HuffmanCompress(const std::uint8_t* bytes, std::size_t count)
{
    std::vector<std::uint8_t> out;
    std::uint32_t pending = 0;
    int pendingBits = 0;
    auto put = [&](const HUFFMAN_CODE& code) {
        for (int bit = static_cast<int>(code.bitCount) - 1; bit >= 0; --bit) {
            pending = (pending << 1) | ((code.code >> bit) & 1u);
            if (++pendingBits == 8) {
                out.push_back(static_cast<std::uint8_t>(pending));
                pending = 0;
                pendingBits = 0;
            }
        }
    };
    for (std::size_t i = 0; i < count; ++i)
        put(huffmanEncoding[bytes[i]]);
    put(huffmanEncoding[HUFFMAN_END_OF_PACKET]);
    // Left over bits move to the top of the last byte: 101 is pending 5 with 3 bits, and 5 << 5
    // gives 0xA0.
    if (pendingBits > 0)
        out.push_back(static_cast<std::uint8_t>(pending << (8 - pendingBits)));
    return out;
}

int WholePacketLength(const std::uint8_t* bytes, std::size_t count)
{
    if (count == 0)
        return 0;
    if (!IsKnownPacketType(bytes[0]))
        return -1;
    int length = FixedPacketLength(bytes[0]);
    if (IsVariablePacket(bytes[0])) {
        if (count < 3)
            return 0;
        // The length is big-endian and counts the type and itself, so 00 05 leaves two bytes of
        // content.
        length = (bytes[1] << 8) | bytes[2];
        if (length < 3)
            return -1;
    }
    return static_cast<std::size_t>(length) <= count ? length : 0;
}

}  // namespace testserver
