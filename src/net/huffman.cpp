#include "net/huffman.h"

#include <algorithm>
#include <cstring>
#include <iterator>

const HUFFMAN_CODE huffmanEncoding[HUFFMAN_SYMBOLS] = {
    {2, 0x000}, {5, 0x01F}, {6, 0x022}, {7, 0x034}, {7, 0x075}, {6, 0x028}, {6, 0x03B}, {7, 0x032},
    {8, 0x0E0}, {8, 0x062}, {7, 0x056}, {8, 0x079}, {9, 0x19D}, {8, 0x097}, {6, 0x02A}, {7, 0x057},
    {8, 0x071}, {8, 0x05B}, {9, 0x1CC}, {8, 0x0A7}, {7, 0x025}, {7, 0x04F}, {8, 0x066}, {8, 0x07D},
    {9, 0x191}, {9, 0x1CE}, {7, 0x03F}, {9, 0x090}, {8, 0x059}, {8, 0x07B}, {8, 0x091}, {8, 0x0C6},
    {6, 0x02D}, {9, 0x186}, {8, 0x06F}, {9, 0x093}, {10, 0x1CC}, {8, 0x05A}, {10, 0x1AE}, {10, 0x1C0},
    {9, 0x148}, {9, 0x14A}, {9, 0x082}, {10, 0x19F}, {9, 0x171}, {9, 0x120}, {9, 0x0E7}, {10, 0x1F3},
    {9, 0x14B}, {9, 0x100}, {9, 0x190}, {6, 0x013}, {9, 0x161}, {9, 0x125}, {9, 0x133}, {9, 0x195},
    {9, 0x173}, {9, 0x1CA}, {9, 0x086}, {9, 0x1E9}, {9, 0x0DB}, {9, 0x1EC}, {9, 0x08B}, {9, 0x085},
    {5, 0x00A}, {8, 0x096}, {8, 0x09C}, {9, 0x1C3}, {9, 0x19C}, {9, 0x08F}, {9, 0x18F}, {9, 0x091},
    {9, 0x087}, {9, 0x0C6}, {9, 0x177}, {9, 0x089}, {9, 0x0D6}, {9, 0x08C}, {9, 0x1EE}, {9, 0x1EB},
    {9, 0x084}, {9, 0x164}, {9, 0x175}, {9, 0x1CD}, {8, 0x05E}, {9, 0x088}, {9, 0x12B}, {9, 0x172},
    {9, 0x10A}, {9, 0x08D}, {9, 0x13A}, {9, 0x11C}, {10, 0x1E1}, {10, 0x1E0}, {9, 0x187}, {10, 0x1DC},
    {10, 0x1DF}, {7, 0x074}, {9, 0x19F}, {8, 0x08D}, {8, 0x0E4}, {7, 0x079}, {9, 0x0EA}, {9, 0x0E1},
    {8, 0x040}, {7, 0x041}, {9, 0x10B}, {9, 0x0B0}, {8, 0x06A}, {8, 0x0C1}, {7, 0x071}, {7, 0x078},
    {8, 0x0B1}, {9, 0x14C}, {7, 0x043}, {8, 0x076}, {7, 0x066}, {7, 0x04D}, {9, 0x08A}, {6, 0x02F},
    {8, 0x0C9}, {9, 0x0CE}, {9, 0x149}, {9, 0x160}, {10, 0x1BA}, {10, 0x19E}, {10, 0x39F}, {9, 0x0E5},
    {9, 0x194}, {9, 0x184}, {9, 0x126}, {7, 0x030}, {8, 0x06C}, {9, 0x121}, {9, 0x1E8}, {10, 0x1C1},
    {10, 0x11D}, {10, 0x163}, {10, 0x385}, {10, 0x3DB}, {10, 0x17D}, {10, 0x106}, {10, 0x397}, {10, 0x24E},
    {7, 0x02E}, {8, 0x098}, {10, 0x33C}, {10, 0x32E}, {10, 0x1E9}, {9, 0x0BF}, {10, 0x3DF}, {10, 0x1DD},
    {10, 0x32D}, {10, 0x2ED}, {10, 0x30B}, {10, 0x107}, {10, 0x2E8}, {10, 0x3DE}, {10, 0x125}, {10, 0x1E8},
    {9, 0x0E9}, {10, 0x1CD}, {10, 0x1B5}, {9, 0x165}, {10, 0x232}, {10, 0x2E1}, {11, 0x3AE}, {11, 0x3C6},
    {11, 0x3E2}, {10, 0x205}, {10, 0x29A}, {10, 0x248}, {10, 0x2CD}, {10, 0x23B}, {11, 0x3C5}, {10, 0x251},
    {10, 0x2E9}, {10, 0x252}, {9, 0x1EA}, {11, 0x3A0}, {11, 0x391}, {10, 0x23C}, {11, 0x392}, {11, 0x3D5},
    {10, 0x233}, {10, 0x2CC}, {11, 0x390}, {10, 0x1BB}, {11, 0x3A1}, {11, 0x3C4}, {10, 0x211}, {10, 0x203},
    {9, 0x12A}, {10, 0x231}, {11, 0x3E0}, {10, 0x29B}, {11, 0x3D7}, {10, 0x202}, {11, 0x3AD}, {10, 0x213},
    {10, 0x253}, {10, 0x32C}, {10, 0x23D}, {10, 0x23F}, {10, 0x32F}, {10, 0x11C}, {10, 0x384}, {10, 0x31C},
    {10, 0x17C}, {10, 0x30A}, {10, 0x2E0}, {10, 0x276}, {10, 0x250}, {11, 0x3E3}, {10, 0x396}, {10, 0x18F},
    {10, 0x204}, {10, 0x206}, {10, 0x230}, {10, 0x265}, {10, 0x212}, {10, 0x23E}, {11, 0x3AC}, {11, 0x393},
    {11, 0x3E1}, {10, 0x1DE}, {11, 0x3D6}, {10, 0x31D}, {11, 0x3E5}, {11, 0x3E4}, {10, 0x207}, {11, 0x3C7},
    {10, 0x277}, {11, 0x3D4}, {8, 0x0C0}, {10, 0x162}, {10, 0x3DA}, {10, 0x124}, {10, 0x1B4}, {10, 0x264},
    {10, 0x33D}, {10, 0x1D1}, {10, 0x1AF}, {10, 0x39E}, {10, 0x24F}, {11, 0x373}, {10, 0x249}, {11, 0x372},
    {9, 0x167}, {10, 0x210}, {10, 0x23A}, {10, 0x1B8}, {11, 0x3AF}, {10, 0x18E}, {10, 0x2EC}, {7, 0x062},
    {4, 0x00D},
};

