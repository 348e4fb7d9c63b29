#include "net/cipher.h"

namespace {

std::uint64_t Advance(std::uint64_t word)
{
    word ^= word << 13;
    word ^= word >> 7;
    word ^= word << 17;
    return word;
}

}  // namespace

void StartCipher(STREAM_CIPHER* cipher, std::uint32_t seed)
{
    const std::uint32_t complement = ~seed;
    cipher->key[0] = ((seed & 0xFFFF0000u) | (complement & 0x0000FFFFu)) ^ 0x2B7E1516u;
    cipher->key[1] = ((complement & 0xAAAAAAAAu) | (seed & 0x55555555u)) ^ 0x7E151628u;
    cipher->key[2] = ((complement & 0xFFFF0000u) | (seed & 0x0000FFFFu)) ^ 0xAED2A6ABu;
    cipher->key[3] = ((seed & 0xAAAAAAAAu) | (complement & 0x55555555u)) ^ 0xF7158809u;
    cipher->used = 0;
}

// Works a whole word at a time: eight rotations by 8 bits use up the word's bytes from the lowest.
void Encipher(STREAM_CIPHER* cipher, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    std::uint64_t word = (std::uint64_t{cipher->key[1]} << 32) | cipher->key[0];
    int used = cipher->used;
    for (int i = 0; i < count; ++i) {
        destination[i] = static_cast<std::uint8_t>(source[i] ^ static_cast<std::uint8_t>(word >> (8 * used)));
        if (++used == 8) {
            word = Advance(word);
            used = 0;
        }
    }
    cipher->key[0] = static_cast<std::uint32_t>(word);
    cipher->key[1] = static_cast<std::uint32_t>(word >> 32);
    cipher->used = used;
}
