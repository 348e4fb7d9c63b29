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
// Step, per byte: the byte is exclusive-or the low 8 bits of key[0]; then the pair as one 64-bit
// word x = key[1]:key[0] advances by x ^= x << 13, x ^= x >> 7, x ^= x << 17 (period 2^64 - 1,
// bits move between the two words at every shift) and splits back into key[1] (high) and key[0].

#include <cstdint>

inline constexpr int CIPHER_KEY_WORDS = 4;

void MakeCipherKey(std::uint32_t seed, std::uint32_t key[CIPHER_KEY_WORDS]);

// Enciphers `count` bytes from `source` into `destination` (which may be the same), stepping the
// key once per byte.
void Encipher(std::uint32_t key[CIPHER_KEY_WORDS], const std::uint8_t* source, std::uint8_t* destination, int count);