HUFFMAN_NODE* huffmanRoot = nullptr;

namespace {

// A complete code of 257 leaves has 256 inner nodes.
constexpr int NUM_NODES = 2 * HUFFMAN_SYMBOLS - 1;
HUFFMAN_NODE nodes[NUM_NODES];
int usedNodes = 0;

// What the tree walk gives for every window of HUFFMAN_MAX_BITS bits: the symbol whose code
// starts the window and that code's length. Decoding one symbol is then one lookup.
struct LookupEntry {
    std::uint16_t symbol;
    std::uint8_t length;
};
constexpr int LOOKUP_SIZE = 1 << HUFFMAN_MAX_BITS;
LookupEntry lookup[LOOKUP_SIZE];

// The windows of the fast decoder, read for every code that lies whole inside them: the short
// codes of the commonest bytes (0x00 takes two bits) then cost one lookup for several. A window's
// codes end at the end symbol, which they may include. Packed in one word, so that a lookup is one
// load: bits 0-5 the bits the codes take (a shift count as it stands), 8-11 their number of bytes,
// bit 12 set when the end symbol closes them, and from bit 16 on the bytes, first in the lowest.
// Each lookup waits on the one before, so that the time goes by lookups: the narrow windows, one
// bit wider than the longest code, suit bytes with long codes and stay in the first-level cache;
// the wide ones give more bytes a lookup where the codes are short, as in what a game server
// sends, whose few windows in use stay cached although the table is larger.
using MultiEntry = std::uint64_t;
constexpr int NARROW_BITS = HUFFMAN_MAX_BITS + 1;
constexpr int WIDE_BITS = 16;
constexpr MultiEntry MULTI_LENGTH_MASK = 0x3F;
constexpr int MULTI_COUNT_SHIFT = 8;
constexpr MultiEntry MULTI_COUNT_MASK = 0xF;
constexpr MultiEntry MULTI_END = MultiEntry{1} << 12;
constexpr int MULTI_BYTES_SHIFT = 16;
// As many bytes as the word holds above its counts; every code takes two bits or more. Each
// window writes eight bytes, the two above the word's zeros: a window of eight zeros, the
// commonest byte and the only one of two bits, counts them all.
constexpr int MULTI_MAX_BYTES = (64 - MULTI_BYTES_SHIFT) / 8;
constexpr int MULTI_MAX_COUNT = 8;
static_assert(NARROW_BITS / 2 <= MULTI_MAX_BYTES && WIDE_BITS / 2 <= MULTI_MAX_COUNT);
MultiEntry narrowLookup[1 << NARROW_BITS];
MultiEntry wideLookup[1 << WIDE_BITS];

HUFFMAN_NODE* NewInnerNode()
{
    HUFFMAN_NODE* node = &nodes[usedNodes++];
    *node = {-1, nullptr, nullptr};
    return node;
}

void AddCode(int symbol)
{
    const HUFFMAN_CODE& code = huffmanEncoding[symbol];
    HUFFMAN_NODE* node = huffmanRoot;
    for (int bit = static_cast<int>(code.bitCount) - 1; bit >= 0; --bit) {
        HUFFMAN_NODE*& child = ((code.code >> bit) & 1) != 0 ? node->one : node->zero;
        if (child == nullptr)
            child = NewInnerNode();
        node = child;
    }
    node->value = symbol;
}

void BuildLookup()
{
    for (int window = 0; window < LOOKUP_SIZE; ++window) {
        const HUFFMAN_NODE* node = huffmanRoot;
        int length = 0;
        while (node->value < 0) {
            const int bit = (window >> (HUFFMAN_MAX_BITS - 1 - length)) & 1;
            node = bit != 0 ? node->one : node->zero;
            ++length;
        }
        lookup[window] = {static_cast<std::uint16_t>(node->value), static_cast<std::uint8_t>(length)};
    }
}

// The entry of `window`, the first `windowBits` bits of the input.
MultiEntry MultiEntryOf(int window, int windowBits)
{
    MultiEntry bytes = 0, end = 0;
    int used = 0, count = 0;
    while (end == 0) {
        // The bits after `used`, top-aligned; past the window they read as zeros, so the code
        // found counts only when it ends inside the window.
        const int rest = (window << used) & ((1 << windowBits) - 1);
        const LookupEntry next = lookup[rest >> (windowBits - HUFFMAN_MAX_BITS)];
        if (used + next.length > windowBits)
            break;
        if (next.symbol == HUFFMAN_END_OF_PACKET)
            end = MULTI_END;
        else if (count < MULTI_MAX_BYTES)
            bytes |= MultiEntry{next.symbol} << (MULTI_BYTES_SHIFT + 8 * count++);
        else if (count < MULTI_MAX_COUNT && next.symbol == 0)
            ++count;
        else
            break;
        used += next.length;
    }
    return bytes | end | static_cast<MultiEntry>(count) << MULTI_COUNT_SHIFT | static_cast<MultiEntry>(used);
}

template <int BITS>
void BuildMultiLookup(MultiEntry (&table)[1 << BITS])
{
    for (int window = 0; window < (1 << BITS); ++window)
        table[window] = MultiEntryOf(window, BITS);
}

}  // namespace

