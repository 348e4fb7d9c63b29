/*
 * Checks the packet with which a client creates or picks a character, and builds the packet that
 * puts a character into the world. ReadCharacterChoice looks at the first byte and passes the
 * packet to the check for that kind, which either fills the character and returns true or puts a
 * reason into why and returns false. Lengths are tested before fields are read, because the field
 * readers do no bounds checks. The character is meant to be used only after a true result, as a
 * failed check can leave it partly filled.
 */
#include "characterentry.h"

#include <algorithm>

#include "datagen/sampleworld.h"

namespace testserver {

namespace {

namespace world = datagen::world;

constexpr std::uint8_t CREATE = 0x00;
constexpr std::uint8_t PLAY = 0x5D;
constexpr std::uint8_t WORLD_ENTRY = 0x1B;
constexpr std::size_t CREATE_BYTES = 100;
constexpr std::size_t PLAY_BYTES = 73;
constexpr std::size_t NAME_BYTES = 30;
constexpr std::uint8_t SOUTH = 4;
constexpr int SLOTS = 5;
constexpr int SKILLS = 50;

// Where the fields of a new character lie.
constexpr std::size_t NAME_AT = 10, SEX_AT = 70, ATTRIBUTES_AT = 71, SKILLS_AT = 74, SKIN_HUE_AT = 80,
                      HAIR_AT = 82, HAIR_HUE_AT = 84, FACIAL_HAIR_AT = 86, FACIAL_HAIR_HUE_AT = 88,
                      CREATE_SLOT_AT = 92;
constexpr std::size_t PLAY_NAME_AT = 5, PLAY_SLOT_AT = 65;
constexpr int FIRST_SKIN_HUE = 1002, LAST_SKIN_HUE = 1057;    // as sent: the hue number + 1
// Applies to hair and facial hair alike, and also as sent, one above the hue number.
constexpr int FIRST_HAIR_HUE = 1102, LAST_HAIR_HUE = 1149;

// Reads the high byte first: 0x03 0xEA gives 3 * 256 + 234 = 1002. The caller must make sure that
// offset + width lies within the packet.
std::uint32_t Field(const WirePacket& packet, std::size_t offset, int width)
{
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = value << 8 | packet[offset + static_cast<std::size_t>(i)];
    return value;
}

// Appends the high byte first and drops whatever exceeds the width: 1002 in two bytes becomes 0x03
// 0xEA.
void Put(WirePacket& packet, std::uint32_t value, int width)
{
    for (int shift = (width - 1) * 8; shift >= 0; shift -= 8)
        packet.push_back(static_cast<std::uint8_t>(value >> shift));
}

bool NameIsSet(const WirePacket& packet, std::size_t at)
{
    const auto begin = packet.begin() + static_cast<long>(at);
    // The zero byte has to lie within the 30 bytes, so a name has 1 to 29 characters.
    return packet[at] != 0 && std::find(begin, begin + static_cast<long>(NAME_BYTES), 0) != begin + static_cast<long>(NAME_BYTES);
}

// 0 means no hair and passes for both kinds. Other items must be of the requested kind, so a beard
// is refused as a hair style and the reverse.
bool IsStyle(std::uint16_t item, bool facial)
{
    return item == 0 || std::any_of(world::HairStyles().begin(), world::HairStyles().end(),
                                    [&](const world::HairStyle& style) { return style.item == item && style.facial == facial; });
}

// Returns false so that a check can set its reason and leave in a single statement.
bool Fail(std::string& why, const std::string& reason)
{
    why = reason;
    return false;
}

bool ReadCreated(const WirePacket& packet, ENTERED_CHARACTER& character, std::string& why)
{
    // The exact length makes every fixed offset below valid; the last field read, the slot, ends
    // at byte 96.
    if (packet.size() != CREATE_BYTES)
        return Fail(why, "a new character of " + std::to_string(packet.size()) + " bytes");
    if (!NameIsSet(packet, NAME_AT))
        return Fail(why, "a new character without a name");
    const std::uint32_t sex = packet[SEX_AT];
    int attributes = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        const int value = packet[ATTRIBUTES_AT + k];
        // Each attribute has its own range here, and the total must be 65 further down, so 45, 10
        // and 10 is one extreme.
        if (value < 10 || value > 45)
            return Fail(why, "an attribute of " + std::to_string(value));
        attributes += value;
    }
    int values = 0;
    for (std::size_t k = 0; k < 3; ++k) {
        // Skills come as pairs of number and value, at bytes 74, 76 and 78.
        const int skill = packet[SKILLS_AT + 2 * k], value = packet[SKILLS_AT + 2 * k + 1];
        // Comparing with the earlier pairs is enough to find any repeated skill, even one with
        // value 0.
        for (std::size_t j = 0; j < k; ++j)
            if (packet[SKILLS_AT + 2 * j] == skill)
                return Fail(why, "skill " + std::to_string(skill) + " twice");
        // With at most 50 each and a total of 100, at least two skills need a value, as in 50, 50
        // and 0.
        if (skill >= SKILLS || value > 50)
            return Fail(why, "skill " + std::to_string(skill) + " at " + std::to_string(value));
        values += value;
    }
    const auto hue = [&](std::size_t at) { return static_cast<int>(Field(packet, at, 2)); };
    character.hair = static_cast<std::uint16_t>(Field(packet, HAIR_AT, 2));
    // Kept as sent, so it is still one above the hue number.
    character.hairHue = static_cast<std::uint16_t>(hue(HAIR_HUE_AT));
    character.facialHair = static_cast<std::uint16_t>(Field(packet, FACIAL_HAIR_AT, 2));
    character.facialHairHue = static_cast<std::uint16_t>(hue(FACIAL_HAIR_HUE_AT));
    if (sex > 1 || attributes != 65 || values != 100)
        return Fail(why, "sex, attributes or skill values out of place");
    // The hair hues are checked even when the style is 0, so a character without a beard must
    // still send a facial hair hue from 1102 to 1149.
    if (hue(SKIN_HUE_AT) < FIRST_SKIN_HUE || hue(SKIN_HUE_AT) > LAST_SKIN_HUE || character.hairHue < FIRST_HAIR_HUE ||
        character.hairHue > LAST_HAIR_HUE || character.facialHairHue < FIRST_HAIR_HUE ||
        character.facialHairHue > LAST_HAIR_HUE)
        return Fail(why, "a hue that creation does not offer");
    // Sex 1 gets the female body below and may not have facial hair.
    if (!IsStyle(character.hair, false) || !IsStyle(character.facialHair, true) ||
        (sex == 1 && character.facialHair != 0))
        return Fail(why, "a hair style that creation does not offer");
    if (Field(packet, CREATE_SLOT_AT, 4) >= SLOTS)
        return Fail(why, "slot " + std::to_string(Field(packet, CREATE_SLOT_AT, 4)));
    character.body = sex == 1 ? ENTERED_CHARACTER::FEMALE_BODY : ENTERED_CHARACTER::MALE_BODY;
    return true;
}

bool ReadPlayed(const WirePacket& packet, ENTERED_CHARACTER& character, std::string& why)
{
    // The length is tested first, so the name is not read from a packet that is too short.
    if (packet.size() != PLAY_BYTES || !NameIsSet(packet, PLAY_NAME_AT))
        return Fail(why, "a character played without its name");
    if (Field(packet, PLAY_SLOT_AT, 4) >= SLOTS)
        return Fail(why, "slot " + std::to_string(Field(packet, PLAY_SLOT_AT, 4)));
    // The packet gives no looks, so the character is reset to its defaults, clearing whatever the
    // caller passed in.
    character = ENTERED_CHARACTER{};
    return true;
}

}  // namespace

bool ReadCharacterChoice(const WirePacket& packet, ENTERED_CHARACTER& character, std::string& why)
{
    // The test for an empty packet must come first, as the type is read from byte 0.
    if (packet.empty() || (packet[0] != CREATE && packet[0] != PLAY))
        return Fail(why, "no choice of a character");
    return packet[0] == CREATE ? ReadCreated(packet, character, why) : ReadPlayed(packet, character, why);
}

WirePacket WorldEntry(std::uint32_t serial, std::uint16_t body)
{
    WirePacket packet{WORLD_ENTRY};
    Put(packet, serial, 4);
    Put(packet, 0, 4);
    Put(packet, body, 2);
    Put(packet, world::START_X, 2);
    Put(packet, world::START_Y, 2);
    Put(packet, world::START_Z, 2);
    Put(packet, SOUTH, 1);
    Put(packet, 0, 1);
    Put(packet, 0, 4);
    Put(packet, 0, 2);
    Put(packet, 0, 2);
    Put(packet, world::MAP_WIDTH, 2);
    Put(packet, world::MAP_HEIGHT, 2);
    // The fields above take 31 bytes; six zero bytes fill the packet up to its fixed 37.
    packet.resize(37, 0);
    return packet;
}

}  // namespace testserver
