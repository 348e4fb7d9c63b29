// Speed of the network input and output stages, each against a plain memcpy of the same data:
// Huffman decoding of what the sample world's server sends a player (the main figure: the world
// entry, steps, the monster's walk, speech, names and a container; goal: 50 plain copies of the
// decoded bytes) and of a stream of random packets (goal: 300 MB/s of decoded output), and the
// outgoing cipher (goal: 1 GB/s); and the framing of
// 200,000 one-byte packets, alone and as one server-marked group, which must cost time in
// proportion to their number.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <deque>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "benchsupport.h"
#include "foundation/memorymanager.h"
#include "net/cipher.h"
#include "net/clientsock.h"
#include "net/huffman.h"
#include "net/packetmanager.h"
#include "serverwire.h"
#include "worldresponder.h"

namespace {

constexpr std::size_t DECODED_BYTES = 1u << 20;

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
            const std::vector<std::uint8_t> wire = testserver::HuffmanCompress(packet.data(), packet.size());
            compressed.insert(compressed.end(), wire.begin(), wire.end());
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

// A client packet of a type and a serial, big-endian as the client sends it (a look, a use).
testserver::WirePacket WithSerial(std::uint8_t type, std::uint32_t serial)
{
    return {type, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
}

// The player's speech (0x03): its length, mode, hue and font, then the text with its 0.
testserver::WirePacket Speech(const std::string& text)
{
    const std::size_t length = 8 + text.size() + 1;
    testserver::WirePacket packet = {0x03, static_cast<std::uint8_t>(length >> 8), static_cast<std::uint8_t>(length),
                                     0x00, 0x03, 0xB2, 0x00, 0x03};
    for (const char letter : text)
        packet.push_back(static_cast<std::uint8_t>(letter));
    packet.push_back(0);
    return packet;
}

constexpr std::uint32_t PLAYER_SERIAL = 0x100;
constexpr int STEPS_PER_ENTRY = 100;
constexpr int STEPS_PER_SIDE = 4;
constexpr int STEPS_PER_TALK = 8;
constexpr std::uint8_t SIDES[] = {2, 4, 6, 0};  // east, south, west, north

// What the sample world's server sends a player, packet by packet as the scripted server makes
// them: the world entry (the player placed and dressed, the items, people and house around it,
// the books, the board and the chat), then the player walking a square round the crossroads, four
// steps a side with a turn at each corner, and every step answered and the monster's next step;
// every eighth step the player speaks, looks at the person and opens the chest. After 100 steps
// the player enters the world again.
const CompressedStream& SampleWorldServerStream()
{
    using testserver::WorldResponder;
    struct Session {
        std::unique_ptr<WorldResponder> server;
        std::deque<testserver::WirePacket> queue;
        int step = 0;
        std::uint8_t sequence = 0;

        void Send(const testserver::WirePacket& packet)
        {
            for (testserver::WirePacket& answer : server->Answer(packet))
                queue.push_back(std::move(answer));
        }

        void Play()
        {
            if (step % STEPS_PER_ENTRY == 0) {
                server = std::make_unique<WorldResponder>(PLAYER_SERIAL, false);
                sequence = 0;
                for (testserver::WirePacket& packet : server->Enter())
                    queue.push_back(std::move(packet));
            }
            const std::uint8_t direction = SIDES[step / STEPS_PER_SIDE % std::size(SIDES)];
            Send({0x02, direction, sequence, 0, 0, 0, 0});
            sequence = static_cast<std::uint8_t>(sequence == 255 ? 1 : sequence + 1);
            queue.push_back(server->MonsterStep());
            if (step % STEPS_PER_TALK == 0) {
                Send(Speech("Well met, traveller!"));
                Send(WithSerial(0x09, WorldResponder::HUMAN));
                Send(WithSerial(0x06, WorldResponder::CHEST));
            }
            ++step;
        }
    };
    static const CompressedStream stream([session = std::make_shared<Session>()]() {
        while (session->queue.empty())
            session->Play();
        testserver::WirePacket packet = std::move(session->queue.front());
        session->queue.pop_front();
        return packet;
    });
    return stream;
}

// Seconds per plain copy of `size` bytes, the best of several batches as for the frame copy.
double CopySeconds(std::size_t size)
{
    std::vector<std::uint8_t> from(size, 1), to(size);
    constexpr int BATCHES = 10;
    constexpr int COPIES = 100;
    double best = 1e9;
    for (int batch = 0; batch < BATCHES; ++batch) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < COPIES; ++i) {
            std::memcpy(to.data(), from.data(), size);
            benchmark::DoNotOptimize(to.data());
            benchmark::ClobberMemory();
        }
        const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        best = std::min(best, seconds / COPIES);
    }
    return best;
}

// Reports beside the frame copies the time of one decoding in plain copies of the decoded bytes
// measured in the same run ("decoded_copies").
void Decode(benchmark::State& state, const CompressedStream& stream)
{
    std::vector<std::uint8_t> out(stream.decodedSize);
    const double copySeconds = CopySeconds(stream.decodedSize);
    bench::FrameCopies copies(state);
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        int skip = 0;
        int top = 0;
        HuffmanDecode(stream.compressed.data(), static_cast<int>(stream.compressed.size()), &skip, out.data(), &top,
                      static_cast<int>(out.size()));
        benchmark::DoNotOptimize(out.data());
        if (static_cast<std::size_t>(top) != stream.decodedSize || out[0] != stream.firstByte)
            state.SkipWithError("decoded the wrong number of bytes");
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    copies.Report();
    if (state.iterations() > 0)
        state.counters["decoded_copies"] = seconds / static_cast<double>(state.iterations()) / copySeconds;
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * stream.decodedSize));
}

// The main figure: what a player of the sample world receives.
void BM_HuffmanDecodeWorldPackets(benchmark::State& state)
{
    Decode(state, SampleWorldServerStream());
}
BENCHMARK(BM_HuffmanDecodeWorldPackets);

// Random bytes, whose codes are long: about one code per lookup.
void BM_HuffmanDecodeRandomPackets(benchmark::State& state)
{
    Decode(state, RandomStream());
}
BENCHMARK(BM_HuffmanDecodeRandomPackets);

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
// A dropped item's acknowledgement: its handler only clears the drag, so what is measured is the
// framing and the dispatch (the one-byte login-complete packet would start the game each time).
constexpr std::uint8_t ONE_BYTE_PACKET = 0x29;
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
