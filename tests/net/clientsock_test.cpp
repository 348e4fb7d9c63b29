/*
 * Feeds raw server bytes to a client socket in chosen pieces and checks which packets reach the
 * dispatcher, in what order, and how many bytes stay buffered. The fixture's socket takes the
 * bytes, and a dispatch observer copies each packet into the list that Dispatched() returns, so a
 * test that loops must clear that list between rounds. Hand-built streams cover single packets,
 * groups, a full buffer, compressed input and malformed headers. Random streams are then compared
 * with a second, simpler framer that must agree after every read. The last tests turn to the
 * output buffer and its limit.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <type_traits>

#include "foundation/memorymanager.h"
#include "net/netglobals.h"
#include "net/packetmanager.h"
#include "netfixture.h"
#include "serverwire.h"
#include "support/testsupport.h"

namespace {

using nettest::Bytes;
using nettest::Dispatched;
using nettest::FixedPacket;
using nettest::VariablePacket;

class Framing : public nettest::NetTest {
protected:
    // Requires the socket to take every byte offered. Tests that overfill the input buffer call
    // AcceptInput themselves, because it then takes only part and the caller must offer the rest
    // again.
    void Feed(const Bytes& bytes) { EXPECT_EQ(sock->AcceptInput(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size())); }
    // Held by pointer so that a test can replace the connection in mid-run with reset, which
    // discards buffered bytes and any open group.
    std::unique_ptr<CClientSock> sock{EK_NEW CClientSock};
};

// A UTF-16 speech packet of the counting pattern in mode 5, which shows nothing: the framing is
// tested without the text windows.
Bytes SilentUnicodeText(int length, std::uint8_t fill = 0)
{
    constexpr std::size_t MODE_BYTE = 9;
    constexpr std::uint8_t SHOWS_NOTHING = 5;
    Bytes packet = VariablePacket(0xAE, length, fill);
    // Lengths 3 to 9 end before the mode byte, since a packet of 9 bytes has 8 as its last index.
    // Those stay as built, and writing the mode would run past their end.
    if (packet.size() > MODE_BYTE)
        packet[MODE_BYTE] = SHOWS_NOTHING;
    return packet;
}

// A connection owns its three buffers: a copy would share them and a move would leave one
// without them.
static_assert(!std::is_copy_constructible_v<CClientSock> && !std::is_copy_assignable_v<CClientSock>);
static_assert(!std::is_move_constructible_v<CClientSock> && !std::is_move_assignable_v<CClientSock>);

// The second byte decides what a marker does: any value but zero opens a group, zero closes it.
const Bytes groupStart = {0x33, 0x01};
const Bytes groupEnd = {0x33, 0x00};

TEST_F(Framing, EveryTypeOfTheTableIsFramedAndDispatched)
{
    for (int type = 0; type < NUM_PACKET_TYPES; ++type) {
        // Markers steer the framing and are not dispatched, so they could not meet the count of
        // two below.
        if (type == PACKET_GROUP_MARKER)
            continue;
        const auto code = static_cast<std::uint8_t>(type);
        const Bytes packet = IsVariablePacket(code) ? VariablePacket(code, 7) : FixedPacket(code);
        Dispatched().clear();
        Feed(packet);
        // A packet of one byte is framed only once a second byte is buffered. The ping behind it
        // supplies that byte and is itself dispatched, so the count is two for every type.
        Feed({0x73, 0x00});
        ASSERT_EQ(Dispatched().size(), 2u) << std::hex << type;
        EXPECT_EQ(Dispatched()[0], packet);
        EXPECT_EQ(sock->InputCount(), 0);
    }
}

TEST_F(Framing, LoneOneBytePacketWaitsForTheNextByte)
{
    Feed({0x55});
    EXPECT_TRUE(Dispatched().empty());
    // This byte releases 0x55 but is itself the lone first byte of a ping, so it waits in turn
    // until 0x00 arrives.
    Feed({0x73});
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], Bytes{0x55});
    Feed({0x00});
    EXPECT_EQ(Dispatched().size(), 2u);
}

TEST_F(Framing, VariablePacketWaitsForItsLength)
{
    const Bytes packet = VariablePacket(0x1C, 300);
    // Two bytes stop inside the three-byte header, so the length is not yet readable. The next 297
    // bring the total to 299, one short of the 300 that the header gives.
    Feed(Bytes(packet.begin(), packet.begin() + 2));
    Feed(Bytes(packet.begin() + 2, packet.begin() + 299));
    EXPECT_TRUE(Dispatched().empty());
    EXPECT_EQ(sock->InputCount(), 299);
    Feed(Bytes(packet.begin() + 299, packet.end()));
    ASSERT_EQ(Dispatched().size(), 1u);
    // The length field is handed on as it came, big-endian.
    EXPECT_EQ(Dispatched()[0], packet);
}

TEST_F(Framing, GroupIsHeldUntilItsEnd)
{
    const Bytes a = FixedPacket(0x1D, 1);
    const Bytes b = VariablePacket(0x1A, 12);
    Feed(groupStart);
    Feed(a);
    Feed(b);
    EXPECT_TRUE(Dispatched().empty());
    // The start marker has already been taken out, so only the two held packets count as buffered
    // input.
    EXPECT_EQ(sock->InputCount(), static_cast<int>(a.size() + b.size()));
    Feed(groupEnd);
    EXPECT_EQ(Dispatched(), (std::vector<Bytes>{a, b}));
    EXPECT_EQ(sock->InputCount(), 0);
}

TEST_F(Framing, GroupStartInsideAGroupIsRemovedAndIgnored)
{
    const Bytes a = FixedPacket(0x1D, 1);
    const Bytes b = FixedPacket(0x24, 2);
    Feed(nettest::Join({groupStart, a, groupStart, b}));
    EXPECT_TRUE(Dispatched().empty());
    // The first end closes the group and hands on both packets. The second finds no group open and
    // is dropped without disturbing the 0x4F packet behind it.
    Feed(nettest::Join({groupEnd, groupEnd, FixedPacket(0x4F)}));
    EXPECT_EQ(Dispatched(), (std::vector<Bytes>{a, b, FixedPacket(0x4F)}));
    EXPECT_EQ(sock->InputCount(), 0);
}

TEST_F(Framing, HeldGroupThatWouldOverflowIsDispatchedFirst)
{
    const Bytes held = VariablePacket(0x1C, 65000);
    const Bytes next = SilentUnicodeText(1000);
    const Bytes stream = nettest::Join({groupStart, held, next});
    // The stream is 66002 bytes and the buffer takes 65536. Without the start marker 65534 remain:
    // the held 65000 and the first 534 of the next packet. Its header asks for 1000, and 65000 +
    // 1000 cannot fit, so the group is dispatched before its end marker has come.
    const int first = sock->AcceptInput(stream.data(), static_cast<int>(stream.size()));
    EXPECT_EQ(first, CClientSock::BUFFER_SIZE);
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], held);
    Feed(Bytes(stream.begin() + first, stream.end()));
    ASSERT_EQ(Dispatched().size(), 2u);
    EXPECT_EQ(Dispatched()[1], next);
    // The end marker of the dispatched group arrives outside any group and is dropped.
    Feed(nettest::Join({groupEnd, FixedPacket(0x4F)}));
    EXPECT_EQ(Dispatched().size(), 3u);
    EXPECT_EQ(sock->InputCount(), 0);
}

TEST_F(Framing, GroupThatCanNeverFitIsDispatchedAsItStands)
{
    const Bytes held = VariablePacket(0x1C, 65535);
    const Bytes stream = nettest::Join({groupStart, held, {0x4F, 0x01}});
    // The first read takes 65536 of 65539 bytes; less the marker, that leaves 65534, one short of
    // the held packet. The second has room for two bytes: the packet's last and 0x4F. The buffer
    // is now full with one byte after the group, too few to frame, so only dispatching the group
    // can make room. The third read brings the final byte.
    int fed = sock->AcceptInput(stream.data(), static_cast<int>(stream.size()));
    EXPECT_TRUE(Dispatched().empty());
    fed += sock->AcceptInput(stream.data() + fed, static_cast<int>(stream.size()) - fed);
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], held);
    fed += sock->AcceptInput(stream.data() + fed, static_cast<int>(stream.size()) - fed);
    EXPECT_EQ(fed, static_cast<int>(stream.size()));
    EXPECT_EQ(Dispatched().size(), 2u);
}

// Stands for a relay that keeps the connection: its ping turns the stream compressed.
void RecordAndSwitchOnPing(const PDSTRUCT* packet)
{
    Dispatched().emplace_back(packet->data, packet->data + packet->size);
    // The flag changes during dispatch, while bytes of the same read still wait behind the ping.
    // Those bytes must be treated as compressed from here on.
    if (packet->Type() == 0x73)
        connectedToUserserv = 1;
}

Bytes Compressed(const Bytes& packet)
{
    return testserver::HuffmanCompress(packet.data(), packet.size());
}

// What follows the switch to compressed in the read that brought it is decoded, not framed as it
// came: a group in it is held in the decoded bytes and handed on whole, the rest after it.
TEST_F(Framing, TheRestOfAReadAfterTheSwitchToCompressedIsDecoded)
{
    PacketManager::SetDispatchObserver(&RecordAndSwitchOnPing);
    const Bytes ping = {0x73, 0x00};
    const Bytes a = FixedPacket(0x1D, 1);
    const Bytes b = VariablePacket(0x1A, 12);
    const Bytes rest = nettest::Join({Compressed(groupStart), Compressed(a), Compressed(groupEnd), Compressed(b)});
    // The cuts put all the compressed bytes, just one, or half of them in the read with the ping.
    // They ignore packet boundaries, so decoding must carry on correctly from one read to the
    // next.
    for (const std::size_t cut : {rest.size(), std::size_t{1}, rest.size() / 2}) {
        SCOPED_TRACE(cut);
        connectedToUserserv = 0;
        Dispatched().clear();
        Feed(nettest::Join({ping, Bytes(rest.begin(), rest.begin() + static_cast<long>(cut))}));
        if (cut < rest.size())
            Feed(Bytes(rest.begin() + static_cast<long>(cut), rest.end()));
        EXPECT_EQ(Dispatched(), (std::vector<Bytes>{ping, a, b}));
        EXPECT_EQ(sock->InputCount(), 0);
        // Each cut starts with a new connection, so no decoding or framing state is left from the
        // round before.
        sock.reset(EK_NEW CClientSock);
    }
}

TEST_F(Framing, UnframeableInputClosesTheConnection)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    // A variable length counts its own three header bytes, so 0 and 2 cannot describe a packet,
    // and a length of 0 would never move the framing forward.
    const Case cases[] = {
        {"type outside the table", {0xBA, 0x00, 0x00}, "packet type 0xBA has no row in the packet table"},
        {"variable length below 3", {0x1C, 0x00, 0x02, 0x55}, "a variable packet gives the length 2"},
        {"variable length 0", {0x1C, 0x00, 0x00, 0x55}, "a variable packet gives the length 0"},
    };
    for (const Case& test : cases) {
        Dispatched().clear();
        ektest::LogWatch log;
        // The valid packet in front must still be dispatched, which accounts for the count of one.
        // What follows it is discarded, leaving the input empty for the next case on the same
        // socket.
        Feed(nettest::Join({FixedPacket(0x1D), test.bytes}));
        EXPECT_EQ(Dispatched().size(), 1u) << test.name;
        EXPECT_EQ(sock->InputCount(), 0) << test.name;
        EXPECT_TRUE(log.contains(std::string("EKReport::error: CClientSock::Handle_Input: ") + test.logged))
            << test.name;
    }
}

// The framing as the protocol gives it, written plainly: every handled packet is taken out of the
// buffer by moving the rest of it down, and a held group is a list of offsets.
class ReferenceFraming {
public:
    // Takes as much as the buffer has room for, frames it; answers how much was taken.
    int Feed(const std::uint8_t* bytes, int count)
    {
        const int taken = std::min(count, CClientSock::BUFFER_SIZE - static_cast<int>(buffer.size()));
        buffer.insert(buffer.end(), bytes, bytes + taken);
        Frame();
        return taken;
    }
    int Count() const { return static_cast<int>(buffer.size()); }

    std::vector<Bytes> dispatched;

private:
    void Frame()
    {
        // Each pass frames the packet at offset held or dispatches the group to free space. It
        // returns only when more input is needed.
        for (;;) {
            const int n = Count();
            // The type byte must be present and known before the table is asked whether the type
            // is variable.
            const bool variableHeader = n > held && IsKnownPacketType(buffer[held]) && IsVariablePacket(buffer[held]);
            if (n < held + (variableHeader ? VARIABLE_HEADER_SIZE : 2)) {
                // A full buffer can receive nothing more, so waiting here would stall forever.
                // Dispatching the group empties the front and lets the loop try again.
                if (grouping && n == CClientSock::BUFFER_SIZE) {
                    DispatchGroup();
                    continue;
                }
                return;
            }
            const std::uint8_t type = buffer[held];
            const int length = IsVariablePacket(type) ? buffer[held + 1] << 8 | buffer[held + 2] : FixedPacketLength(type);
            // A 16-bit length is at most 65535 and fits an empty buffer of 65536, so a variable
            // packet gets here only with held above zero. Dispatching resets held to 0, and the
            // retry makes progress.
            if (held + length > CClientSock::BUFFER_SIZE) {
                DispatchGroup();
                continue;
            }
            if (n < held + length)
                return;
            Handle(type, length);
        }
    }

    void Handle(std::uint8_t type, int length)
    {
        const bool marker = type == PACKET_GROUP_MARKER;
        const bool starts = marker && buffer[held + 1] != 0;
        if (!grouping) {
            if (starts)
                grouping = true;
            else if (!marker)
                dispatched.emplace_back(buffer.begin(), buffer.begin() + length);
            // Outside a group everything framed is removed at once, including a start marker and a
            // stray end that dispatched nothing.
            Remove(0, length);
        } else if (!marker) {
            group.emplace_back(held, length);
            held += length;
        } else if (starts) {
            // Cutting the marker out at held leaves the offsets of the earlier packets valid, and
            // the next packet slides into its place.
            Remove(held, length);
        } else {
            // The end marker is added to held but not to the group list, so it is removed with the
            // packets and never dispatched.
            held += length;
            DispatchGroup();
        }
    }

    void DispatchGroup()
    {
        // The packets are copied out before the buffer is erased, because the list holds only
        // offsets into it.
        for (const auto& [offset, length] : group)
            dispatched.emplace_back(buffer.begin() + offset, buffer.begin() + offset + length);
        group.clear();
        grouping = false;
        Remove(0, held);
        held = 0;
    }

    void Remove(int offset, int length) { buffer.erase(buffer.begin() + offset, buffer.begin() + offset + length); }

    Bytes buffer;
    bool grouping = false;
    // Bytes at the front that belong to the open group; the next packet to frame starts at this
    // offset. It is 0 whenever no group is open.
    int held = 0;
    std::vector<std::pair<int, int>> group;
};

// A stream of the packets a server may send: fixed and variable ones of every size (a few near
// the buffer's size), groups, group starts inside groups and stray ends.
Bytes RandomStream(std::mt19937& random, int packets)
{
    std::vector<std::uint8_t> fixedTypes;
    for (int type = 0; type < NUM_PACKET_TYPES; ++type)
        if (type != PACKET_GROUP_MARKER && !IsVariablePacket(static_cast<std::uint8_t>(type)))
            fixedTypes.push_back(static_cast<std::uint8_t>(type));
    Bytes stream;
    for (int i = 0; i < packets; ++i) {
        // Out of 100 rolls, 8 give a group start, 8 an end, 2 a packet of 20000 to 64999 bytes, 32
        // a text of 3 to 302 bytes and 50 a fixed packet. The index as fill helps to tell packets
        // of the same type apart.
        const unsigned roll = random() % 100;
        Bytes packet;
        if (roll < 8)
            packet = {PACKET_GROUP_MARKER, static_cast<std::uint8_t>(1 + random() % 3)};
        else if (roll < 16)
            packet = {PACKET_GROUP_MARKER, 0};
        else if (roll < 18)
            packet = VariablePacket(0x1C, 20000 + static_cast<int>(random() % 45000), static_cast<std::uint8_t>(i));
        else if (roll < 50)
            packet = SilentUnicodeText(3 + static_cast<int>(random() % 300), static_cast<std::uint8_t>(i));
        else
            packet = FixedPacket(fixedTypes[random() % fixedTypes.size()], static_cast<std::uint8_t>(i));
        stream.insert(stream.end(), packet.begin(), packet.end());
    }
    return stream;
}

TEST_F(Framing, DispatchesWhatThePlainFramingDispatchesInTheSameOrder)
{
    for (unsigned seed = 1; seed <= 12; ++seed) {
        std::mt19937 random(seed);
        const Bytes stream = RandomStream(random, 3000);
        sock.reset(EK_NEW CClientSock);
        Dispatched().clear();
        ReferenceFraming reference;
        std::size_t fed = 0;
        std::size_t referenceFed = 0;
        while (fed < stream.size()) {
            const int chunk = static_cast<int>(std::min<std::size_t>(1 + random() % 9000, stream.size() - fed));
            // Either framer may take less than the chunk when its buffer is nearly full, so each
            // advances by its own answer. The assertions stop the test at the first read where the
            // two differ.
            fed += static_cast<std::size_t>(sock->AcceptInput(stream.data() + fed, chunk));
            referenceFed += static_cast<std::size_t>(reference.Feed(stream.data() + referenceFed, chunk));
            ASSERT_EQ(fed, referenceFed) << "seed " << seed;
            ASSERT_EQ(sock->InputCount(), reference.Count()) << "seed " << seed;
        }
        ASSERT_EQ(Dispatched().size(), reference.dispatched.size()) << "seed " << seed;
        // Comparing inside EXPECT_TRUE reports the seed on a mismatch without printing the
        // packets.
        EXPECT_TRUE(Dispatched() == reference.dispatched) << "seed " << seed;
    }
}

TEST_F(Framing, AFloodOfSmallPacketsIsDispatchedWholeAndInOrder)
{
    Bytes stream;
    std::vector<Bytes> sent;
    // Two-byte pings fill the buffer to its last byte, 32768 of them, in a single read. The second
    // byte counts up and wraps at 256, so a lost or swapped packet shows.
    for (int i = 0; static_cast<int>(stream.size()) + 2 <= CClientSock::BUFFER_SIZE; ++i) {
        sent.push_back(FixedPacket(0x73, static_cast<std::uint8_t>(i)));
        stream.insert(stream.end(), sent.back().begin(), sent.back().end());
    }
    Feed(stream);
    EXPECT_EQ(Dispatched(), sent);
    EXPECT_EQ(sock->InputCount(), 0);
}

TEST_F(Framing, OutputBufferTakesExactly64KB)
{
    // Leaves room for exactly one two-byte ping. The first fills the buffer to the brim, and the
    // second must be dropped whole, with the count unchanged.
    const std::vector<char> bytes(CClientSock::BUFFER_SIZE - 2, 'x');
    sock->Write(bytes.data(), static_cast<int>(bytes.size()));
    PacketStorage<PDSTRUCT_PING> ping;
    PacketManager::MakePacket(&ping, 0);
    sock->SendPacket(&ping);
    EXPECT_EQ(sock->OutputCount(), CClientSock::BUFFER_SIZE);
    ektest::LogWatch log;
    sock->SendPacket(&ping);
    EXPECT_EQ(sock->OutputCount(), CClientSock::BUFFER_SIZE);
    EXPECT_TRUE(log.contains("EKReport::error: CClientSock::SendPacket: no room for packet 0x73 (2 bytes); dropped.\n"));
}

TEST_F(Framing, BadPacketIsNotSent)
{
    PacketStorage<PDSTRUCT_PING> ping;
    // InitPacket alone leaves the size at 1 where a ping needs 2, unlike MakePacket in the test
    // above. The socket must refuse it before anything enters the output buffer.
    InitPacket(&ping, PDSTRUCT_PING::TYPE);
    ektest::LogWatch log;
    sock->SendPacket(&ping);
    EXPECT_EQ(sock->OutputCount(), 0);
    EXPECT_TRUE(log.contains("CClientSock::SendPacket: packet 0x73 of 1 bytes was not built whole; dropped.\n"));
}

}  // namespace
