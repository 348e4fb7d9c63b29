#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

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

TEST(Cipher, KeyWordsAndTheFirstBytesOfTheStreamAreThoseOfTheProtocol)
{
    // Worked out by hand from the key derivation and the step the header describes.
    STREAM_CIPHER cipher;
    StartCipher(&cipher, 0x7F000001u);
    EXPECT_EQ(std::vector<std::uint32_t>(cipher.key, cipher.key + CIPHER_KEY_WORDS),
              (std::vector<std::uint32_t>{0x547EEAE8u, 0xABBFBC83u, 0x2E2DA6AAu, 0xDD40DD5Du}));
    const Bytes stream = {0xE8, 0xEA, 0x7E, 0x54, 0x83, 0xBC, 0xBF, 0xAB, 0x3D, 0xAD, 0x4B, 0xCA,
                          0xC3, 0xA9, 0xD6, 0x4F, 0x27, 0xD5, 0xDD, 0x00, 0x0C, 0x58, 0x8C, 0x81};
    // Zeros enciphered give the stream itself, whether they come whole, byte by byte, or in
    // pieces that start inside a word and span the next one.
    for (const std::vector<int>& pieces : {std::vector<int>{24}, std::vector<int>(24, 1), std::vector<int>{3, 13, 8}}) {
        StartCipher(&cipher, 0x7F000001u);
        Bytes wire(stream.size());
        const Bytes zeros(stream.size(), 0);
        int at = 0;
        for (const int count : pieces) {
            Encipher(&cipher, zeros.data() + at, wire.data() + at, count);
            at += count;
        }
        EXPECT_EQ(wire, stream) << pieces.size() << " pieces";
    }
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
