#include "net/cipher.h"

void MakeCipherKey(std::uint32_t seed, std::uint32_t key[CIPHER_KEY_WORDS])
{
    const std::uint32_t complement = ~seed;
    key[0] = ((seed & 0xFFFF0000u) | (complement & 0x0000FFFFu)) ^ 0x2B7E1516u;
    key[1] = ((complement & 0xAAAAAAAAu) | (seed & 0x55555555u)) ^ 0x7E151628u;
    key[2] = ((complement & 0xFFFF0000u) | (seed & 0x0000FFFFu)) ^ 0xAED2A6ABu;
    key[3] = ((seed & 0xAAAAAAAAu) | (complement & 0x55555555u)) ^ 0xF7158809u;
}

void Encipher(std::uint32_t key[CIPHER_KEY_WORDS], const std::uint8_t* source, std::uint8_t* destination, int count)
{
    std::uint64_t state = (std::uint64_t{key[1]} << 32) | key[0];
    for (int i = 0; i < count; ++i) {
        destination[i] = static_cast<std::uint8_t>(source[i] ^ static_cast<std::uint8_t>(state));
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
    }
    key[0] = static_cast<std::uint32_t>(state);
    key[1] = static_cast<std::uint32_t>(state >> 32);
}
