// The scripted server's side of the character chosen on the game server: the fields of a created
// or played character checked as a server refuses them, the world entry with the body of the
// character's sex, and the world step dressing the player in its hair and facial hair.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "characterentry.h"
#include "net/packet.h"
#include "net/packetmanager.h"
#include "scenario.h"
#include "worldresponder.h"

namespace {

using testserver::ENTERED_CHARACTER;
using testserver::WirePacket;

// A new character as the client builds it: a female with long hair unless changed.
struct NEW_CHARACTER {
    const char* name = "Ashby";
    std::uint8_t sex = 1;
    // The defaults have to pass every check, since each refusal case starts from them: the
    // attributes add up to 65, the three skills differ and their values add up to 100.
    std::uint8_t attributes[3] = {32, 16, 17};
    std::uint8_t skills[3] = {4, 5, 7};
    std::uint8_t values[3] = {33, 33, 34};
    std::uint16_t skinHue = 1002, hair = 0x203C, hairHue = 1120, facialHair = 0, facialHairHue = 1102;
    std::uint32_t slot = 2;
};

// Builds the packet with the client's own PacketManager, so the reader is tested against the
// layout the client really sends. Each skill goes in next to its value, not as three skills
// followed by three values. The storage is cut to the packet's own length, which the test of a
// shortened packet relies on.
WirePacket Built(const NEW_CHARACTER& c)
{
    PacketStorage<PDSTRUCT_LOGIN> packet;
    PacketManager::MakePacket(&packet, c.name, "pw", c.sex, c.attributes[0], c.attributes[1], c.attributes[2], c.skinHue,
                              c.hair, c.hairHue, c.facialHair, c.facialHairHue, c.skills[0], c.values[0], c.skills[1],
                              c.values[1], c.skills[2], c.values[2], std::uint8_t{1}, std::uint8_t{0}, c.slot,
                              0x7F000001u);
    return WirePacket(packet.data, packet.data + PacketLength(&packet));
}

// The choice of an existing character, which carries a name and a slot but no looks; the reader
// has to fill those in itself.
WirePacket Played(std::uint32_t slot)
{
    PacketStorage<PDSTRUCT_PRELOGIN> packet;
    PacketManager::MakePacket(&packet, "Wanderer", "", slot, 0x7F000001u);
    return WirePacket(packet.data, packet.data + PacketLength(&packet));
}

// Turns the scenario notation into bytes: hex digits in wire order, with z4 for four zero bytes.
// Text that does not parse fails the test but still returns, so the comparison after it runs too.
WirePacket Wire(const std::string& text)
{
    WirePacket bytes;
    std::string error;
    EXPECT_TRUE(testserver::ParseBytes(text, bytes, error)) << error;
    return bytes;
}

TEST(CharacterEntry, ACreatedCharacterIsReadWithTheBodyOfItsSexAndItsHair)
{
    ENTERED_CHARACTER character;
    std::string why;
    ASSERT_TRUE(testserver::ReadCharacterChoice(Built({}), character, why)) << why;
    EXPECT_EQ(character.body, ENTERED_CHARACTER::FEMALE_BODY);
    EXPECT_EQ(character.hair, 0x203C);
    EXPECT_EQ(character.hairHue, 1120);
    EXPECT_EQ(character.facialHair, 0);
    // The sex has to change along with the beard, because a female with facial hair is refused.
    NEW_CHARACTER bearded;
    bearded.sex = 0;
    bearded.facialHair = 0x204B;
    bearded.facialHairHue = 1140;
    ASSERT_TRUE(testserver::ReadCharacterChoice(Built(bearded), character, why)) << why;
    EXPECT_EQ(character.body, ENTERED_CHARACTER::MALE_BODY);
    EXPECT_EQ(character.facialHair, 0x204B);
    EXPECT_EQ(character.facialHairHue, 1140);
    // A character played keeps the male body without hair.
    ASSERT_TRUE(testserver::ReadCharacterChoice(Played(4), character, why)) << why;
    EXPECT_EQ(character.body, ENTERED_CHARACTER::MALE_BODY);
    // The same character object was filled with hair 0x203C by the read before, so this also shows
    // that a played character clears what an earlier read left behind.
    EXPECT_EQ(character.hair, 0);
}

TEST(CharacterEntry, FieldsThatCreationDoesNotOfferAreRefused)
{
    struct CASE {
        const char* what;
        std::function<void(NEW_CHARACTER&)> change;
    };
    // Each case should break one rule and keep the others, or it would be refused for the wrong
    // reason. Attributes 9, 39 and 17 still add up to 65, and values 51, 15 and 34 still to 100,
    // so only the single limit is broken; 32, 16 and 18 break only the sum. The unknown facial
    // hair goes on a male so that the rule for females does not answer first.
    const CASE cases[] = {
        {"no name", [](NEW_CHARACTER& c) { c.name = ""; }},
        {"an attribute below 10", [](NEW_CHARACTER& c) { c.attributes[0] = 9, c.attributes[1] = 39; }},
        {"attributes of 66", [](NEW_CHARACTER& c) { c.attributes[2] = 18; }},
        {"a skill twice", [](NEW_CHARACTER& c) { c.skills[2] = 4; }},
        {"a skill past the table", [](NEW_CHARACTER& c) { c.skills[1] = 50; }},
        {"a value above 50", [](NEW_CHARACTER& c) { c.values[0] = 51, c.values[1] = 15; }},
        {"values of 99", [](NEW_CHARACTER& c) { c.values[2] = 33; }},
        {"a sex of 2", [](NEW_CHARACTER& c) { c.sex = 2; }},
        {"a skin hue below the skin hues", [](NEW_CHARACTER& c) { c.skinHue = 1001; }},
        {"a hair hue past the hair hues", [](NEW_CHARACTER& c) { c.hairHue = 1150; }},
        {"a hair style that is facial hair", [](NEW_CHARACTER& c) { c.hair = 0x2040; }},
        {"an unknown facial hair", [](NEW_CHARACTER& c) { c.sex = 0, c.facialHair = 0x1234; }},
        {"a female with a beard", [](NEW_CHARACTER& c) { c.facialHair = 0x203E; }},
        {"slot 5", [](NEW_CHARACTER& c) { c.slot = 5; }},
    };
    for (const CASE& c : cases) {
        NEW_CHARACTER character;
        c.change(character);
        ENTERED_CHARACTER entered;
        std::string why;
        EXPECT_FALSE(testserver::ReadCharacterChoice(Built(character), entered, why)) << c.what;
        // A refusal has to give a reason, but its wording is left open.
        EXPECT_FALSE(why.empty()) << c.what;
    }
    ENTERED_CHARACTER entered;
    std::string why;
    // One byte short of a valid creation, so only the length can be at fault.
    WirePacket cut = Built({});
    cut.pop_back();
    EXPECT_FALSE(testserver::ReadCharacterChoice(cut, entered, why));
    // Slot 5 is refused for a played character as well; slot 4 was accepted above.
    EXPECT_FALSE(testserver::ReadCharacterChoice(Played(5), entered, why));
    EXPECT_FALSE(testserver::ReadCharacterChoice({0x80, 0x00}, entered, why));
    // An empty packet has no type byte to look at, so the length has to be checked before anything
    // is read.
    EXPECT_FALSE(testserver::ReadCharacterChoice({}, entered, why));
}

TEST(CharacterEntry, TheWorldEntryPlacesThePlayerAtTheStartWithItsBody)
{
    // The two entries differ only in the body word, 0x0190 for a male and 0x0191 for a female.
    // Both start at 0x0430, which is 1072, in x and in y.
    EXPECT_EQ(testserver::WorldEntry(0x100, ENTERED_CHARACTER::MALE_BODY),
              Wire("1b 00000100 z4 0190 0430 0430 0000 04 00 z4 0000 0000 1800 1000 z6"));
    EXPECT_EQ(testserver::WorldEntry(0x100, ENTERED_CHARACTER::FEMALE_BODY),
              Wire("1b 00000100 z4 0191 0430 0430 0000 04 00 z4 0000 0000 1800 1000 z6"));
}

TEST(CharacterEntry, TheWorldStepDressesThePlayerAsItWasCreated)
{
    ENTERED_CHARACTER character;
    character.body = ENTERED_CHARACTER::MALE_BODY;
    character.hair = 0x203C;
    character.hairHue = 1120;
    character.facialHair = 0x204B;
    character.facialHairHue = 1140;
    const std::vector<WirePacket> entry = testserver::WorldResponder(0x100, false, false, character).Enter();
    ASSERT_GE(entry.size(), 3u);
    EXPECT_EQ(entry[0][0], 0x20);
    // Bytes 5 and 6 are the body in wire order, high byte first: 0x0190.
    EXPECT_EQ(entry[0][5], 0x01);
    EXPECT_EQ(entry[0][6], 0x90);
    // The hair is worn on layer 0x0B (11) and the beard on 0x10 (16), each with its own item
    // serial followed by the wearer's. The hues 0x0460 and 0x0474 are the 1120 and 1140 set above.
    EXPECT_EQ(entry[1], Wire("2e 40000110 203c 00 0b 00000100 0460"));
    EXPECT_EQ(entry[2], Wire("2e 40000111 204b 00 10 00000100 0474"));
    // Without hair the world entry is as it was.
    const std::vector<WirePacket> bare = testserver::WorldResponder(0x100, false).Enter();
    EXPECT_NE(bare[1][0], 0x2E);
}

TEST(CharacterEntry, TheEnterStepTakesASerialAndARefusal)
{
    testserver::Scenario scenario;
    std::string error;
    // The serial is read as hex, so "100" is 0x100. A word after it goes into the step's name and
    // the byte after that into its bytes; a plain entry leaves the name empty, which tells the two
    // apart.
    ASSERT_TRUE(testserver::ParseScenario("enter 100\nenter 100 refuse 02\n", scenario, error)) << error;
    ASSERT_EQ(scenario.steps.size(), 2u);
    EXPECT_EQ(scenario.steps[0].kind, testserver::StepKind::Enter);
    EXPECT_EQ(scenario.steps[0].value, 0x100u);
    EXPECT_EQ(scenario.steps[0].name, "");
    EXPECT_EQ(scenario.steps[1].name, "refuse");
    EXPECT_EQ(scenario.steps[1].bytes, WirePacket{0x02});
}

}  // namespace
