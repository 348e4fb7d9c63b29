/*
 * Tests the packet table and the functions that write and read packet fields. Writers append to a
 * PacketStorage that InitPacket has prepared; readers move an offset through a PDSTRUCT that views
 * received bytes. Both sides report trouble in the same way: a field that doesn't fit sets the
 * packet's bad flag, and reading then yields zero or empty values. The tests therefore check
 * value, offset or length, and flag together.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "net/packet.h"
#include "net/pdstructs.h"
#include "support/testsupport.h"

namespace {

// A received packet: a view over its bytes, as the framing hands it to a handler.
struct Received {
    // The bytes are declared before the packet and so are initialised first, which lets the view
    // point into the vector owned here. It must use bytes, since wire has been moved from. A copy
    // of the struct would still view the vector of the original.
    explicit Received(std::vector<std::uint8_t> wire) : bytes(std::move(wire)), packet(bytes.data(), static_cast<int>(bytes.size())) {}
    std::vector<std::uint8_t> bytes;
    PDSTRUCT packet;
};

TEST(PacketTable, RowsMatchTheirIndexAndKnownLengths)
{
    // The table is indexed directly by the type byte, so a row out of place would give another
    // packet's length. A length of 0 is never valid: even the shortest packet has its type byte.
    for (int type = 0; type < NUM_PACKET_TYPES; ++type) {
        EXPECT_EQ(PacketTable[type].type, static_cast<std::uint32_t>(type));
        EXPECT_EQ(PacketTable[type].unused, 0);
        EXPECT_NE(PacketTable[type].length, 0);
    }
    struct Row {
        std::uint8_t type;
        std::uint16_t length;
    };
    // Samples that include a packet of one byte (0x55), some of several hundred bytes and two
    // variable types, whose rows hold PACKET_VARIABLE instead of a length.
    const Row rows[] = {{0x00, 100}, {0x03, PACKET_VARIABLE}, {0x0B, 266}, {0x1B, 37}, {0x33, 2},
                        {0x35, 653}, {0x3E, 37}, {0x44, 713}, {0x55, 1}, {0x7C, PACKET_VARIABLE},
                        {0x80, 62}, {0x8C, 11}, {0x9C, 309}, {0xA4, 149}, {0xB5, 64}, {0xB9, 3}};
    for (const Row& row : rows)
        EXPECT_EQ(PacketTable[row.type].length, row.length) << std::hex << int(row.type);
}

TEST(PacketTable, TheReceivedLayoutsAreTheHandlersOfTheProtocol)
{
    std::vector<int> received;
// The list macro applies this to each received layout, which collects the TYPE constants of the
// structs themselves. They are sorted afterwards, so the order of the list doesn't matter.
#define EK_TEST_RECEIVED(code, NAME) received.push_back(PDSTRUCT_##NAME::TYPE);
    EK_RECEIVED_PACKETS(EK_TEST_RECEIVED)
#undef EK_TEST_RECEIVED
    std::sort(received.begin(), received.end());
    // The 97 types that have a handler; every other type is dropped.
    const std::vector<int> handled = {
        0x11, 0x15, 0x1A, 0x1B, 0x1C, 0x1D, 0x20, 0x21, 0x22, 0x23, 0x24, 0x25, 0x27, 0x28, 0x29, 0x2C, 0x2D,
        0x2E, 0x2F, 0x30, 0x31, 0x38, 0x39, 0x3A, 0x3B, 0x3C, 0x3E, 0x3F, 0x40, 0x41, 0x42, 0x43, 0x44, 0x45,
        0x4E, 0x4F, 0x53, 0x54, 0x55, 0x56, 0x57, 0x5B, 0x5C, 0x65, 0x66, 0x69, 0x6A, 0x6C, 0x6D, 0x6E, 0x6F,
        0x70, 0x71, 0x72, 0x73, 0x74, 0x76, 0x77, 0x78, 0x7B, 0x7C, 0x81, 0x82, 0x85, 0x86, 0x88, 0x89, 0x8B,
        0x8C, 0x90, 0x92, 0x93, 0x94, 0x95, 0x97, 0x98, 0x99, 0x9A, 0x9E, 0xA1, 0xA2, 0xA3, 0xA5, 0xA6, 0xA8,
        0xA9, 0xAA, 0xAB, 0xAE, 0xAF, 0xB0, 0xB2, 0xB3, 0xB4, 0xB5, 0xB7, 0xB8};
    // The vectors are compared element by element, so a type that is missing, added or listed
    // twice fails. The written list must stay in ascending order, for this comparison and for the
    // binary search below.
    EXPECT_EQ(received, handled);
    // A layout only built for sending is never one that is handled.
#define EK_TEST_SENT(code, NAME) \
    EXPECT_FALSE(std::binary_search(handled.begin(), handled.end(), PDSTRUCT_##NAME::TYPE)) << #NAME;
    EK_SENT_ONLY_PACKETS(EK_TEST_SENT)
#undef EK_TEST_SENT
    EXPECT_EQ(BuiltPacketCapacity<PDSTRUCT_LOGIN>(), 100);
    // A fixed layout gets exactly its table length as capacity, 100 bytes for the login. A
    // variable one gets the common maximum.
    EXPECT_EQ(BuiltPacketCapacity<PDSTRUCT_SPEECH>(), MAX_BUILT_VARIABLE_PACKET);
}

TEST(PacketCodec, InitPacketStartsAfterTheHeader)
{
    PacketStorage<PDSTRUCT_SPEECH> variable;
    // A variable packet starts with its type and two bytes kept for the length, so the first field
    // goes to offset 3. A fixed one has only the type, and its fields start at 1.
    InitPacket(&variable, PDSTRUCT_SPEECH::TYPE);
    EXPECT_EQ(PacketLength(&variable), 3);
    EXPECT_EQ(variable.data[0], 0x03);

    PacketStorage<PDSTRUCT_PING> fixed;
    InitPacket(&fixed, PDSTRUCT_PING::TYPE);
    EXPECT_EQ(PacketLength(&fixed), 1);
    // The global packet_size now shows the fixed packet's 1 and no longer the 3 of the packet
    // started before it.
    EXPECT_EQ(packet_size, 1);
}

TEST(PacketCodec, ValuesAreWrittenBigEndian)
{
    PacketStorage<PDSTRUCT_SPEECH> packet;
    InitPacket(&packet, PDSTRUCT_SPEECH::TYPE);
    // Signed values are written as two's complement: -2 in 16 bits becomes FF FE and -1 in 8 bits
    // becomes FF.
    AddToPacket(&packet, std::uint16_t{0x1234});
    AddToPacket(&packet, std::uint32_t{0xEDEDEDED});
    AddToPacket(&packet, std::int16_t{-2});
    AddToPacket(&packet, std::int8_t{-1});
    const std::uint16_t units[] = {0x0041, 0x20AC};
    AddUnicodeToPacket(&packet, units, 2);
    // The length bytes are still 0 because FinishPacket isn't called here. The two units add 4
    // bytes and no terminator, so the total is 3 + 2 + 4 + 2 + 1 + 4 = 16.
    const std::vector<std::uint8_t> expected = {0x03, 0, 0, 0x12, 0x34, 0xED, 0xED, 0xED, 0xED,
                                                0xFF, 0xFE, 0xFF, 0x00, 0x41, 0x20, 0xAC};
    ASSERT_EQ(PacketLength(&packet), static_cast<int>(expected.size()));
    EXPECT_EQ(std::vector<std::uint8_t>(packet.data, packet.data + expected.size()), expected);
}

TEST(PacketCodec, FixedTextIsPaddedAndCutToItsWidth)
{
    PacketStorage<PDSTRUCT_SPEECH> packet;
    InitPacket(&packet, PDSTRUCT_SPEECH::TYPE);
    // Two letters in a width of 4 get two zeros. Six letters in a width of 3 are cut to "abc" with
    // no terminator, so the next field always starts at a known place.
    AddTextToPacket(&packet, "ab", 4);
    AddTextToPacket(&packet, "abcdef", 3);
    const std::vector<std::uint8_t> expected = {0x03, 0, 0, 'a', 'b', 0, 0, 'a', 'b', 'c'};
    EXPECT_EQ(std::vector<std::uint8_t>(packet.data, packet.data + PacketLength(&packet)), expected);
}

TEST(PacketCodec, WritePastTheCapacityMarksThePacketBad)
{
    PacketStorage<PDSTRUCT_PING> packet;
    InitPacket(&packet, PDSTRUCT_PING::TYPE);
    // A ping holds 2 bytes, its type and this one. The next write is dropped as a whole: it sets
    // the flag and leaves the length at 2.
    AddToPacket(&packet, std::uint8_t{1});
    EXPECT_FALSE(packet.bad);
    AddToPacket(&packet, std::uint8_t{2});
    EXPECT_TRUE(packet.bad);
    EXPECT_EQ(PacketLength(&packet), 2);
}

TEST(PacketCodec, ReadsCountFromTheHeader)
{
    Received variable({0x1C, 0x00, 0x09, 0xAB, 0x12, 0x34, 0xDE, 0xAD, 0xBE});
    // Offsets count from the end of the header, not from the start of the packet. Here 0 means
    // byte 3, and after one byte and one word the offset is 3. In the fixed packet below, 0 means
    // byte 1.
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
    // Starts at 1 so that the 0 checked below must have been written by the read. Only three of
    // the four bytes needed are there.
    std::uint32_t serial = 1;
    GetFromPacket(&fixed.packet, &offset, &serial);
    EXPECT_EQ(serial, 0u);
    EXPECT_TRUE(fixed.packet.bad);
    // The watch has to exist before PacketIsBad runs, as that call writes the warning. The line
    // must name the handler and the packet type.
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
    // The offset moves past the five letters and the terminator, so the byte 7 is read next.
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
    // The view is given 6 bytes although the vector holds 7, which Received can't express because
    // it passes on the vector's full size. The refused text comes back as an empty string, not as
    // a null pointer.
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
    // One byte more than the width of 4, because the read adds a terminator even when the field
    // has none.
    char field[5];
    GetFromPacket(&packet.packet, &offset, field, 4);
    EXPECT_STREQ(field, "abcd");
    EXPECT_EQ(offset, 4);
    char tooLong[11];
    // Only 6 of the 10 bytes asked for are left after the first field. The read gives an empty
    // string instead of the part that is there.
    GetFromPacket(&packet.packet, &offset, tooLong, 10);
    EXPECT_STREQ(tooLong, "");
    EXPECT_TRUE(packet.packet.bad);
}

TEST(PacketCodec, UnicodeTextIsReadInHostOrder)
{
    Received packet({0xAE, 0x00, 0x0B, 0x00, 'H', 0x20, 0xAC, 0x00, 0x00, 0x00, 0x21});
    int offset = 0;
    std::uint16_t text[8];
    // The 8 is the room in the array, in units, while the offset moves in bytes. Two units and
    // their terminator take it to 6, and the bytes 20 AC arrive as the value 0x20AC.
    GetUnicodeFromPacket(&packet.packet, &offset, text, 8);
    EXPECT_EQ(text[0], 'H');
    EXPECT_EQ(text[1], 0x20AC);
    EXPECT_EQ(text[2], 0);
    EXPECT_EQ(offset, 6);
    std::uint16_t rest[8];
    // One unit is left, 0x0021, with no terminator behind it. The text is refused as a whole, so
    // the first unit is 0 and not 0x21.
    GetUnicodeFromPacket(&packet.packet, &offset, rest, 8);
    EXPECT_EQ(rest[0], 0);
    EXPECT_TRUE(packet.packet.bad);
}

}  // namespace
