/*
 * Compares the bytes that the PacketManager::MakePacket overloads produce with expected wire
 * bytes. Build makes one packet in its own storage, finishes it and copies out its bytes. Wire
 * turns the readable notation of the goldens table into the same kind of vector, so a mismatch
 * prints as two byte lists. Two tests walk the whole table, one comparing contents and one
 * comparing lengths. The others cover values that a builder takes from shared program state, and
 * texts or lists that are cut or refused at a size limit.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "net/clientsock.h"
#include "net/packetmanager.h"
#include "scenario.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds a packet into its storage and answers its bytes as they go on the wire.
template <typename Layout, typename... Arguments>
Bytes Build(Arguments... arguments)
{
    // An empty result means FinishPacket refused the packet. A packet that was built holds at
    // least its type byte, so the two cases can't be confused.
    PacketStorage<Layout> packet;
    // The overload is picked by the layout and by the argument types. Arguments are deduced by
    // value, so literals and arrays arrive as pointers while a braced std::uint8_t{1} keeps its
    // width. For the same reason a null text needs a cast to its pointer type, since a bare
    // nullptr would be deduced as std::nullptr_t.
    PacketManager::MakePacket(&packet, arguments...);
    if (!FinishPacket(&packet))
        return {};
    return Bytes(packet.data, packet.data + PacketLength(&packet));
}

// Golden bytes in the test server's notation: hexadecimal pairs, quoted texts, zN zero bytes.
Bytes Wire(const std::string& text)
{
    Bytes bytes;
    std::string error;
    // ASSERT_TRUE can't be used here because it returns without a value. A notation error is
    // therefore reported with the parser's message, and the comparison goes on with whatever bytes
    // came back.
    EXPECT_TRUE(testserver::ParseBytes(text, bytes, error)) << error;
    return bytes;
}

// The list is defined from its tail, so that each item can point to one that already exists. The
// link member isn't pointer to const, hence the const_casts. The items themselves are const, so
// nothing may write through those links.
const SHOPITEM thirdItem{26, 0x40000003, 0, 999, nullptr};
const SHOPITEM secondItem{27, 0x40000002, 0, 1, const_cast<SHOPITEM*>(&thirdItem)};
const SHOPITEM firstItem{26, 0x40000001, 0, 3, const_cast<SHOPITEM*>(&secondItem)};
// Lines for the bulletin post. Each goes out with a length byte that counts its terminator: "a"
// becomes 02 'a' 00 and "bc" becomes 03 'b' 'c' 00.
const char* const postLines[] = {"a", "bc"};
const char* const pageLines[] = {"one", "two"};
// Text of 16-bit units that ends at a 0 unit; no length is passed with it. In CHAT_TEXT the three
// letters and the final 0 take 8 bytes, which with 3 header bytes and 4 language bytes gives the
// length 0x000F.
const std::uint16_t chatLine[] = {'a', 'h', 'i', 0};
const std::uint16_t chatName[] = {'A', 'n', 'n', 0};
// 31 units: the request keeps 30.
const std::uint16_t longChatName[] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'a', 'b', 'c', 'd', 'e', 'f',
                                      'g', 'h', 'i', 'j', 'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 0};

// One expected packet. Each builder call has its own template arguments, so std::function gives
// them one type, and it puts off the building until a test runs instead of doing it while the
// static table is initialised.
struct Golden {
    const char* name;
    std::function<Bytes()> build;
    const char* wire;
};

// The numbers in the notation can be checked by adding up. In ACCT_LOGIN_REQ "admin" z25 is a
// field of 30 bytes, as is "secret" z24, so the packet has 1 + 30 + 30 + 1 = 62 bytes. Where a
// text comes with a count, the count decides: GODCOMMAND gets "hello there" with 5 and sends only
// "hello" and a terminator, 3 + 1 + 5 + 1 = 0x000A bytes.
const Golden goldens[] = {
    {"ACCT_LOGIN_REQ", [] { return Build<PDSTRUCT_ACCT_LOGIN_REQ>("admin", "secret", std::uint8_t{0x2A}); },
     "80 \"admin\" z25 \"secret\" z24 2a"},
    {"VEYLMARCH_SELECT", [] { return Build<PDSTRUCT_VEYLMARCH_SELECT>(std::uint16_t{0x0105}); }, "a0 0105"},
    {"POSTLOGIN", [] { return Build<PDSTRUCT_POSTLOGIN>(0x11223344u, "admin", "pw"); },
     "91 11223344 \"admin\" z25 \"pw\" z28"},
    {"PRELOGIN", [] { return Build<PDSTRUCT_PRELOGIN>("Hero", "pw", 2u, 0x7F000001u); },
     "5d edededed \"Hero\" z26 \"pw\" z28 00000002 7f000001"},
    {"LOGIN",
     [] {
         // The arguments don't follow the wire order. The three byte pairs 1/50, 2/30 and 3/20 are
         // passed after the five 16-bit values but are sent before them, as 01 32 02 1e 03 14.
         return Build<PDSTRUCT_LOGIN>("Hero", "pw", std::uint8_t{1}, std::uint8_t{60}, std::uint8_t{10},
                                      std::uint8_t{10}, std::uint16_t{0x03EA}, std::uint16_t{0x203B},
                                      std::uint16_t{0x044E}, std::uint16_t{0x2040}, std::uint16_t{0x044F},
                                      std::uint8_t{1}, std::uint8_t{50}, std::uint8_t{2}, std::uint8_t{30},
                                      std::uint8_t{3}, std::uint8_t{20}, std::uint8_t{0}, std::uint8_t{3}, 1u,
                                      0x0A000001u);
     },
     "00 edededed ffff ffff 00 \"Hero\" z26 \"pw\" z28 01 3c 0a 0a 01 32 02 1e 03 14 03ea 203b 044e 2040 044f "
     "00 03 00000001 0a000001"},
    {"ACCT_DEL_CHAR", [] { return Build<PDSTRUCT_ACCT_DEL_CHAR>("pw", 3u, 0x7F000001u); },
     "83 \"pw\" z28 00000003 7f000001"},
    {"CHG_CHAR_PW", [] { return Build<PDSTRUCT_CHG_CHAR_PW>("old", "new", 4u, 0x7F000001u); },
     "84 \"old\" z27 \"new\" z27 00000004 7f000001"},
    {"LOGOUT", [] { return Build<PDSTRUCT_LOGOUT>(); }, "01 ffffffff"},
    {"REQ_MOVE", [] { return Build<PDSTRUCT_REQ_MOVE>(std::uint8_t{0x82}, std::uint8_t{7}); }, "02 82 07"},
    {"OK_MOVE", [] { return Build<PDSTRUCT_OK_MOVE>(); }, "22 00 00"},
    {"REQ_OBJUSE", [] { return Build<PDSTRUCT_REQ_OBJUSE>(0xC0001234u); }, "06 c0001234"},
    {"REQ_LOOK", [] { return Build<PDSTRUCT_REQ_LOOK>(0x40000001u); }, "09 40000001"},
    {"ATTACK", [] { return Build<PDSTRUCT_ATTACK>(0x00000ABCu); }, "05 00000abc"},
    {"REQ_GETOBJ", [] { return Build<PDSTRUCT_REQ_GETOBJ>(0x40001000u, std::uint16_t{25}); }, "07 40001000 0019"},
    {"REQ_DROPOBJ into a container",
     [] {
         // With a container as target both coordinates are 0xFFFF and the last field holds the
         // container's serial. The ground case below has real coordinates and 0xFFFFFFFF in that
         // field.
         return Build<PDSTRUCT_REQ_DROPOBJ>(0x40001000u, std::uint16_t{0xFFFF}, std::uint16_t{0xFFFF},
                                            std::int8_t{0}, 0x40000500u);
     },
     "08 40001000 ffff ffff 00 40000500"},
    {"REQ_DROPOBJ on the ground",
     [] {
         // The height is signed and goes out as two's complement, so -5 becomes fb. The
         // coordinates 1000 and 2000 become 03e8 and 07d0.
         return Build<PDSTRUCT_REQ_DROPOBJ>(0x40001000u, std::uint16_t{1000}, std::uint16_t{2000},
                                            std::int8_t{-5}, 0xFFFFFFFFu);
     },
     "08 40001000 03e8 07d0 fb ffffffff"},
    {"REQ_OBJEQUIP", [] { return Build<PDSTRUCT_REQ_OBJEQUIP>(0x40001000u, std::uint8_t{5}, 0x10u); },
     "13 40001000 05 00000010"},
    {"CLIENTQUERY", [] { return Build<PDSTRUCT_CLIENTQUERY>(std::uint8_t{4}, 0x10u); }, "34 edededed 04 00000010"},
    {"COMBAT",
     [] { return Build<PDSTRUCT_COMBAT>(std::uint8_t{1}, std::uint8_t{1}, std::uint8_t{50}, std::uint8_t{20}); },
     "72 01 01 32 14"},
    {"DEATH", [] { return Build<PDSTRUCT_DEATH>(std::uint8_t{2}); }, "2c 02"},
    {"PING", [] { return Build<PDSTRUCT_PING>(std::uint8_t{0}); }, "73 00"},
    {"TARGET",
     [] {
         // Negative 16-bit values keep their two's complement form: -1 is sent as ffff and -3 as
         // fffd, next to 200 as 00c8.
         return Build<PDSTRUCT_TARGET>(std::uint8_t{1}, 7u, std::uint8_t{0}, 0x40000001u, std::int16_t{-1},
                                       std::int16_t{200}, std::int16_t{-3}, std::uint16_t{0x0EED});
     },
     "6c 01 00000007 00 40000001 ffff 00c8 fffd 0eed"},
    {"MOBNAME", [] { return Build<PDSTRUCT_MOBNAME>(0x10u); }, "98 0007 00000010"},
    {"GODCOMMAND", [] { return Build<PDSTRUCT_GODCOMMAND>(std::uint8_t{0x24}, "hello there", 5); },
     "12 000a 24 \"hello\" 00"},
    {"SPEECH",
     [] { return Build<PDSTRUCT_SPEECH>(std::uint8_t{0}, std::uint16_t{0x02B2}, std::uint16_t{3}, "hi", 2); },
     "03 000b 00 02b2 0003 \"hi\" 00"},
    {"TEXT_ENTRY", [] { return Build<PDSTRUCT_TEXT_ENTRY>(0x40000001u, 7u, 1u, "yes"); },
     "9a 0013 40000001 00000007 00000001 \"yes\" 00"},
    {"REQUEST_ASSIST", [] { return Build<PDSTRUCT_REQUEST_ASSIST>(std::uint8_t{1}, "help"); },
     "9b 01 \"help\" z252"},
    {"HELP_REQUEST", [] { return Build<PDSTRUCT_HELP_REQUEST>(0x40000001u, std::uint8_t{1}, "enu"); },
     "b6 40000001 01 \"enu\""},
    {"RENAME_MOB", [] { return Build<PDSTRUCT_RENAME_MOB>(0x10u, "Rex"); }, "75 00000010 \"Rex\" z27"},
    {"OFFERACCEPT", [] { return Build<PDSTRUCT_OFFERACCEPT>(0x10u, std::uint8_t{2}, &firstItem); },
     "3b 001d 00000010 02 1a 40000001 0003 1b 40000002 0001 1a 40000003 03e7"},
    {"SHOP_OFFER", [] { return Build<PDSTRUCT_SHOP_OFFER>(0x10u, &firstItem); },
     "9f 001b 00000010 0003 40000001 0003 40000002 0001 40000003 03e7"},
    {"TRADE", [] { return Build<PDSTRUCT_TRADE>(std::uint8_t{1}, 0x40000100u, 0u, 0u); },
     "6f 0011 01 40000100 00000000 00000000 00"},
    {"BBOARD request", [] { return Build<PDSTRUCT_BBOARD>(std::uint8_t{3}, 0x40000200u, 0x40000300u); },
     "71 000c 03 40000200 40000300"},
    {"BBOARD post",
     [] { return Build<PDSTRUCT_BBOARD>(std::uint8_t{5}, 0x40000200u, 0u, "Hi", postLines, 2); },
     "71 0018 05 40000200 00000000 03 \"Hi\" 00 02 02 \"a\" 00 03 \"bc\" 00"},
    {"BOOKPAGE request", [] { return Build<PDSTRUCT_BOOKPAGE>(0x40000400u, std::uint16_t{2}); },
     "66 000d 40000400 0001 0002 ffff"},
    {"BOOKPAGE write", [] { return Build<PDSTRUCT_BOOKPAGE>(0x40000400u, std::uint16_t{2}, pageLines, 2); },
     "66 0015 40000400 0001 0002 0002 \"one\" 00 \"two\" 00"},
    {"BOOKHDR", [] { return Build<PDSTRUCT_BOOKHDR>(0x40000400u, "Title", "Me"); },
     "93 40000400 00 0000 \"Title\" z55 \"Me\" z28"},
    {"MAP_COMMAND",
     [] {
         // The builder shifts the point before it writes it: 100 goes out as 0x4C, which is 76,
         // and 200 as 0xA9, which is 169. That is 24 less across and 31 less down.
         return Build<PDSTRUCT_MAP_COMMAND>(0x40000500u, std::uint8_t{1}, std::uint8_t{0}, std::int16_t{100},
                                            std::int16_t{200});
     },
     "56 40000500 01 00 004c 00a9"},
    {"PICKEDOBJ",
     [] {
         return Build<PDSTRUCT_PICKEDOBJ>(0x40000600u, std::uint16_t{0x0102}, std::uint16_t{3},
                                          std::uint16_t{0x0EED}, std::uint16_t{0x0021});
     },
     "7d 40000600 0102 0003 0eed 0021"},
    {"STRING_RESPONSE", [] { return Build<PDSTRUCT_STRING_RESPONSE>(0x40000700u, std::uint16_t{9}, std::uint8_t{1}, "abc"); },
     "ac 0010 40000700 0009 01 0004 \"abc\" 00"},
    {"HUEPICKER",
     [] { return Build<PDSTRUCT_HUEPICKER>(0x40000800u, std::uint16_t{0x0099}, std::uint16_t{0x0480}); },
     "95 40000800 0099 0480"},
    {"REQ_TIP", [] { return Build<PDSTRUCT_REQ_TIP>(std::uint16_t{5}, std::uint8_t{1}); }, "a7 0005 01"},
    {"CHAT_TEXT", [] { return Build<PDSTRUCT_CHAT_TEXT>(chatLine); }, "b3 000f \"ENU\" 00 0061 0068 0069 0000"},
    {"CHAT_TEXT empty", [] { return Build<PDSTRUCT_CHAT_TEXT>(static_cast<const std::uint16_t*>(nullptr)); },
     "b3 0009 \"ENU\" 00 0000"},
    {"CHAT_OPEN", [] { return Build<PDSTRUCT_CHAT_OPEN>(chatName); }, "b5 00 0041 006e 006e z54 0000"},
    {"CHAT_OPEN cut to 30 units", [] { return Build<PDSTRUCT_CHAT_OPEN>(longChatName); },
     "b5 00 0061 0062 0063 0064 0065 0066 0067 0068 0069 006a 0061 0062 0063 0064 0065 0066 0067 0068 0069 006a "
     "0061 0062 0063 0064 0065 0066 0067 0068 0069 006a 0000"},
    {"CHAT_OPEN without a name", [] { return Build<PDSTRUCT_CHAT_OPEN>(static_cast<const std::uint16_t*>(nullptr)); },
     "b5 00 z60 0000"},
};

TEST(MakePacket, EveryBuilderMatchesItsGoldenBytes)
{
    // EXPECT_EQ lets the loop continue after a mismatch, so one run names every golden that
    // differs.
    for (const Golden& golden : goldens)
        EXPECT_EQ(golden.build(), Wire(golden.wire)) << golden.name;
}

TEST(MakePacket, FixedPacketsHaveTheirTableLength)
{
    // Checks each packet's length against the protocol table or its own header, without the golden
    // text. A wrong length that was copied into a golden string would still be caught here.
    for (const Golden& golden : goldens) {
        const Bytes bytes = golden.build();
        // Stops the test on a refused packet, because the next line reads the type from bytes[0].
        ASSERT_FALSE(bytes.empty()) << golden.name;
        // A fixed packet must have the length of its table row. A variable one carries its total
        // length, header included, high byte first in bytes 1 and 2: 00 0b means 11 bytes.
        if (!IsVariablePacket(bytes[0]))
            EXPECT_EQ(static_cast<int>(bytes.size()), FixedPacketLength(bytes[0])) << golden.name;
        else
            EXPECT_EQ(static_cast<int>(bytes.size()), (bytes[1] << 8) | bytes[2]) << golden.name;
    }
}

TEST(MakePacket, HelpRequestCarriesTheUsersLanguage)
{
    // The overload without a language argument asks LanguageManager, which is therefore started
    // first. The code goes out as bare letters with no terminator, as in the "enu" golden.
    LanguageManager::startup();
    EXPECT_EQ(Build<PDSTRUCT_HELP_REQUEST>(0x40000001u, std::uint8_t{0}),
              Wire(std::string("b6 40000001 00 \"") + LanguageManager::getFileExtension() + "\""));
    LanguageManager::shutdown();
}

TEST(MakePacket, SpeechTakesTheHueAndFontOfItsMode)
{
    // The two pairs differ in both values, so a builder that mixed hue and font of different modes
    // would fail.
    CApp::speechHue = 0x0481;
    CApp::speechFont = 3;
    CApp::emoteHue = 0x0022;
    CApp::emoteFont = 1;
    // This overload takes no hue or font and looks them up by mode. Mode 2 gets the emote pair,
    // while 0 and 9 both get the speech pair, which shows that 9 falls back to it.
    EXPECT_EQ(Build<PDSTRUCT_SPEECH>(std::uint8_t{0}, "hi", 2), Wire("03 000b 00 0481 0003 \"hi\" 00"));
    EXPECT_EQ(Build<PDSTRUCT_SPEECH>(std::uint8_t{2}, "hi", 2), Wire("03 000b 02 0022 0001 \"hi\" 00"));
    EXPECT_EQ(Build<PDSTRUCT_SPEECH>(std::uint8_t{9}, "hi", 2), Wire("03 000b 09 0481 0003 \"hi\" 00"));
}

TEST(MakePacket, LoginRequestsCarryTheConnectionsLocalAddress)
{
    // The overloads without an address argument read it from CApp::pSock, so the socket has to
    // exist while both packets are built.
    CApp::pSock = EK_NEW CClientSock;
    const std::uint32_t local = CApp::pSock->LocalAddress();
    const Bytes play = Build<PDSTRUCT_PRELOGIN>("Hero", "pw", 2u);
    const Bytes remove = Build<PDSTRUCT_ACCT_DEL_CHAR>("pw", 3u);
    // The socket is removed before the first ASSERT, so a failing check can't leave it behind. The
    // password change at the end also needs the null pointer.
    delete CApp::pSock;
    CApp::pSock = nullptr;
    // Splits the address by shifts, high byte first, so the expected bytes don't depend on the
    // byte order of the host.
    const Bytes address = {static_cast<std::uint8_t>(local >> 24), static_cast<std::uint8_t>(local >> 16),
                           static_cast<std::uint8_t>(local >> 8), static_cast<std::uint8_t>(local)};
    // 1 type byte, 4 pattern bytes, two fields of 30, then 4 for the slot and 4 for the address
    // make 73. The address is the last field of both packets.
    ASSERT_EQ(play.size(), 73u);
    EXPECT_EQ(Bytes(play.end() - 4, play.end()), address);
    EXPECT_EQ(Bytes(remove.end() - 4, remove.end()), address);
    // With no socket the address field is sent as zero and the packet is still built.
    EXPECT_EQ(Build<PDSTRUCT_CHG_CHAR_PW>("old", "new", 4u), Wire("84 \"old\" z27 \"new\" z27 00000004 00000000"));
}

TEST(MakePacket, LongHelpTextIsCutWithoutTerminator)
{
    // The text field is 256 bytes wide: 1 type byte + 1 + 256 = 258. With 300 letters it is filled
    // to its last byte, so a reader must stop at the width and not look for a 0. The temporary
    // string lives until Build has returned.
    const Bytes bytes = Build<PDSTRUCT_REQUEST_ASSIST>(std::uint8_t{1}, std::string(300, 'a').c_str());
    ASSERT_EQ(bytes.size(), 258u);
    EXPECT_EQ(bytes.back(), 'a');
}

TEST(MakePacket, TextLengthsGiveThePacketLength)
{
    // Zero is included because an empty text still sends its terminator.
    for (int n : {0, 1, 17, 200}) {
        const std::string text(static_cast<std::size_t>(n), 'x');
        // Speech has 8 bytes before its text: 3 of header, 1 for the mode and 2 each for hue and
        // font. A text of 17 therefore gives 26 bytes. The command has only 4 bytes in front,
        // which gives 22.
        EXPECT_EQ(Build<PDSTRUCT_SPEECH>(std::uint8_t{0}, std::uint16_t{0}, std::uint16_t{3}, text.c_str(), n).size(),
                  static_cast<std::size_t>(8 + n + 1));
        EXPECT_EQ(Build<PDSTRUCT_GODCOMMAND>(std::uint8_t{0}, text.c_str(), n).size(),
                  static_cast<std::size_t>(4 + n + 1));
    }
}

TEST(MakePacket, TextBeyondTheCapacityIsNotSent)
{
    // The text alone is as long as the largest variable packet, so header, fields and terminator
    // can no longer fit. The result must be no packet at all, not a shortened one.
    const std::string huge(MAX_BUILT_VARIABLE_PACKET, 'x');
    EXPECT_TRUE(Build<PDSTRUCT_TEXT_ENTRY>(1u, 2u, 1u, huge.c_str()).empty());
}

TEST(MakePacket, AGenericReplyKeepsToItsSixteenBitLength)
{
    constexpr std::uint16_t LONGEST_ENTRY = 239;
    const std::vector<std::uint16_t> text(LONGEST_ENTRY, 'x');
    // All 200 entries share one text buffer, which must outlive the MakePacket call. Sent whole
    // they would need 200 * 482 = 96400 bytes, more than a 16-bit length can state.
    const std::vector<GENERIC_REPLY_ENTRY> entries(200, {1, text.data(), LONGEST_ENTRY});
    const std::vector<std::uint32_t> switches(10, 7);
    const auto reply = std::make_unique<GENERIC_REPLY_STORAGE>();
    PacketManager::MakePacket(reply.get(), 1, 2, 3, switches, entries);
    ASSERT_TRUE(FinishPacket(reply.get()));
    // An entry takes 4 bytes and 239 units of 2 bytes, 482 in all. The head is 3 + 20 + 40 = 63
    // bytes, so (65535 - 63) / 482 leaves room for 135 whole entries and a packet of 65133 bytes.
    constexpr int ENTRY_BYTES = 4 + 2 * LONGEST_ENTRY;
    constexpr int HEAD = 3 + 4 * 5 + 4 * 10;
    constexpr int FITTING = (0xFFFF - HEAD) / ENTRY_BYTES;
    EXPECT_EQ(PacketLength(reply.get()), HEAD + FITTING * ENTRY_BYTES);
    // The entry count follows the header, four 32-bit values and ten switches, at offset 59. It
    // must state the 135 entries written, not the 200 given, or a reader would run past the end.
    const std::uint8_t* count = reply->data + 3 + 16 + 40;
    EXPECT_EQ(count[0] << 24 | count[1] << 16 | count[2] << 8 | count[3], FITTING);
}

}  // namespace
