// Speed of the network input and output stages, each against a plain memcpy of the same data:
// Huffman decoding of a game server's stream of random packets (goal: 300 MB/s of decoded
// output) and the outgoing cipher (goal: 1 GB/s); and the framing of 200,000 one-byte packets,
// alone and as one server-marked group, which must cost time in proportion to their number.
#include <benchmark/benchmark.h>

#include <cstring>
#include <memory>
#include <random>
#include <vector>

#include "benchsupport.h"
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

// Packets of random bytes, each compressed on its own as a game server sends them.
struct CompressedStream {
    std::vector<std::uint8_t> compressed;
    std::size_t decodedSize = 0;
    std::uint8_t firstByte = 0;

    CompressedStream()
    {
        std::mt19937 random(1);
        while (decodedSize < DECODED_BYTES) {
            std::vector<std::uint8_t> packet(16 + random() % 200);
            for (std::uint8_t& byte : packet)
                byte = static_cast<std::uint8_t>(random());
            if (decodedSize == 0)
                firstByte = packet[0];
            AppendCompressed(compressed, packet);
            decodedSize += packet.size();
        }
    }
};

const CompressedStream& Stream()
{
    static const CompressedStream stream;
    return stream;
}

void BM_HuffmanDecode(benchmark::State& state)
{
    const CompressedStream& stream = Stream();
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
BENCHMARK(BM_HuffmanDecode);

void BM_MemcpyOfTheDecodedSize(benchmark::State& state)
{
    const CompressedStream& stream = Stream();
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
