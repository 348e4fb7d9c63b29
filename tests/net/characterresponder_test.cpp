// The scripted server's answers for the character's windows: the player dressed at the world's
// entry, dolls for a use of the player and of the human, the full status of the player (extended)
// and of the animal (renamable), the skill list, the war-mode echo with the monster coming to
// fight, and the hits of an attack in war mode only.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "worldpackets.h"
#include "worldresponder.h"

namespace {

using testserver::CharacterResponder;
using testserver::WirePacket;
using testserver::WorldResponder;

constexpr std::uint32_t PLAYER = worldtest::PLAYER_SERIAL;

// A five-byte packet of a type and a serial, high byte first. It serves both for requests to the
// server and for the answers expected from it.
WirePacket Serial(std::uint8_t type, std::uint32_t serial)
{
    return {type, static_cast<std::uint8_t>(serial >> 24), static_cast<std::uint8_t>(serial >> 16),
            static_cast<std::uint8_t>(serial >> 8), static_cast<std::uint8_t>(serial)};
}

// Ten bytes: the type, a fixed four-byte pattern, the kind of query and the serial. Kind 4 asks
// for the status and kind 5 for the skills. The second call to Serial is there only to split the
// number into bytes, so its type byte is dropped.
WirePacket Query(std::uint8_t type, std::uint32_t serial)
{
    WirePacket query = Serial(0x34, 0xEDEDEDED);
    query.push_back(type);
    const WirePacket who = Serial(0, serial);
    query.insert(query.end(), who.begin() + 1, who.end());
    return query;
}

// Reads a number high byte first, shifting the earlier bytes up by eight bits each time: 01 then
// 90 gives 0x0190. The caller has to make sure the packet is long enough.
std::uint32_t Field(const WirePacket& packet, std::size_t at, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | packet[at + static_cast<std::size_t>(i)];
    return value;
}

TEST(CharacterResponder, ThePlayerEntersDressedInRobeHairBeardAndPack)
{
    WorldResponder server(PLAYER, false);
    const std::vector<WirePacket> entry = server.Enter();
    ASSERT_GE(entry.size(), 2u);
    const WirePacket& dressed = entry[1];
    ASSERT_EQ(dressed[0], 0x78) << "dressed right after its placement";
    ASSERT_EQ(dressed[0], 0x78);
    EXPECT_EQ(Field(dressed, 3, 4), PLAYER);
    // The worn items start at byte 19, seven bytes each: the serial (4), the graphic (2) and the
    // layer. The loop stops when fewer than seven bytes are left, so the packet's short end is not
    // taken for an item.
    std::vector<int> layers;
    for (std::size_t at = 19; at + 7 <= dressed.size(); at += 7)
        layers.push_back(dressed[at + 6]);
    EXPECT_EQ(layers, (std::vector<int>{22, 11, 16, 21}));
}

TEST(CharacterResponder, ACreatedCharacterKeepsItsOwnHair)
{
    testserver::ENTERED_CHARACTER created;
    created.body = testserver::ENTERED_CHARACTER::FEMALE_BODY;
    created.hair = 0x2046;
    WorldResponder server(PLAYER, false, false, created);
    const std::vector<WirePacket> entry = server.Enter();
    // Searched for rather than taken from index 1, because a created character's hair is sent in a
    // packet of its own before this one. That is also why layers 11 and 16 are missing from the
    // list below.
    const auto dressed = std::find_if(entry.begin(), entry.end(), [](const WirePacket& p) { return p[0] == 0x78; });
    ASSERT_NE(dressed, entry.end());
    std::vector<int> layers;
    for (std::size_t at = 19; at + 7 <= dressed->size(); at += 7)
        layers.push_back((*dressed)[at + 6]);
    EXPECT_EQ(layers, (std::vector<int>{22, 21}));
}

TEST(CharacterResponder, UsesOfThePlayerAndTheHumanOpenTheirDolls)
{
    WorldResponder server(PLAYER, false);
    for (const auto& [serial, title] : {std::make_pair(PLAYER, std::string(CharacterResponder::PLAYER_TITLE)),
                                        std::make_pair(WorldResponder::HUMAN, std::string(CharacterResponder::HUMAN_TITLE))}) {
        const std::vector<WirePacket> answers = server.Answer(Serial(0x06, serial));
        ASSERT_EQ(answers.size(), 1u);
        // The type, the serial (4), a title field of 60 bytes and one last byte. The title is
        // compared up to its closing zero.
        ASSERT_EQ(answers[0].size(), 66u);
        EXPECT_EQ(answers[0][0], 0x88);
        EXPECT_EQ(Field(answers[0], 1, 4), serial);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(&answers[0][5])), title);
    }
    EXPECT_TRUE(server.Answer(Serial(0x06, WorldResponder::ANIMAL)).empty());
}

