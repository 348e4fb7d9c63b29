#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "foundation/memorymanager.h"
#include "net/huffman.h"
#include "netfixture.h"
#include "serverwire.h"
#include "worldresponder.h"

namespace {

using nettest::Bytes;

std::string BitString(const HUFFMAN_CODE& code)
{
    std::string bits;
    for (int bit = static_cast<int>(code.bitCount) - 1; bit >= 0; --bit)
        bits += ((code.code >> bit) & 1) != 0 ? '1' : '0';
    return bits;
}

// The decoding the tree describes, one bit at a time, for comparison with the fast decoder.
Bytes DecodeByTree(const Bytes& input)
{
    LoadHuffmanInfo();
    Bytes out;
    const HUFFMAN_NODE* node = huffmanRoot;
    for (std::size_t bit = 0; bit < input.size() * 8; ++bit) {
        const int value = (input[bit / 8] >> (7 - bit % 8)) & 1;
        node = value != 0 ? node->one : node->zero;
        if (node->value < 0)
            continue;
        if (node->value == HUFFMAN_END_OF_PACKET)
            bit |= 7;
        else
            out.push_back(static_cast<std::uint8_t>(node->value));
        node = huffmanRoot;
    }
    return out;
}

Bytes DecodeAll(const Bytes& input)
{
    Bytes out(input.size() * 8);
    int skip = 0;
    int top = 0;
    HuffmanDecode(input.data(), static_cast<int>(input.size()), &skip, out.data(), &top, static_cast<int>(out.size()));
    out.resize(static_cast<std::size_t>(top));
    return out;
}

Bytes Compress(const Bytes& packet)
{
    return testserver::HuffmanCompress(packet.data(), packet.size());
}

TEST(Huffman, CodeTableIsCompleteAndPrefixFree)
{
    std::uint32_t kraft = 0;
    for (const HUFFMAN_CODE& code : huffmanEncoding) {
        ASSERT_GE(code.bitCount, 2u);
        ASSERT_LE(code.bitCount, 11u);
        EXPECT_EQ(code.code >> code.bitCount, 0u);
        kraft += 1u << (HUFFMAN_MAX_BITS - code.bitCount);
    }
    EXPECT_EQ(kraft, 1u << HUFFMAN_MAX_BITS);
    for (int a = 0; a < HUFFMAN_SYMBOLS; ++a) {
        for (int b = 0; b < HUFFMAN_SYMBOLS; ++b) {
            if (a == b)
                continue;
            EXPECT_NE(BitString(huffmanEncoding[b]).rfind(BitString(huffmanEncoding[a]), 0), 0u) << a << " " << b;
        }
    }
}

TEST(Huffman, CodesAreTheTablesBitStrings)
{
    EXPECT_EQ(BitString(huffmanEncoding[0x00]), "00");
    EXPECT_EQ(BitString(huffmanEncoding[0x01]), "11111");
    EXPECT_EQ(BitString(huffmanEncoding[0x33]), "010011");
    EXPECT_EQ(BitString(huffmanEncoding[0xA6]), "01110101110");
    EXPECT_EQ(BitString(huffmanEncoding[0xFF]), "1100010");
    EXPECT_EQ(BitString(huffmanEncoding[HUFFMAN_END_OF_PACKET]), "1101");
}

TEST(Huffman, FastDecoderGivesTheTreeWalksOutput)
{
    std::mt19937 random(7);
    for (int round = 0; round < 50; ++round) {
        Bytes stream;
        for (int packet = 0; packet < 20; ++packet) {
            Bytes bytes(random() % 40 + 1);
            for (std::uint8_t& byte : bytes)
                byte = static_cast<std::uint8_t>(random() % (round % 2 == 0 ? 256 : 8));
            const Bytes compressed = Compress(bytes);
            stream.insert(stream.end(), compressed.begin(), compressed.end());
        }
        EXPECT_EQ(DecodeAll(stream), DecodeByTree(stream));
    }
}

// The decoder's whole contract, one bit at a time: from bit `skip` of byte 0, codes are decoded
// until the output holds `capacity` bytes or the input ends inside a code; the answer is the
// whole bytes used up, and `skip` the used bits of the next one.
int DecodeBitByBit(const Bytes& input, int& skip, Bytes& output, int& top, int capacity)
{
    LoadHuffmanInfo();
    const std::size_t end = input.size() * 8;
    std::size_t position = input.empty() ? 0 : static_cast<std::size_t>(skip);
    while (top < capacity) {
        const HUFFMAN_NODE* node = huffmanRoot;
        std::size_t bit = position;
        while (node->value < 0 && bit < end) {
            node = ((input[bit / 8] >> (7 - bit % 8)) & 1) != 0 ? node->one : node->zero;
            ++bit;
        }
        if (node->value < 0)
            break;
        if (node->value == HUFFMAN_END_OF_PACKET)
            bit = (bit + 7) / 8 * 8;
        else
            output[static_cast<std::size_t>(top++)] = static_cast<std::uint8_t>(node->value);
        position = bit;
    }
    skip = static_cast<int>(position % 8);
    return static_cast<int>(position / 8);
}

// The decoded bytes are equal, and nothing is written past the capacity; the room between the new
// top and the capacity is the decoder's to write.
bool SameDecodedBytes(const Bytes& actual, const Bytes& expected, int top, int capacity)
{
    return std::equal(actual.begin(), actual.begin() + top, expected.begin()) &&
           std::equal(actual.begin() + capacity, actual.end(), expected.begin() + capacity, expected.end());
}

TEST(Huffman, FastDecoderKeepsTheWholeContractOfTheBitByBitOne)
{
    std::mt19937 random(11);
    for (int round = 0; round < 10000; ++round) {
        // Any bytes are a stream of codes, the code being complete; some rounds are mostly the
        // end symbol's short code and zeros, which skip to byte boundaries often.
        Bytes input(random() % 120);
        for (std::uint8_t& byte : input)
            byte = static_cast<std::uint8_t>(round % 3 == 0 ? (random() % 4 == 0 ? 0xD0 : 0x00) : random());
        const int firstSkip = input.empty() ? 0 : static_cast<int>(random() % 8);
        const int firstTop = static_cast<int>(random() % 4);
        const int capacity = firstTop + static_cast<int>(random() % 200);
        Bytes expected(static_cast<std::size_t>(capacity) + 1, 0xEE);
        Bytes actual = expected;
        int expectedSkip = firstSkip, actualSkip = firstSkip;
        int expectedTop = firstTop, actualTop = firstTop;
        const int expectedUsed = DecodeBitByBit(input, expectedSkip, expected, expectedTop, capacity);
        const int actualUsed = HuffmanDecode(input.data(), static_cast<int>(input.size()), &actualSkip, actual.data(),
                                             &actualTop, capacity);
        ASSERT_EQ(actualUsed, expectedUsed) << "round " << round;
        ASSERT_EQ(actualSkip, expectedSkip) << "round " << round;
        ASSERT_EQ(actualTop, expectedTop) << "round " << round;
        ASSERT_TRUE(SameDecodedBytes(actual, expected, actualTop, capacity)) << "round " << round;
    }
}

// Appends a code's bits, most significant first, to a stream of bits.
void AppendCode(std::vector<bool>& bits, int symbol)
{
    const HUFFMAN_CODE& code = huffmanEncoding[symbol];
    for (int bit = static_cast<int>(code.bitCount) - 1; bit >= 0; --bit)
        bits.push_back(((code.code >> bit) & 1) != 0);
}

Bytes Packed(const std::vector<bool>& bits)
{
    Bytes bytes((bits.size() + 7) / 8, 0);
    for (std::size_t i = 0; i < bits.size(); ++i)
        if (bits[i])
            bytes[i / 8] |= static_cast<std::uint8_t>(0x80 >> (i % 8));
    return bytes;
}

// Every code, from every bit of its first byte, followed by short and long codes: the input cut
// after every byte and the output room cut after every byte decode as the bit-by-bit decoder does.
TEST(Huffman, EveryCodeFromEveryBitCutAnywhereDecodesAsBitByBit)
{
    constexpr int FOLLOWING[] = {0x00, 0x00, 0xA6, 0x00, HUFFMAN_END_OF_PACKET, 0x01, 0x00, 0x00, 0x00, 0xFF};
    for (int symbol = 0; symbol < HUFFMAN_SYMBOLS; ++symbol)
        for (int skip = 0; skip < 8; ++skip) {
            std::vector<bool> bits(static_cast<std::size_t>(skip), true);
            AppendCode(bits, symbol);
            // Long enough for the decoder's fast part, which needs eight bytes of input ahead.
            for (int repeat = 0; repeat < 4; ++repeat)
                for (const int next : FOLLOWING)
                    AppendCode(bits, next);
            const Bytes stream = Packed(bits);
            for (std::size_t cut = 1; cut <= stream.size(); ++cut)
                for (const int capacity : {0, 1, 2, 3, 7, 15, 16, 17, 31, 45}) {
                    const Bytes input(stream.begin(), stream.begin() + static_cast<long>(cut));
                    Bytes expected(static_cast<std::size_t>(capacity) + 1, 0xEE), actual = expected;
                    int expectedSkip = skip, actualSkip = skip, expectedTop = 0, actualTop = 0;
                    const int expectedUsed = DecodeBitByBit(input, expectedSkip, expected, expectedTop, capacity);
                    const int actualUsed = HuffmanDecode(input.data(), static_cast<int>(input.size()), &actualSkip,
                                                         actual.data(), &actualTop, capacity);
                    ASSERT_EQ(actualUsed, expectedUsed) << symbol << " " << skip << " " << cut << " " << capacity;
                    ASSERT_EQ(actualSkip, expectedSkip) << symbol << " " << skip << " " << cut << " " << capacity;
                    ASSERT_EQ(actualTop, expectedTop) << symbol << " " << skip << " " << cut << " " << capacity;
                    ASSERT_TRUE(SameDecodedBytes(actual, expected, actualTop, capacity))
                        << symbol << " " << skip << " " << cut << " " << capacity;
                }
        }
}

// Decodes `input` from bit `skip` of byte 0 into room for `capacity` bytes from `top` on, with the
// fast decoder and the bit-by-bit one, and compares all that the contract promises.
testing::AssertionResult DecodesAsBitByBit(const Bytes& input, int skip, int top, int capacity)
{
    Bytes expected(static_cast<std::size_t>(capacity) + 1, 0xEE), actual = expected;
    int expectedSkip = skip, actualSkip = skip, expectedTop = top, actualTop = top;
    const int expectedUsed = DecodeBitByBit(input, expectedSkip, expected, expectedTop, capacity);
    const int actualUsed =
        HuffmanDecode(input.data(), static_cast<int>(input.size()), &actualSkip, actual.data(), &actualTop, capacity);
    if (actualUsed != expectedUsed || actualSkip != expectedSkip || actualTop != expectedTop)
        return testing::AssertionFailure() << "used " << actualUsed << " skip " << actualSkip << " top " << actualTop
                                           << " where the bit-by-bit decoder gives " << expectedUsed << " "
                                           << expectedSkip << " " << expectedTop;
    if (!SameDecodedBytes(actual, expected, actualTop, capacity))
        return testing::AssertionFailure() << "other bytes than the bit-by-bit decoder's";
    return testing::AssertionSuccess();
}

// Two bits a byte: a run of these, longer than the first run of windows (narrow whatever the codes),
// makes the decoder read wide windows.
constexpr int ZERO_CODE_BITS = 2;

// Every code, at every place among the windows that a long run of short codes before it makes the
// decoder read, followed by short and long codes and the end symbol; cut after every byte of the
// part after the run, with room for everything or stopping inside that part.
TEST(Huffman, EveryCodeAfterALongRunOfShortCodesDecodesAsBitByBit)
{
    constexpr int RUN_CODES = 800;
    constexpr int FOLLOWING[] = {0x00, 0x00, 0xA6, 0x00, HUFFMAN_END_OF_PACKET, 0x01, 0x00, 0x00, 0x00, 0xFF};
    // The widest window and a refill's worth of them: every place of the code among them.
    constexpr int PLACES = 36;
    for (int symbol = 0; symbol < HUFFMAN_SYMBOLS; ++symbol)
        for (int place = 0; place < PLACES; ++place) {
            std::vector<bool> bits;
            // Two bits of zeros and one five-bit code (0x01) reach every bit position.
            const int fives = place % ZERO_CODE_BITS;
            for (int code = 0; code < RUN_CODES + (place - 5 * fives) / ZERO_CODE_BITS; ++code)
                AppendCode(bits, 0x00);
            if (fives != 0)
                AppendCode(bits, 0x01);
            const std::size_t runBytes = bits.size() / 8;
            AppendCode(bits, symbol);
            for (int repeat = 0; repeat < 2; ++repeat)
                for (const int next : FOLLOWING)
                    AppendCode(bits, next);
            const Bytes stream = Packed(bits);
            for (std::size_t cut = runBytes; cut <= stream.size(); ++cut)
                for (const int capacity : {RUN_CODES + 2, RUN_CODES + 9, 2 * RUN_CODES}) {
                    const Bytes input(stream.begin(), stream.begin() + static_cast<long>(cut));
                    ASSERT_TRUE(DecodesAsBitByBit(input, 0, 0, capacity))
                        << symbol << " " << place << " " << cut << " " << capacity;
                }
        }
}

// Packets of short codes and of long ones in turn, so that the decoder changes its windows back
// and forth; any part of the stream, from any bit, into any room.
TEST(Huffman, StreamsOfShortAndLongCodesInTurnDecodeAsBitByBit)
{
    std::mt19937 random(23);
    for (int round = 0; round < 300; ++round) {
        Bytes stream;
        for (int packet = 0; packet < 40; ++packet) {
            Bytes bytes(random() % 150 + 1);
            const bool shortCodes = (packet / (round % 4 + 1)) % 2 == 0;
            for (std::uint8_t& byte : bytes)
                byte = static_cast<std::uint8_t>(shortCodes ? (random() % 3 == 0 ? random() % 8 : 0) : random());
            const Bytes compressed = Compress(bytes);
            stream.insert(stream.end(), compressed.begin(), compressed.end());
        }
        const std::size_t from = random() % (stream.size() / 4);
        const Bytes input(stream.begin() + static_cast<long>(from),
                          stream.begin() + static_cast<long>(from + random() % (stream.size() - from) + 1));
        const int top = static_cast<int>(random() % 4);
        const int capacity = top + static_cast<int>(random() % (input.size() * 3));
        ASSERT_TRUE(DecodesAsBitByBit(input, static_cast<int>(random() % 8), top, capacity)) << "round " << round;
    }
}

// What the sample world's server sends a player: the world entry, then steps answered and the
// monster's walk; the whole stream, and pieces of it as reads bring them, into any room.
TEST(Huffman, TheSampleWorldsServerStreamDecodesAsBitByBit)
{
    testserver::WorldResponder server(0x100, false);
    Bytes stream;
    const auto append = [&stream](const testserver::WirePacket& packet) {
        const Bytes compressed = Compress(packet);
        stream.insert(stream.end(), compressed.begin(), compressed.end());
    };
    for (const testserver::WirePacket& packet : server.Enter())
        append(packet);
    constexpr std::uint8_t SIDES[] = {2, 4, 6, 0};
    for (std::uint8_t step = 0; step < 200; ++step) {
        for (const testserver::WirePacket& answer : server.Answer({0x02, SIDES[step / 4 % 4], step, 0, 0, 0, 0}))
            append(answer);
        append(server.MonsterStep());
    }
    const Bytes decoded = DecodeByTree(stream);
    EXPECT_TRUE(DecodesAsBitByBit(stream, 0, 0, static_cast<int>(decoded.size())));
    std::mt19937 random(29);
    for (int round = 0; round < 1000; ++round) {
        const std::size_t from = random() % stream.size();
        const Bytes input(stream.begin() + static_cast<long>(from),
                          stream.begin() + static_cast<long>(from + random() % (stream.size() - from) + 1));
        const int capacity = static_cast<int>(random() % (input.size() * 3));
        ASSERT_TRUE(DecodesAsBitByBit(input, 0, 0, capacity)) << "round " << round;
    }
}

// Packets as a game server sends them until the stream holds `bytes` bytes, of three kinds: short
// ones of small values and zeros, longer ones of any values, and some longer than a span of the
// decoder's two streams, in which the second stream finds no packet start.
Bytes MixedPackets(std::mt19937& random, std::size_t bytes)
{
    Bytes stream;
    while (stream.size() < bytes) {
        const unsigned kind = random() % 4;
        Bytes packet(kind == 3 ? HUFFMAN_PAIR_SPAN + random() % HUFFMAN_PAIR_SPAN : random() % (kind == 0 ? 20 : 200) + 1);
        for (std::uint8_t& byte : packet)
            byte = static_cast<std::uint8_t>(kind == 0 ? (random() % 3 == 0 ? random() % 8 : 0) : random());
        const Bytes compressed = Compress(packet);
        stream.insert(stream.end(), compressed.begin(), compressed.end());
    }
    return stream;
}

// Inputs long enough for the decoder's two streams: packets of every kind, and plain random bytes,
// which are codes too, with end symbols anywhere; from any bit, into any room, cut anywhere.
TEST(Huffman, LongInputsInTwoStreamsDecodeAsBitByBit)
{
    std::mt19937 random(31);
    for (int round = 0; round < 150; ++round) {
        const std::size_t length = 2 * HUFFMAN_PAIR_SPAN + random() % (6 * HUFFMAN_PAIR_SPAN);
        Bytes stream = MixedPackets(random, length);
        if (round % 5 == 4)
            for (std::uint8_t& byte : stream)
                byte = static_cast<std::uint8_t>(random());
        const std::size_t from = random() % 64;
        const std::size_t least = 2 * HUFFMAN_PAIR_SPAN;
        const Bytes input(stream.begin() + static_cast<long>(from),
                          stream.begin() + static_cast<long>(from + least + random() % (stream.size() - from - least)));
        const int top = static_cast<int>(random() % 4);
        // Every code takes two bits or more: up to four bytes a byte of input, so that some rooms
        // take everything and others stop anywhere.
        const int capacity = top + static_cast<int>(random() % (input.size() * 4));
        ASSERT_TRUE(DecodesAsBitByBit(input, static_cast<int>(random() % 8), top, capacity)) << "round " << round;
    }
}

// Bits most significant first, as codes are sent, written straight into bytes: the streams of the
// test below are long, and many.
struct BitWriter {
    Bytes bytes;
    std::size_t bits = 0;

