#pragma once
// The server's side of the wire, written apart from the client's code so that each checks the
// other: undoing the client's stream cipher, Huffman-compressing what a game server sends, and
// cutting the client's deciphered stream into packets by the packet table.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace testserver {

// Undoes the client's outgoing stream cipher for one connection, keyed from its seed.
class ClientCipher {
public:
    explicit ClientCipher(std::uint32_t seed);
    void Decipher(std::uint8_t* bytes, std::size_t count);

private:
    std::uint32_t low;   // the client's key word 0
    std::uint32_t high;  // the client's key word 1
    int rotations = 0;   // since the pair last advanced
};

// One packet compressed the way a game server sends it: the code of every byte, the
// end-of-packet code, then zero bits up to the byte boundary.
std::vector<std::uint8_t> HuffmanCompress(const std::uint8_t* bytes, std::size_t count);

// The length of the packet at the front of `bytes`: 0 while more bytes are needed to know it or
// to hold it whole, -1 when the stream cannot be framed (an unknown type, a length below 3).
int WholePacketLength(const std::uint8_t* bytes, std::size_t count);

}  // namespace testserver
