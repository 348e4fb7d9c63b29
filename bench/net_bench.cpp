// Speed of the network input and output stages, each against a plain memcpy of the same data:
// Huffman decoding of a game server's stream of random packets (goal: 300 MB/s of decoded
// output) and of the packets a game server sends about the sample world (object and mobile
// reports, speech, light and time), and the outgoing cipher (goal: 1 GB/s); and the framing of
// 200,000 one-byte packets, alone and as one server-marked group, which must cost time in
// proportion to their number.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "benchsupport.h"
#include "datagen/sampleworld.h"
#include "foundation/memorymanager.h"
#include "net/cipher.h"
#include "net/clientsock.h"
#include "net/huffman.h"
#include "net/packetmanager.h"

namespace {

constexpr std::size_t DECODED_BYTES = 1u << 20;

// Appends the codes of a packet and of the end symbol, then zero bits up to a byte boundary.
void AppendCompressed(std::vector<std::uint8_t>& out, const std::vector<std::uint8_t>& packet)
{
    std::uint64_t bits = 0;
    int count = 0;
    auto flush = [&](bool all) {
        while (count >= 8 || (all && count > 0)) {
            const int shift = count >= 8 ? count - 8 : 0;
            out.push_back(static_cast<std::uint8_t>(count >= 8 ? bits >> shift : bits << (8 - count)));
            count = shift;
            bits &= (std::uint64_t{1} << count) - 1;
        }
    };
    for (const std::uint8_t byte : packet) {
        bits = (bits << huffmanEncoding[byte].bitCount) | huffmanEncoding[byte].code;
        count += static_cast<int>(huffmanEncoding[byte].bitCount);
        flush(false);
    }
    bits = (bits << huffmanEncoding[HUFFMAN_END_OF_PACKET].bitCount) | huffmanEncoding[HUFFMAN_END_OF_PACKET].code;
    count += static_cast<int>(huffmanEncoding[HUFFMAN_END_OF_PACKET].bitCount);
    flush(true);
}

// Packets, each compressed on its own as a game server sends them, up to DECODED_BYTES.
struct CompressedStream {
    std::vector<std::uint8_t> compressed;
    std::size_t decodedSize = 0;
    std::uint8_t firstByte = 0;

    template <typename NextPacket>
    explicit CompressedStream(NextPacket next)
    {
        while (decodedSize < DECODED_BYTES) {
            const std::vector<std::uint8_t> packet = next();
            if (decodedSize == 0)
                firstByte = packet[0];
            AppendCompressed(compressed, packet);
            decodedSize += packet.size();
        }
    }
};

const CompressedStream& RandomStream()
{
    static const CompressedStream stream([random = std::mt19937(1)]() mutable {
        std::vector<std::uint8_t> packet(16 + random() % 200);
        for (std::uint8_t& byte : packet)
            byte = static_cast<std::uint8_t>(random());
        return packet;
    });
    return stream;
}

// Big-endian fields, as the server writes them.
class PacketBytes {
public:
    explicit PacketBytes(std::uint8_t type) { bytes.push_back(type); }
    PacketBytes& U8(unsigned value) { return Add(value, 1); }
    PacketBytes& U16(unsigned value) { return Add(value, 2); }
    PacketBytes& U32(std::uint32_t value) { return Add(value, 4); }
    PacketBytes& Text(const char* text, std::size_t width)
    {
        for (std::size_t i = 0; i < width; ++i)
            bytes.push_back(static_cast<std::uint8_t>(i < std::strlen(text) ? text[i] : 0));
        return *this;
    }
    // A packet of variable length gets its length field after the type.
    std::vector<std::uint8_t> Variable()
    {
        const auto length = static_cast<std::uint16_t>(bytes.size() + 2);
        bytes.insert(bytes.begin() + 1, {static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length)});
        return bytes;
    }
    std::vector<std::uint8_t> Fixed() { return bytes; }

private:
    PacketBytes& Add(std::uint32_t value, int width)
    {
        for (int shift = 8 * (width - 1); shift >= 0; shift -= 8)
            bytes.push_back(static_cast<std::uint8_t>(value >> shift));
        return *this;
    }

    std::vector<std::uint8_t> bytes;
};

// What a game server sends while a player walks the sample world: reports of the items and the
// people around the crossroads, people stepping, their speech, the light and the time.
const CompressedStream& WorldStream()
{
    namespace world = datagen::world;
    static const CompressedStream stream([n = 0]() mutable {
        const int kind = n % 8, x = world::START_X - 12 + n % 25, y = world::START_Y - 12 + n / 25 % 25;
        const std::uint32_t serial = 0x1000u + static_cast<std::uint32_t>(n++ % 400);
        switch (kind) {
        case 0:
        case 1:
        case 2:
            return PacketBytes(0x1A).U32(serial | 0xC0000000u).U16(world::item::CHEST).U16(1).U16(x).U16(y).U8(0)
                .Variable();
        case 3:
        case 4:
            return PacketBytes(0x77).U32(serial).U16(world::body::HUMAN).U16(x).U16(y).U8(0).U8(kind).U16(0).U8(0x00)
                .U8(1).Fixed();
        case 5:
            return PacketBytes(0x1C).U32(serial).U16(world::body::HUMAN).U8(0).U16(946).U16(3).Text("Wanderer", 30)
                .Text("Well met, traveller!", 21).Variable();
        case 6:
            return PacketBytes(0x4F).U8(6).Fixed();
        default:
            return PacketBytes(0x5B).U8(12).U8(30).U8(0).Fixed();
        }
    });
    return stream;
}