void LoadHuffmanInfo()
{
    if (huffmanRoot != nullptr)
        return;
    usedNodes = 0;
    huffmanRoot = NewInnerNode();
    for (int symbol = 0; symbol < HUFFMAN_SYMBOLS; ++symbol)
        AddCode(symbol);
    BuildLookup();
    BuildMultiLookup<NARROW_BITS>(narrowLookup);
}

namespace {

constexpr int REFILLED_BITS = 56;

// Windows decoded after one refill of the fast decoder. The refill is made while the first
// window's entry is loaded, its index taken from the bits held before, so that the refill waits on
// nothing and adds nothing to the chain of lookups; the bits held at each refill must then cover a
// whole window. The refill leaves at least 56 bits; each window takes at most its width, and seven
// bits more when it ends with the end symbol and its skip to the byte boundary, after which the
// next window waits for the next refill: three narrow windows or two wide ones leave a window's
// width for the next refill.
template <int BITS>
constexpr int WINDOWS_PER_REFILL = (REFILLED_BITS - 7 - BITS) / BITS;
static_assert(WINDOWS_PER_REFILL<NARROW_BITS> == 3 && WINDOWS_PER_REFILL<WIDE_BITS> == 2);

// The decoder's place in the input: `bits` holds `available` unread bits from its top down. Below
// them it may already hold bits of the next bytes, which a later refill writes again in the same
// places; `next` is the first byte not in `bits`.
struct BitReader {
    std::uint64_t bits;
    int available;
    int next;

