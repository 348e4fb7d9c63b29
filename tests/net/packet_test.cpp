#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "net/packet.h"
#include "net/pdstructs.h"
#include "support/testsupport.h"

namespace {

// A received packet: a view over its bytes, as the framing hands it to a handler.
struct Received {
    explicit Received(std::vector<std::uint8_t> wire) : bytes(std::move(wire)), packet(bytes.data(), static_cast<int>(bytes.size())) {}
    std::vector<std::uint8_t> bytes;
    PDSTRUCT packet;
};

TEST(PacketTable, RowsMatchTheirIndexAndKnownLengths)
{
    for (int type = 0; type < NUM_PACKET_TYPES; ++type) {
        EXPECT_EQ(PacketTable[type].type, static_cast<std::uint32_t>(type));
        EXPECT_EQ(PacketTable[type].unused, 0);
        EXPECT_NE(PacketTable[type].length, 0);
    }
    struct Row {
        std::uint8_t type;
        std::uint16_t length;
    };
    const Row rows[] = {{0x00, 100}, {0x03, PACKET_VARIABLE}, {0x0B, 266}, {0x1B, 37}, {0x33, 2},
                        {0x35, 653}, {0x3E, 37}, {0x44, 713}, {0x55, 1}, {0x7C, PACKET_VARIABLE},
                        {0x80, 62}, {0x8C, 11}, {0x9C, 309}, {0xA4, 149}, {0xB5, 64}, {0xB9, 3}};
    for (const Row& row : rows)
        EXPECT_EQ(PacketTable[row.type].length, row.length) << std::hex << int(row.type);
}

TEST(PacketTable, NamedLayoutsCarryTheirTypes)
{
    EXPECT_EQ(PDSTRUCT_LOGIN_CONFIRM::TYPE, 0x1B);
    EXPECT_EQ(PDSTRUCT_VEYLMARCH_LIST::TYPE, 0xA8);
    EXPECT_EQ(PDSTRUCT_CHAR_PROFILE::TYPE, 0xB8);
    EXPECT_EQ(BuiltPacketCapacity<PDSTRUCT_LOGIN>(), 100);
    EXPECT_EQ(BuiltPacketCapacity<PDSTRUCT_SPEECH>(), MAX_BUILT_VARIABLE_PACKET);
}

TEST(PacketCodec, InitPacketStartsAfterTheHeader)
{
    PacketStorage<PDSTRUCT_SPEECH> variable;
    InitPacket(&variable, PDSTRUCT_SPEECH::TYPE);
    EXPECT_EQ(PacketLength(&variable), 3);
    EXPECT_EQ(variable.data[0], 0x03);

    PacketStorage<PDSTRUCT_PING> fixed;
    InitPacket(&fixed, PDSTRUCT_PING::TYPE);
    EXPECT_EQ(PacketLength(&fixed), 1);
    EXPECT_EQ(packet_size, 1);
}

TEST(PacketCodec, ValuesAreWrittenBigEndian)
{
    PacketStorage<PDSTRUCT_SPEECH> packet;
    InitPacket(&packet, PDSTRUCT_SPEECH::TYPE);
    AddToPacket(&packet, std::uint16_t{0x1234});
    AddToPacket(&packet, std::uint32_t{0xEDEDEDED});
    AddToPacket(&packet, std::int16_t{-2});
    AddToPacket(&packet, std::int8_t{-1});
    const std::uint16_t units[] = {0x0041, 0x20AC};
    AddUnicodeToPacket(&packet, units, 2);
    const std::vector<std::uint8_t> expected = {0x03, 0, 0, 0x12, 0x34, 0xED, 0xED, 0xED, 0xED,
                                                0xFF, 0xFE, 0xFF, 0x00, 0x41, 0x20, 0xAC};
    ASSERT_EQ(PacketLength(&packet), static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(packet.data, packet.data + expected.size()), expected);
}

TEST(PacketCodec, FixedTextIsPaddedAndCutToItsWidth)
{
    PacketStorage<PDSTRUCT_SPEECH> packet;
    InitPacket(&packet, PDSTRUCT_SPEECH::TYPE);
    AddTextToPacket(&packet, "ab", 4);
    AddTextToPacket(&packet, "abcdef", 3);
    const std::vector<std::uint8_t> expected = {0x03, 0, 0, 'a', 'b', 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(std::vector<std::uint8_t>(packet.data, packet.data + PacketLength(&packet)), expected);
}

TEST(PacketCodec, WritePastTheCapacityMarksThePacketBad)
{
    PacketStorage<PDSTRUCT_PING> packet;
    InitPacket(&packet, PDSTRUCT_PING::TYPE);
    AddToPacket(&packet, std::uint8_t{1});
    EXPECT_FALSE(packet.bad);
    AddToPacket(&packet, std::uint8_t{2});
    EXPECT_TRUE(packet.bad);
    EXPECT_EQ(PacketLength(&packet), 2);
}

TEST(PacketCodec, ReadsCountFromTheHeader)
{
    Received variable({0x1C, 0x00, 0x09, 0xAB, 0x12, 0x34, 0xDE, 0xAD, 0xBE});
    int offset = 0;
    std::uint8_t byte = 0;
    std::uint16_t word = 0;
    GetFromPacket(&variable.packet, &offset, &byte);
    GetFromPacket(&variable.packet, &offset, &word);
    EXPECT_EQ(byte, 0xAB);
    EXPECT_EQ(word, 0x1234);
    EXPECT_EQ(offset, 3);

    Received fixed({0x1D, 0xDE, 0xAD, 0xBE, 0xEF});
    offset = 0;
    std::uint32_t serial = 0;
    GetFromPacket(&fixed.packet, &offset, &serial);
    EXPECT_EQ(serial, 0xDEADBEEFu);
    EXPECT_FALSE(fixed.packet.bad);
}

TEST(PacketCodec, FieldPastTheEndReadsZeroAndMarksBad)
{
    Received fixed({0x1D, 0xDE, 0xAD, 0xBE});
    int offset = 0;
    std::uint32_t serial = 1;
    GetFromPacket(&fixed.packet, &offset, &serial);
    EXPECT_EQ(serial, 0u);
    EXPECT_TRUE(fixed.packet.bad);
    ektest::LogWatch log;
    EXPECT_TRUE(PacketIsBad(&fixed.packet, "PacketManager::HandlePacket(PDSTRUCT_DESTROY_OBJECT*)"));
    EXPECT_TRUE(log.contains("EKReport::warning: PacketManager::HandlePacket(PDSTRUCT_DESTROY_OBJECT*): packet 0x1D"));
}

TEST(PacketCodec, TextIsFoundInsideThePacket)
{
    Received packet({0x1C, 0x00, 0x0A, 'h', 'e', 'l', 'l', 'o', 0, 7});
    int offset = 0;
    char* text = nullptr;
    GetFromPacket(&packet.packet, &offset, &text);
    EXPECT_STREQ(text, "hello");
    EXPECT_EQ(offset, 6);
    std::uint8_t after = 0;
    GetFromPacket(&packet.packet, &offset, &after);
    EXPECT_EQ(after, 7);
    EXPECT_FALSE(packet.packet.bad);
}

TEST(PacketCodec, UnterminatedTextIsRefused)
{
    // The bytes after the packet hold a 0 that a reader without the length would take.
    std::vector<std::uint8_t> wire = {0x1C, 0x00, 0x06, 'a', 'b', 'c', 0};
    PDSTRUCT packet(wire.data(), 6);
    int offset = 0;
    char* text = nullptr;
    GetFromPacket(&packet, &offset, &text);
    EXPECT_STREQ(text, "");
    EXPECT_TRUE(packet.bad);
}

TEST(PacketCodec, FixedFieldIsCopiedAndTerminated)
{
    Received packet({0x8C, 'a', 'b', 'c', 'd', 'e', 'f', 0, 0, 0, 0});
    int offset = 0;
    char field[5];
    GetFromPacket(&packet.packet, &offset, field, 4);
    EXPECT_STREQ(field, "abcd");
    EXPECT_EQ(offset, 4);
    char tooLong[11];
    GetFromPacket(&packet.packet, &offset, tooLong, 10);
    EXPECT_STREQ(tooLong, "");
    EXPECT_TRUE(packet.packet.bad);
}

TEST(PacketCodec, UnicodeTextIsReadInHostOrder)
{
    Received packet({0xAE, 0x00, 0x0B, 0x00, 'H', 0x20, 0xAC, 0x00, 0x00, 0x00, 0x21});
    int offset = 0;
    std::uint16_t text[8];
    GetUnicodeFromPacket(&packet.packet, &offset, text, 8);
    EXPECT_EQ(text[0], 'H');
    EXPECT_EQ(text[1], 0x20AC);
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(offset, 6);
    std::uint16_t rest[8];
    GetUnicodeFromPacket(&packet.packet, &offset, rest, 8);
    EXPECT_EQ(rest[0], 0);
    EXPECT_TRUE(packet.packet.bad);
}

}  // namespace
