#pragma once
// The stream cipher of everything the client sends after the seed. The game servers we pair with
// undo exactly this; nothing the client receives is enciphered.
//
// Key: four words from the 32-bit seed s and its complement ~s, each a mix of halves or of
// alternating bits of the two, exclusive-or a constant:
//   key[0] = ((s  & 0xFFFF0000) | (~s & 0x0000FFFF)) ^ 0x2B7E1516
//   key[1] = ((~s & 0xAAAAAAAA) | ( s & 0x55555555)) ^ 0x7E151628
//   key[2] = ((~s & 0xFFFF0000) | ( s & 0x0000FFFF)) ^ 0xAED2A6AB
//   key[3] = (( s & 0xAAAAAAAA) | (~s & 0x55555555)) ^ 0xF7158809
// Only key[0] and key[1] take part in the stream. They are never both 0: key[1] is a one-to-one
// function of the seed, 0 only for the seed 0xD4BFBC82, whose key[0] is 0xFFC1566B.
//
// Step, per byte: the byte is exclusive-or the low 8 bits of key[0]; then the pair, as one 64-bit
// word x = key[1]:key[0], rotates right by 8 bits, moving the low byte of key[1] into the top of
// key[0]. After every eighth byte, when the rotations have brought x back, it advances by
// x ^= x << 13, x ^= x >> 7, x ^= x << 17 (period 2^64 - 1). So the stream takes the bytes of
// each 64-bit word from the lowest up, and one word lasts eight bytes.

#include <cstdint>

inline constexpr int CIPHER_KEY_WORDS = 4;

// One connection's cipher: its key words and how far into the current word the stream is.
struct STREAM_CIPHER {
    // key[0] and key[1] hold the current 64-bit word as it was before its rotations.
    std::uint32_t key[CIPHER_KEY_WORDS] = {};
    // Bytes of the current word already used, 0 to 7.
    int used = 0;
};

void StartCipher(STREAM_CIPHER* cipher, std::uint32_t seed);

// Enciphers `count` bytes from `source` into `destination` (which may be the same), continuing
// the stream where the last call left it.
void Encipher(STREAM_CIPHER* cipher, const std::uint8_t* source, std::uint8_t* destination, int count);
