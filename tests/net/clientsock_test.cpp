#include <gtest/gtest.h>

#include <memory>

#include "foundation/memorymanager.h"
#include "netfixture.h"
#include "support/testsupport.h"

namespace {

using nettest::Bytes;
using nettest::Dispatched;
using nettest::FixedPacket;
using nettest::VariablePacket;

class Framing : public nettest::NetTest {
protected:
    void Feed(const Bytes& bytes) { EXPECT_EQ(sock->AcceptInput(bytes.data(), static_cast<int>(bytes.size())), static_cast<int>(bytes.size())); }
    std::unique_ptr<CClientSock> sock{EK_NEW CClientSock};
};

const Bytes groupStart = {0x33, 0x01};
const Bytes groupEnd = {0x33, 0x00};

TEST_F(Framing, EveryTypeOfTheTableIsFramedAndDispatched)
{
    for (int type = 0; type < NUM_PACKET_TYPES; ++type) {
        if (type == PACKET_GROUP_MARKER)
            continue;
        const auto code = static_cast<std::uint8_t>(type);
        const Bytes packet = IsVariablePacket(code) ? VariablePacket(code, 7) : FixedPacket(code);
        Dispatched().clear();
        Feed(packet);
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
    Feed({0x73});
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], Bytes{0x55});
    Feed({0x00});
    EXPECT_EQ(Dispatched().size(), 2u);
}

TEST_F(Framing, VariablePacketWaitsForItsLength)
{
    const Bytes packet = VariablePacket(0x1C, 300);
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
    Feed(nettest::Join({groupEnd, groupEnd, FixedPacket(0x4F)}));
    EXPECT_EQ(Dispatched(), (std::vector<Bytes>{a, b, FixedPacket(0x4F)}));
    EXPECT_EQ(sock->InputCount(), 0);
}

TEST_F(Framing, HeldGroupThatWouldOverflowIsDispatchedFirst)
{
    const Bytes held = VariablePacket(0x1C, 65000);
    const Bytes next = VariablePacket(0xAE, 1000);
    const Bytes stream = nettest::Join({groupStart, held, next});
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
    int fed = sock->AcceptInput(stream.data(), static_cast<int>(stream.size()));
    EXPECT_TRUE(Dispatched().empty());
    fed += sock->AcceptInput(stream.data() + fed, static_cast<int>(stream.size()) - fed);
    ASSERT_EQ(Dispatched().size(), 1u);
    EXPECT_EQ(Dispatched()[0], held);
    fed += sock->AcceptInput(stream.data() + fed, static_cast<int>(stream.size()) - fed);
    EXPECT_EQ(fed, static_cast<int>(stream.size()));
    EXPECT_EQ(Dispatched().size(), 2u);
}

TEST_F(Framing, UnframeableInputClosesTheConnection)
{
    struct Case {
        const char* name;
        Bytes bytes;
        const char* logged;
    };
    const Case cases[] = {
        {"type outside the table", {0xBA, 0x00, 0x00}, "packet type 0xBA has no row in the packet table"},
        {"variable length below 3", {0x1C, 0x00, 0x02, 0x55}, "a variable packet gives the length 2"},
        {"variable length 0", {0x1C, 0x00, 0x00, 0x55}, "a variable packet gives the length 0"},
    };
    for (const Case& test : cases) {
        Dispatched().clear();
        ektest::LogWatch log;
        Feed(nettest::Join({FixedPacket(0x1D), test.bytes}));
        EXPECT_EQ(Dispatched().size(), 1u) << test.name;
        EXPECT_EQ(sock->InputCount(), 0) << test.name;
        EXPECT_TRUE(log.contains(std::string("EKReport::error: CClientSock::Handle_Input: ") + test.logged))
            << test.name;
    }
}

TEST_F(Framing, OutputBufferTakesExactly64KB)
{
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
    InitPacket(&ping, PDSTRUCT_PING::TYPE);
    ektest::LogWatch log;
    sock->SendPacket(&ping);
    EXPECT_EQ(sock->OutputCount(), 0);
    EXPECT_TRUE(log.contains("CClientSock::SendPacket: packet 0x73 of 1 bytes was not built whole; dropped.\n"));
}

}  // namespace