TEST(CharacterResponder, StatusQueriesAreAnsweredWithTheMobilesStatus)
{
    WorldResponder server(PLAYER, false);
    const std::vector<WirePacket> player = server.Answer(Query(4, PLAYER));
    ASSERT_EQ(player.size(), 1u);
    EXPECT_EQ(player[0].size(), 66u) << "the player's status is extended";
    EXPECT_EQ(player[0][42], 1);
    const std::vector<WirePacket> animal = server.Answer(Query(4, WorldResponder::ANIMAL));
    ASSERT_EQ(animal.size(), 1u);
    // A plain status ends with the byte at 42 that is 1 in the player's extended one. The byte
    // before it, 41, says whether the mobile may be renamed.
    EXPECT_EQ(animal[0].size(), 43u);
    EXPECT_EQ(animal[0][41], 1) << "the animal may be renamed";
    const std::vector<WirePacket> skills = server.Answer(Query(5, PLAYER));
    ASSERT_EQ(skills.size(), 1u);
    EXPECT_EQ(skills[0][3], 0x00);
    // Four bytes come before the list (type, length and list kind), then four for each skill, and
    // two close it.
    EXPECT_EQ(skills[0].size(), 4u + 4 * std::size(CharacterResponder::PLAYER_SKILLS) + 2);
    EXPECT_TRUE(server.Answer(Query(4, 0x40000999)).empty());
}

TEST(CharacterResponder, WarIsEchoedTheMonsterComesToFightAndEveryAttackHitsIt)
{
    WorldResponder server(PLAYER, false);
    // Has to come before the war packet: it shows that an attack in peace gets no answer, and the
    // hits checked later show that it cost the monster nothing.
    EXPECT_TRUE(server.Answer(Serial(0x05, WorldResponder::MONSTER)).empty()) << "no fight in peace";
    const std::vector<WirePacket> war = server.Answer({0x72, 1, 1, 70, 20});
    ASSERT_EQ(war.size(), 2u);
    EXPECT_EQ(war[0], (WirePacket{0x72, 1, 1, 70, 20}));
    ASSERT_EQ(war[1][0], 0x77);
    EXPECT_EQ(Field(war[1], 1, 4), WorldResponder::MONSTER);
    // The monster is placed two tiles from the player in x and on the same y, relative to where
    // the server has the player now.
    EXPECT_EQ(static_cast<int>(Field(war[1], 7, 2)), server.PlayerX() + 2);
    EXPECT_EQ(static_cast<int>(Field(war[1], 9, 2)), server.PlayerY());
    EXPECT_EQ(server.MonsterStep(), war[1]) << "the monster stands while the fight lasts";
    const std::vector<WirePacket> hit = server.Answer(Serial(0x05, WorldResponder::MONSTER));
    ASSERT_EQ(hit.size(), 2u);
    EXPECT_EQ(hit[0], Serial(0xAA, WorldResponder::MONSTER));
    // Bytes 7 and 8 are the hits left, after the serial and the maximum. Exactly one blow is
    // missing, since only the attack made at war counted.
    EXPECT_EQ(Field(hit[1], 7, 2), CharacterResponder::MONSTER_MAX_HITS - CharacterResponder::HIT_DAMAGE);
    // Going back to peace is only echoed; no move of the monster comes with it, unlike the change
    // to war.
    EXPECT_EQ(server.Answer({0x72, 0, 1, 70, 20}).size(), 1u);
    EXPECT_NE(server.MonsterStep(), war[1]) << "at peace it walks its loop again";
}

}  // namespace