    // Eight bytes at once; only the whole bytes that fit are counted as read. Needs eight bytes
    // from `next` on.
    void RefillWord(const std::uint8_t* input)
    {
        std::uint64_t word;
        std::memcpy(&word, input + next, sizeof word);
        bits |= __builtin_bswap64(word) >> available;
        next += (63 - available) >> 3;
        available |= REFILLED_BITS;
    }

    void RefillBytes(const std::uint8_t* input, int count)
    {
        while (available <= REFILLED_BITS && next < count) {
            bits |= std::uint64_t{input[next++]} << (REFILLED_BITS - available);
            available += 8;
        }
    }

    // Takes the code at the top of the bits: writes its byte, or skips to the byte boundary after
    // the end symbol. Needs the whole code in the bits.
    void Take(LookupEntry entry, std::uint8_t* output, int& top)
    {
        int used = entry.length;
        if (entry.symbol == HUFFMAN_END_OF_PACKET)
            used += (available - used) & 7;
        else
            output[top++] = static_cast<std::uint8_t>(entry.symbol);
        // A shift by 64 would keep the bits; only the end symbol can use every bit held.
        bits = used < 64 ? bits << used : 0;
        available -= used;
    }

    LookupEntry Peek() const { return lookup[bits >> (64 - HUFFMAN_MAX_BITS)]; }

};

// The fast decoder's place, in pointers: `bits` and `available` as in the BitReader, `in` the first
// byte not in `bits` and `out` the next byte to write.
struct FastCursor {
    std::uint64_t bits;
    int available;
    const std::uint8_t* in;
    std::uint8_t* out;
};

// The output room the fast decoder keeps: each window writes eight bytes, of which only its own
// count; the rest is written again by the next window or lies in this room.
constexpr int FAST_ROOM = (WINDOWS_PER_REFILL<NARROW_BITS> - 1) * MULTI_MAX_COUNT + 8;

bool FarFromTheEnds(const FastCursor& cursor, const std::uint8_t* inputEnd, const std::uint8_t* outputEnd)
{
    return inputEnd - cursor.in >= 8 && outputEnd - cursor.out >= FAST_ROOM;
}

// The steps of a refill are always inlined: where the compiler calls them, from the loop of two
// streams, both cursors stay in memory and the two streams take longer than one.

// Eight bytes more into the bits, of which only the whole bytes that fit count as read.
[[gnu::always_inline]] inline void Refill(FastCursor& cursor)
{
    std::uint64_t word;
    std::memcpy(&word, cursor.in, sizeof word);
    cursor.bits |= __builtin_bswap64(word) >> cursor.available;
    cursor.in += (63 - cursor.available) >> 3;
    cursor.available |= REFILLED_BITS;
}

// Takes the codes of a window's entry: writes their bytes and, after the end symbol, skips to the
// byte boundary. Returns whether the end symbol closed them.
[[gnu::always_inline]] inline bool TakeWindow(FastCursor& cursor, MultiEntry entry)
{
    // The shift first: it is what the next window waits for.
    const int used = static_cast<int>(entry & MULTI_LENGTH_MASK);
    cursor.bits <<= used;
    cursor.available -= used;
    const std::uint64_t bytes = entry >> MULTI_BYTES_SHIFT;
    std::memcpy(cursor.out, &bytes, sizeof bytes);
    cursor.out += entry >> MULTI_COUNT_SHIFT & MULTI_COUNT_MASK;
    if ((entry & MULTI_END) == 0)
        return false;
    const int skip = cursor.available & 7;
    cursor.bits <<= skip;
    cursor.available -= skip;
    return true;
}

// The next COUNT windows, up to the end symbol: whether it closed them. Written out one by one, as
// a loop over them kept its count and its end in registers that the two streams need.
template <int BITS, int COUNT>
[[gnu::always_inline]] inline bool TakeWindows(FastCursor& cursor, const MultiEntry* table)
{
    if constexpr (COUNT == 0)
        return false;
    else
        return TakeWindow(cursor, table[cursor.bits >> (64 - BITS)]) || TakeWindows<BITS, COUNT - 1>(cursor, table);
}

// One refill of eight bytes and the windows it feeds, which need no checks. Needs a whole window
// in the bits. Returns whether the end symbol closed the last window.
template <int BITS>
[[gnu::always_inline]] inline bool DecodeOneRefill(FastCursor& cursor, const MultiEntry* table)
{
    const MultiEntry entry = table[cursor.bits >> (64 - BITS)];
    Refill(cursor);
    return TakeWindow(cursor, entry) || TakeWindows<BITS, WINDOWS_PER_REFILL<BITS> - 1>(cursor, table);
}

// Refills between two choices of the windows, and the choice: codes of fewer bits a byte than this
// on average choose the wide windows for the next run of refills. A run's start costs a refill in
// the chain of lookups and the count of refills far from the ends; a stream changes its kind of
// codes seldom.
constexpr int REFILLS_PER_RUN = 32;
constexpr int WIDE_BELOW_BITS_PER_BYTE = 7;

// How many refills, each reading at most seven bytes on and writing at most eight bytes a window,
// stay far from the ends.
template <int BITS>
int RefillsFarFromTheEnds(const FastCursor& cursor, const std::uint8_t* inputEnd, const std::uint8_t* outputEnd)
{
    if (!FarFromTheEnds(cursor, inputEnd, outputEnd))
        return 0;
    const auto byInput = (inputEnd - cursor.in - 8) / 7;
    const auto byOutput = (outputEnd - cursor.out - FAST_ROOM) / (WINDOWS_PER_REFILL<BITS> * MULTI_MAX_COUNT);
    return 1 + static_cast<int>(std::min(byInput, byOutput));
}

// Starts with a refill of its own, as the bits the run before left may not cover a window of this
// width.
template <int BITS>
void DecodeOneRun(FastCursor& cursor, const MultiEntry* table, const std::uint8_t* inputEnd,
                  const std::uint8_t* outputEnd)
{
    Refill(cursor);
    for (int refill = std::min(REFILLS_PER_RUN, RefillsFarFromTheEnds<BITS>(cursor, inputEnd, outputEnd)); refill > 0;
         --refill)
        DecodeOneRefill<BITS>(cursor, table);
}

// The wide windows take several times as long to build as the other tables, and only streams of
// short codes use them: they are built when a stream first chooses them, not at start-up.
bool wideLookupBuilt = false;

const MultiEntry* WideLookup()
{
    if (!wideLookupBuilt) {
        BuildMultiLookup<WIDE_BITS>(wideLookup);
        wideLookupBuilt = true;
    }
    return wideLookup;
}

// The first byte of which the cursor has used no bit: after an end symbol, the byte it aligned the
// stream to, where the next packet starts.
const std::uint8_t* FirstUnusedByte(const FastCursor& cursor)
{
    return cursor.in - (cursor.available >> 3);
}

// Two streams of windows at once. Each window waits on the one before, so that one stream leaves
// most of the processor idle; a second one, started at a byte boundary further on, fills it. Its
// first windows may cut the bits into other codes than the true ones, but a complete code falls
// into step within a few codes, and the end symbol then aligns both to the same byte: from the
// first packet start that both streams reach, the second stream's bytes are the true ones. The
// first stream decodes up to that start into the output, the second into a room of its own, from
// which its true bytes are copied after the first stream's. The spans are short, so that both
// streams read the same kind of codes and share the windows in the first-level cache. The room
// and the starts are the decoder's own, as it runs on the main thread only.
constexpr std::ptrdiff_t PAIR_SPAN = HUFFMAN_PAIR_SPAN;

// A packet start the second stream met: the byte after the end symbol and the second stream's
// room there.
struct PacketStart {
    const std::uint8_t* in;
    const std::uint8_t* out;
};

// The first packet starts the second stream met; the first stream meets it at one of the first few
// when the second stream has fallen into step.
constexpr int KEPT_PACKET_STARTS = 32;
struct PacketStarts {
    int count;
    PacketStart start[KEPT_PACKET_STARTS];
};

// The second stream's room: every code takes two bits or more, so that it holds what two spans of
// input decode to. A second stream that would pass it stops there.
std::uint8_t secondRoom[8 * PAIR_SPAN];
PacketStarts secondStarts;

// Runs of refills of both streams, the first stopping about a refill after the second one's
// start. The second keeps the packet start after each end symbol without a branch: the place is
// written every time and counted only when it is one. Both cursors and the count are locals
// through the loop: stores of bytes could change anything in memory, so that the compiler would
// load them again after each.
template <int BITS>
void DecodeBothStreams(FastCursor& firstCursor, FastCursor& secondCursor, PacketStarts& starts, const MultiEntry* table,
                       const std::uint8_t* inputEnd, const std::uint8_t* outputEnd, const std::uint8_t* secondBegin)
{
    const std::uint8_t* const roomEnd = std::end(secondRoom);
    FastCursor first = firstCursor, second = secondCursor;
    int count = 0;
    while (first.in < secondBegin && FarFromTheEnds(first, inputEnd, outputEnd) &&
           FarFromTheEnds(second, inputEnd, roomEnd)) {
        Refill(first);
        Refill(second);
        const int refills = std::min({REFILLS_PER_RUN, RefillsFarFromTheEnds<BITS>(first, secondBegin + 8, outputEnd),
                                      RefillsFarFromTheEnds<BITS>(second, inputEnd, roomEnd)});
        for (int refill = refills; refill > 0; --refill) {
            DecodeOneRefill<BITS>(first, table);
            const bool ended = DecodeOneRefill<BITS>(second, table);
            starts.start[std::min(count, KEPT_PACKET_STARTS - 1)] = {FirstUnusedByte(second), second.out};
            count += ended && count < KEPT_PACKET_STARTS;
        }
    }
    firstCursor = first;
    secondCursor = second;
    starts.count = count;
}

// The first stream alone, on to the packet start it shares with the second stream; null when it
// passes all those kept, or comes near an end first.
template <int BITS>
const PacketStart* MeetSecondStream(FastCursor& cursor, const PacketStarts& starts, const MultiEntry* table,
                                    const std::uint8_t* inputEnd, const std::uint8_t* outputEnd)
{
    if (starts.count == 0 || !FarFromTheEnds(cursor, inputEnd, outputEnd))
        return nullptr;
    const PacketStart* next = starts.start;
    const PacketStart* const last = starts.start + starts.count;
    FastCursor first = cursor;
    Refill(first);
    while (FirstUnusedByte(first) <= last[-1].in && FarFromTheEnds(first, inputEnd, outputEnd)) {
        if (!DecodeOneRefill<BITS>(first, table))
            continue;
        const std::uint8_t* const at = FirstUnusedByte(first);
        while (next != last && next->in < at)
            ++next;
        if (next != last && next->in == at) {
            cursor = first;
            return next;
        }
    }
    cursor = first;
    return nullptr;
}

// Copies the second stream's true bytes after the first stream's and goes on where the second
// stream stopped; the first stream goes on alone where they do not fit in the output.
void JoinSecondStream(FastCursor& first, const FastCursor& second, const PacketStart& start,
                      const std::uint8_t* outputEnd)
{
    const std::ptrdiff_t bytes = second.out - start.out;
    if (outputEnd - first.out < bytes)
        return;
    std::memcpy(first.out, start.out, static_cast<std::size_t>(bytes));
    first = {second.bits, second.available, second.in, first.out + bytes};
}

template <int BITS>
void DecodeInPair(FastCursor& cursor, const MultiEntry* table, const std::uint8_t* inputEnd,
                  const std::uint8_t* outputEnd)
{
    const std::uint8_t* const secondBegin = cursor.in + PAIR_SPAN;
    FastCursor second{0, 0, secondBegin, secondRoom};
    DecodeBothStreams<BITS>(cursor, second, secondStarts, table, inputEnd, outputEnd, secondBegin);
    if (const PacketStart* start = MeetSecondStream<BITS>(cursor, secondStarts, table, inputEnd, outputEnd))
        JoinSecondStream(cursor, second, *start, outputEnd);
}

// Far from both ends, runs of refills with the windows the last run's bytes chose, in pairs of
// streams while the input is long enough for them. Kept in locals and pointers, so that the
// compiler holds the whole state in registers.
void DecodeFarFromTheEnds(BitReader& reader, const std::uint8_t* input, int count, std::uint8_t* output, int& top,
                          int capacity)
{
    FastCursor cursor{reader.bits, reader.available, input + reader.next, output + top};
    const std::uint8_t* const inputEnd = input + count;
    std::uint8_t* const outputEnd = output + capacity;
    bool wide = false;
    while (FarFromTheEnds(cursor, inputEnd, outputEnd)) {
        const std::uint8_t* const runInput = cursor.in;
        const std::uint8_t* const runOutput = cursor.out;
        const bool pair = inputEnd - cursor.in >= 2 * PAIR_SPAN;
        if (pair && wide)
            DecodeInPair<WIDE_BITS>(cursor, WideLookup(), inputEnd, outputEnd);
        else if (pair)
            DecodeInPair<NARROW_BITS>(cursor, narrowLookup, inputEnd, outputEnd);
        else if (wide)
            DecodeOneRun<WIDE_BITS>(cursor, WideLookup(), inputEnd, outputEnd);
        else
            DecodeOneRun<NARROW_BITS>(cursor, narrowLookup, inputEnd, outputEnd);
        wide = (cursor.in - runInput) * 8 < (cursor.out - runOutput) * WIDE_BELOW_BITS_PER_BYTE;
    }
    reader.bits = cursor.bits;
    reader.available = cursor.available;
    reader.next = static_cast<int>(cursor.in - input);
    top = static_cast<int>(cursor.out - output);
}

}  // namespace

int HuffmanDecode(const std::uint8_t* input, int count, int* inputSkip, std::uint8_t* output, int* outputTop,
                  int outputCapacity)
{
    LoadHuffmanInfo();
    if (count <= 0)
        return 0;
    BitReader reader{std::uint64_t{input[0]} << (REFILLED_BITS + *inputSkip), 8 - *inputSkip, 1};
    int top = *outputTop;
    DecodeFarFromTheEnds(reader, input, count, output, top, outputCapacity);
    while (top < outputCapacity) {
        if (reader.available < HUFFMAN_MAX_BITS) {
            if (reader.next + 8 <= count)
                reader.RefillWord(input);
            else
                reader.RefillBytes(input, count);
        }
        const LookupEntry entry = reader.Peek();
        if (entry.length > reader.available)
            break;
        reader.Take(entry, output, top);
    }
    *outputTop = top;
    const std::int64_t consumed = std::int64_t{reader.next} * 8 - reader.available;
    *inputSkip = static_cast<int>(consumed & 7);
    return static_cast<int>(consumed >> 3);
}
