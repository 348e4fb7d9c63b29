#include "net/cipher.h"

#include <bit>
#include <cstring>

namespace {

constexpr int WORD_BYTES = 8;

std::uint64_t Advance(std::uint64_t word)
{
    word ^= word << 13;
    word ^= word >> 7;
    word ^= word << 17;
    return word;
}

void EncipherByte(std::uint8_t source, std::uint8_t& destination, std::uint64_t& word, int& used)
{
    destination = static_cast<std::uint8_t>(source ^ static_cast<std::uint8_t>(word >> (8 * used)));
    if (++used == WORD_BYTES) {
        word = Advance(word);
        used = 0;
    }
}

// Eight bytes as a word, the first byte lowest; source and destination may be the same bytes.
std::uint64_t LoadLittleEndian(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native != std::endian::little)
        word = __builtin_bswap64(word);
    return word;
}

void StoreLittleEndian(std::uint8_t* bytes, std::uint64_t word)
{
    if constexpr (std::endian::native != std::endian::little)
        word = __builtin_bswap64(word);
    std::memcpy(bytes, &word, sizeof word);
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

// Works a whole word at a time: eight rotations by 8 bits use up the word's bytes from the lowest,
// so eight bytes that start a word are enciphered together by one exclusive-or with it.
void Encipher(STREAM_CIPHER* cipher, const std::uint8_t* source, std::uint8_t* destination, int count)
{
    std::uint64_t word = (std::uint64_t{cipher->key[1]} << 32) | cipher->key[0];
    int used = cipher->used;
    int i = 0;
    for (; i < count && used != 0; ++i)
        EncipherByte(source[i], destination[i], word, used);
    for (; count - i >= WORD_BYTES; i += WORD_BYTES) {
        StoreLittleEndian(destination + i, LoadLittleEndian(source + i) ^ word);
        word = Advance(word);
    }
    for (; i < count; ++i)
        EncipherByte(source[i], destination[i], word, used);
    cipher->key[0] = static_cast<std::uint32_t>(word);
    cipher->key[1] = static_cast<std::uint32_t>(word >> 32);
    cipher->used = used;
}
