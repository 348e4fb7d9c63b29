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
        std::uint32_t key[CIPHER_KEY_WORDS];
        MakeCipherKey(seed, key);
        Bytes wire(original.size());
        // In pieces, as packets enter the output buffer one by one.
        for (std::size_t at = 0; at < original.size(); at += 1000) {
            const std::size_t count = std::min<std::size_t>(1000, original.size() - at);
            Encipher(key, original.data() + at, wire.data() + at, static_cast<int>(count));
        }
        EXPECT_NE(wire, original);
        testserver::ClientCipher server(seed);
        server.Decipher(wire.data(), wire.size());
        EXPECT_EQ(wire, original) << std::hex << seed;
    }
}

TEST(Cipher, KeyWordsComeFromTheSeed)
{
    std::uint32_t a[CIPHER_KEY_WORDS];
    std::uint32_t b[CIPHER_KEY_WORDS];
    MakeCipherKey(0x7F000001u, a);
    MakeCipherKey(0x7F000002u, b);
    EXPECT_NE(a[0], b[0]);
    EXPECT_EQ(a[0], ((0x7F000001u & 0xFFFF0000u) | (~0x7F000001u & 0xFFFFu)) ^ 0x2B7E1516u);
    EXPECT_EQ(a[3], ((0x7F000001u & 0xAAAAAAAAu) | (~0x7F000001u & 0x55555555u)) ^ 0xF7158809u);
}

TEST(Cipher, EverySeedChangesTheStream)
{
    // The only seed whose key word 1 is 0; the stream's pair of words would stay 0 were word 0 too.
    std::uint32_t key[CIPHER_KEY_WORDS];
    MakeCipherKey(0xD4BFBC82u, key);
    EXPECT_EQ(key[1], 0u);
    EXPECT_EQ(key[0], 0xFFC1566Bu);
    const Bytes zeros(64, 0);
    Bytes wire(64);
    Encipher(key, zeros.data(), wire.data(), 64);
    EXPECT_NE(std::count(wire.begin(), wire.end(), 0), 64);
}

}  // namespace
