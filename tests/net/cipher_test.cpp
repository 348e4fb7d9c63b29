#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "net/cipher.h"
#include "netfixture.h"
#include "serverwire.h"

namespace {

using nettest::Bytes;

// About 1 MB of random packets of every length the protocol has.
Bytes RandomPackets(std::uint32_t seed)
{
    std::mt19937 random(seed);
    Bytes stream;
    while (stream.size() < (1u << 20)) {
        const std::size_t length = 1 + random() % 700;
        for (std::size_t i = 0; i < length; ++i)
            stream.push_back(static_cast<std::uint8_t>(random()));
    }
    return stream;
}

TEST(Cipher, ServerUndoesWhatTheClientEnciphers)
{
    for (const std::uint32_t seed : {0u, 1u, 0x7F000001u, 0xC0A80001u, 0xDEADBEEFu, 0xFFFFFFFFu}) {
        const Bytes original = RandomPackets(seed);
        STREAM_CIPHER cipher;
        StartCipher(&cipher, seed);
        Bytes wire(original.size());
        // In chunks of odd sizes, as packets enter the output buffer one by one.
        for (std::size_t at = 0; at < original.size();) {
            const std::size_t count = std::min<std::size_t>(1 + at % 997, original.size() - at);
            Encipher(&cipher, original.data() + at, wire.data() + at, static_cast<int>(count));
            at += count;
        }
        EXPECT_NE(wire, original);
        testserver::ClientCipher server(seed);
        server.Decipher(wire.data(), wire.size());
        EXPECT_EQ(wire, original) << std::hex << seed;
    }
}

TEST(Cipher, KeyWordsComeFromTheSeed)
{
    STREAM_CIPHER a;
    STREAM_CIPHER b;
    StartCipher(&a, 0x7F000001u);
    StartCipher(&b, 0x7F000002u);
    EXPECT_NE(a.key[0], b.key[0]);
    EXPECT_EQ(a.key[0], ((0x7F000001u & 0xFFFF0000u) | (~0x7F000001u & 0xFFFFu)) ^ 0x2B7E1516u);
    EXPECT_EQ(a.key[3], ((0x7F000001u & 0xAAAAAAAAu) | (~0x7F000001u & 0x55555555u)) ^ 0xF7158809u);
    // The first byte is enciphered with the low byte of key word 0.
    const std::uint8_t zero = 0;
    std::uint8_t first = 0;
    Encipher(&a, &zero, &first, 1);
    EXPECT_EQ(first, static_cast<std::uint8_t>(((0x7F000001u & 0xFFFF0000u) | (~0x7F000001u & 0xFFFFu)) ^ 0x2B7E1516u));
}

TEST(Cipher, EverySeedChangesTheStream)
{
    // The only seed whose key word 1 is 0; the stream's pair of words would stay 0 were word 0 too.
    STREAM_CIPHER cipher;
    StartCipher(&cipher, 0xD4BFBC82u);
    EXPECT_EQ(cipher.key[1], 0u);
    EXPECT_EQ(cipher.key[0], 0xFFC1566Bu);
    const Bytes zeros(64, 0);
    Bytes wire(64);
    Encipher(&cipher, zeros.data(), wire.data(), 64);
    EXPECT_NE(std::count(wire.begin(), wire.end(), 0), 64);
}

}  // namespace