void Decode(benchmark::State& state, const CompressedStream& stream)
{
    std::vector<std::uint8_t> out(stream.decodedSize);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        int skip = 0;
        int top = 0;
        HuffmanDecode(stream.compressed.data(), static_cast<int>(stream.compressed.size()), &skip, out.data(), &top,
                      static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
        if (static_cast<std::size_t>(top) != stream.decodedSize || out[0] != stream.firstByte)
            state.SkipWithError("decoded the wrong number of bytes");
    }
    copies.Report();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.decodedSize));
}

void BM_HuffmanDecode(benchmark::State& state)
{
    Decode(state, RandomStream());
}
BENCHMARK(BM_HuffmanDecode);

void BM_HuffmanDecodeWorldPackets(benchmark::State& state)
{
    Decode(state, WorldStream());
}
BENCHMARK(BM_HuffmanDecodeWorldPackets);

void BM_MemcpyOfTheDecodedSize(benchmark::State& state)
{
    const CompressedStream& stream = RandomStream();
    std::vector<std::uint8_t> source(stream.decodedSize, 1);
    std::vector<std::uint8_t> out(stream.decodedSize);
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.decodedSize));
}
BENCHMARK(BM_MemcpyOfTheDecodedSize);

void BM_Encipher(benchmark::State& state)
{
    std::vector<std::uint8_t> source(DECODED_BYTES, 0x5A);
    std::vector<std::uint8_t> out(DECODED_BYTES);
    STREAM_CIPHER cipher;
    StartCipher(&cipher, 0x7F000001u);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        Encipher(&cipher, source.data(), out.data(), static_cast<int>(source.size()));
        benchmark::DoNotOptimize(out.data());
    }
    copies.Report();
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DECODED_BYTES));
}
BENCHMARK(BM_Encipher);

void BM_MemcpyOfTheEncipheredSize(benchmark::State& state)
{
    std::vector<std::uint8_t> source(DECODED_BYTES, 0x5A);
    std::vector<std::uint8_t> out(DECODED_BYTES);
    for (auto _ : state) {
        std::memcpy(out.data(), source.data(), source.size());
        benchmark::ClobberMemory();
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * DECODED_BYTES));
}
BENCHMARK(BM_MemcpyOfTheEncipheredSize);

constexpr int SMALL_PACKETS = 200000;
constexpr std::uint8_t ONE_BYTE_PACKET = 0x55;
int dispatched = 0;

void CountDispatch(const PDSTRUCT*)
{
    ++dispatched;
}

// Frames `stream` as reads of whatever the input buffer has room for; `expected` packets must
// reach the dispatch each time.
void FrameStream(benchmark::State& state, const std::vector<std::uint8_t>& stream, int expected)
{
    PacketManager::SetDispatchObserver(CountDispatch);
    bench::FrameCopies copies(state);
    for (auto _ : state) {
        const std::unique_ptr<CClientSock> sock(EK_NEW CClientSock);
        dispatched = 0;
        for (std::size_t fed = 0; fed < stream.size();)
            fed += static_cast<std::size_t>(
                sock->AcceptInput(stream.data() + fed, static_cast<int>(stream.size() - fed)));
        if (dispatched != expected)
            state.SkipWithError("the packets were not all dispatched");
    }
    copies.Report();
    PacketManager::SetDispatchObserver(nullptr);
    state.SetItemsProcessed(state.iterations() * SMALL_PACKETS);
}

// A two-byte packet closes a stream: a one-byte packet is framed once a second byte is there.
void AppendPing(std::vector<std::uint8_t>& stream)
{
    stream.push_back(0x73);
    stream.push_back(0x00);
}

void BM_FramingAFloodOfSmallPackets(benchmark::State& state)
{
    std::vector<std::uint8_t> stream(SMALL_PACKETS, ONE_BYTE_PACKET);
    AppendPing(stream);
    FrameStream(state, stream, SMALL_PACKETS + 1);
}
BENCHMARK(BM_FramingAFloodOfSmallPackets)->Unit(benchmark::kMillisecond);

void BM_FramingAGroupOfSmallPackets(benchmark::State& state)
{
    std::vector<std::uint8_t> stream(SMALL_PACKETS + 2, ONE_BYTE_PACKET);
    stream[0] = PACKET_GROUP_MARKER;
    stream[1] = 1;
    stream.push_back(PACKET_GROUP_MARKER);
    stream.push_back(0);
    AppendPing(stream);
    FrameStream(state, stream, SMALL_PACKETS + 1);
}
BENCHMARK(BM_FramingAGroupOfSmallPackets)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