    void Zeros(std::size_t count)
    {
        bits += count;
        bytes.resize((bits + 7) / 8, 0);
    }

    void Code(int symbol)
    {
        const HUFFMAN_CODE& code = huffmanEncoding[symbol];
        for (int bit = static_cast<int>(code.bitCount) - 1; bit >= 0; --bit) {
            bytes.resize(bits / 8 + 1, 0);
            if (((code.code >> bit) & 1) != 0)
                bytes[bits / 8] |= static_cast<std::uint8_t>(0x80 >> (bits % 8));
            ++bits;
        }
    }
};

// Every code across the byte where the second stream starts, from each of its bits, so that the
// second stream starts on each bit of every code, and at its first one.
TEST(Huffman, EveryCodeAcrossTheSecondStreamsStartDecodesAsBitByBit)
{
    // The decoder reads the first byte on its own, and starts the pair after it.
    constexpr std::size_t SECOND_START_BIT = (1 + HUFFMAN_PAIR_SPAN) * 8;
    constexpr int FOLLOWING[] = {0x00, 0x00, 0xA6, 0x00, HUFFMAN_END_OF_PACKET, 0x01, 0x00, 0x00, 0x00, 0xFF};
    // After the code and a packet's end, packets of short and long codes on to the length that
    // two streams need.
    BitWriter packets;
    while (packets.bits < 2 * HUFFMAN_PAIR_SPAN * 8)
        for (const int next : FOLLOWING)
            packets.Code(next);
    for (int symbol = 0; symbol < HUFFMAN_SYMBOLS; ++symbol)
        for (int before = 0; before < static_cast<int>(huffmanEncoding[symbol].bitCount); ++before) {
            BitWriter writer;
            // Zeros, whose code is two zero bits, after one five-bit code (0x01) when an odd number
            // of bits leads up to the code.
            const std::size_t lead = SECOND_START_BIT - static_cast<std::size_t>(before);
            if (lead % ZERO_CODE_BITS != 0)
                writer.Code(0x01);
            writer.Zeros(lead - writer.bits);
            writer.Code(symbol);
            for (const int next : FOLLOWING)
                writer.Code(next);
            writer.Code(HUFFMAN_END_OF_PACKET);
            Bytes input = writer.bytes;
            input.insert(input.end(), packets.bytes.begin(), packets.bytes.end());
            ASSERT_TRUE(DecodesAsBitByBit(input, 0, 0, static_cast<int>(input.size()) * 4)) << symbol << " " << before;
        }
}

// The second stream starts in the last bits of an end symbol and reads them, with the padding
// after it, as other codes and an end symbol of its own, a byte after the true packet start: its
// first packet start is a false one, next to the first stream's true one, and the first stream
// meets it only at a later packet start.
TEST(Huffman, SecondStreamsFalsePacketStartIsNotJoined)
{
    constexpr std::size_t SECOND_START_BIT = (1 + HUFFMAN_PAIR_SPAN) * 8;
    BitWriter writer;
    writer.Zeros(SECOND_START_BIT - 2);
    // The end symbol 1101 across the second stream's start, then the padding 010 110: from its
    // start the second stream reads 01010 (0x40) and, with the next packet's first bit, 1101.
    writer.Code(HUFFMAN_END_OF_PACKET);
    for (const bool bit : {false, true, false, true, true, false}) {
        writer.Zeros(1);
        if (bit)
            writer.bytes[(writer.bits - 1) / 8] |= static_cast<std::uint8_t>(0x80 >> ((writer.bits - 1) % 8));
    }
    ASSERT_EQ(writer.bits % 8, 0u);
    std::mt19937 random(41);
    writer.Code(0x01);  // 11111: the next packet starts with a one bit
    Bytes input = writer.bytes;
    const Bytes packets = MixedPackets(random, 2 * HUFFMAN_PAIR_SPAN);
    input.insert(input.end(), packets.begin(), packets.end());
    EXPECT_TRUE(DecodesAsBitByBit(input, 0, 0, static_cast<int>(input.size()) * 4));
}

// An input for two streams cut after every byte past the least length for them, and its output
// room cut after every byte of the last stretch.
TEST(Huffman, TwoStreamsCutAtEveryLengthDecodeAsBitByBit)
{
    std::mt19937 random(37);
    const Bytes stream = MixedPackets(random, 2 * HUFFMAN_PAIR_SPAN + 800);
    for (std::size_t cut = 2 * HUFFMAN_PAIR_SPAN - 8; cut <= stream.size(); ++cut) {
        const Bytes input(stream.begin(), stream.begin() + static_cast<long>(cut));
        ASSERT_TRUE(DecodesAsBitByBit(input, 0, 0, static_cast<int>(cut) * 4)) << "cut " << cut;
    }
    const int decoded = static_cast<int>(DecodeByTree(stream).size());
    for (int capacity = decoded - 800; capacity <= decoded; ++capacity)
        ASSERT_TRUE(DecodesAsBitByBit(stream, 0, 0, capacity)) << "capacity " << capacity;
}

TEST(Huffman, BitsAfterTheEndOfPacketAreIgnored)
{
    Bytes first = Compress({0x73, 0x00});
    const Bytes second = Compress({0x31});
    // 0x73 0x00 take 9 + 2 bits and the end symbol 4: one padding bit, set to 1 here.
    ASSERT_EQ(first.size(), 2u);
    first.back() |= 0x01;
    Bytes stream = first;
    stream.insert(stream.end(), second.begin(), second.end());
    EXPECT_EQ(DecodeAll(stream), (Bytes{0x73, 0x00, 0x31}));
}

TEST(Huffman, IncompleteCodeIsDecodedAgainWhenTheRestArrives)
{
    const Bytes stream = Compress({0xA6, 0xA6, 0x00, 0xFF});
    for (std::size_t cut = 0; cut <= stream.size(); ++cut) {
        Bytes input(stream.begin(), stream.begin() + static_cast<long>(cut));
        Bytes out(64);
        int skip = 0;
        int top = 0;
        const int used = HuffmanDecode(input.data(), static_cast<int>(input.size()), &skip, out.data(), &top, 64);
        input.erase(input.begin(), input.begin() + used);
        input.insert(input.end(), stream.begin() + static_cast<long>(cut), stream.end());
        HuffmanDecode(input.data(), static_cast<int>(input.size()), &skip, out.data(), &top, 64);
        out.resize(static_cast<std::size_t>(top));
        EXPECT_EQ(out, (Bytes{0xA6, 0xA6, 0x00, 0xFF})) << "cut " << cut;
        EXPECT_EQ(skip, 0);
    }
}

TEST(Huffman, FullOutputStopsAndTheRestFollowsLater)
{
    const Bytes stream = Compress({1, 2, 3, 4, 5, 6});
    Bytes out(6);
    int skip = 0;
    int top = 0;
    const int used = HuffmanDecode(stream.data(), static_cast<int>(stream.size()), &skip, out.data(), &top, 4);
    EXPECT_EQ(top, 4);
    Bytes rest(stream.begin() + used, stream.end());
    HuffmanDecode(rest.data(), static_cast<int>(rest.size()), &skip, out.data(), &top, 6);
    EXPECT_EQ(out, (Bytes{1, 2, 3, 4, 5, 6}));
}

class CompressedInput : public nettest::NetTest {};

// The packets a game server sends, with a group among them.
std::vector<Bytes> GameStream()
{
    using namespace nettest;
    return {FixedPacket(0x1B), VariablePacket(0x1A, 19), FixedPacket(0x33, 0), FixedPacket(0x4F),
            VariablePacket(0xAE, 40, 0x80), FixedPacket(0x33, 0xFF), FixedPacket(0x55), FixedPacket(0xB9)};
}

std::vector<Bytes> Dispatch(const std::vector<Bytes>& reads)
{
    nettest::Dispatched().clear();
    auto sock = std::unique_ptr<CClientSock>(EK_NEW CClientSock);
    for (const Bytes& read : reads)
        EXPECT_EQ(sock->AcceptInput(read.data(), static_cast<int>(read.size())), static_cast<int>(read.size()));
    return nettest::Dispatched();
}

TEST_F(CompressedInput, EveryCutIntoTwoReadsDispatchesTheSameSequence)
{
    connectedToUserserv = 1;
    std::vector<Bytes> packets = GameStream();
    packets[2][1] = 1;  // group start
    packets[5][1] = 0;  // group end
    Bytes stream;
    for (const Bytes& packet : packets) {
        const Bytes compressed = Compress(packet);
        stream.insert(stream.end(), compressed.begin(), compressed.end());
    }
    // The group's packets come when its end marker does; the markers themselves are not handed on.
    const std::vector<Bytes> expected = {packets[0], packets[1], packets[3], packets[4], packets[6], packets[7]};
    EXPECT_EQ(Dispatch({stream}), expected);
    for (std::size_t cut = 1; cut < stream.size(); ++cut) {
        const Bytes head(stream.begin(), stream.begin() + static_cast<long>(cut));
        const Bytes tail(stream.begin() + static_cast<long>(cut), stream.end());
        ASSERT_EQ(Dispatch({head, tail}), expected) << "cut at " << cut;
    }
}

}  // namespace
