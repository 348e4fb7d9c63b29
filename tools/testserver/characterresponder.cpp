/*
 * Builds the packets behind the player's dress, status, skills, paperdoll and fighting. Answer
 * looks at the first byte of a client packet and either replies itself or passes the fields to a
 * private builder; an empty result means the packet gets no reply from here. Two values outlive a
 * call: war, set by a war or peace request and read by Paperdoll and Attack, and monsterHits,
 * lowered by Attack and read by Status. An attack therefore counts only after a war request has
 * gone through Answer on the same object.
 */
#include "characterresponder.h"

#include "datagen/sampleworld.h"
#include "worldresponder.h"

namespace testserver {

namespace {

namespace world = datagen::world;

constexpr std::uint8_t ATTACK = 0x05;
constexpr std::uint8_t USE_REQUEST = 0x06;
constexpr std::uint8_t MOBILE_STATUS = 0x11;
constexpr std::uint8_t QUERY = 0x34;
constexpr std::uint32_t PAPERDOLL_BIT = 0x80000000u;
constexpr std::uint8_t SKILLS = 0x3A;
constexpr std::uint8_t COMBAT = 0x72;
constexpr std::uint8_t DRESSED_MOBILE = 0x78;
constexpr std::uint8_t OPEN_PAPERDOLL = 0x88;
constexpr std::uint8_t HIT_POINTS = 0xA1;
constexpr std::uint8_t CURRENT_TARGET = 0xAA;

constexpr std::uint8_t STATUS_QUERY = 4;
constexpr std::uint8_t SKILLS_QUERY = 5;
constexpr std::uint8_t FULL_SKILL_LIST = 0x00;
constexpr std::size_t QUERY_TYPE = 5, QUERY_SERIAL = 6;
constexpr int NAME_WIDTH = 30;
constexpr int TITLE_WIDTH = 60;
constexpr std::uint8_t NOTORIETY_INNOCENT = 1;

// One row of the player's dress; a row with worn false is left out of the packet, which is how
// hair and beard become optional.
struct Worn {
    std::uint32_t serial;
    std::uint16_t graphic;
    std::uint8_t layer;
    bool worn;
};
// The first style of hair or of facial hair.
std::uint16_t FirstStyle(bool facial)
{
    // The order of the table decides: the first entry of the wanted kind wins, and 0 means the
    // table has none.
    for (const world::HairStyle& style : world::HairStyles())
        if (style.facial == facial)
            return style.item;
    return 0;
}

// Fixed figures for mobiles whose hit points do not change here. The monster is kept out of this
// table because Attack lowers its hits, so Status takes them from monsterHits.
struct StatusOf {
    std::uint32_t serial;
    const char* name;
    std::uint16_t hits;
    std::uint16_t maxHits;
    std::uint8_t renamable;
};
constexpr StatusOf OTHERS[] = {
    {WorldResponder::HUMAN, "Tamsin", 40, 60, 0},
    {WorldResponder::ANIMAL, "an animal", 37, 50, 1},
};

}  // namespace

CharacterResponder::CharacterResponder(std::uint32_t player) : playerSerial(player) {}

WirePacket CharacterResponder::DressPlayer(int x, int y, int z, std::uint8_t facing, bool withHair,
                                           bool withBeard) const
{
    Writer packet(DRESSED_MOBILE);
    // z can be negative, so the mask keeps its low byte: -5 goes out as 251, its two's complement
    // form.
    packet.U32(playerSerial).U16(world::body::HUMAN).U16(x).U16(y).U8(z & 0xFF).U8(facing).U16(0).U8(0).U8(
        NOTORIETY_INNOCENT);
    const Worn wears[] = {
        {ROBE, world::item::ROBE, 22, true},
        {HAIR, FirstStyle(false), world::hair::LAYER, withHair},
        {BEARD, FirstStyle(true), world::hair::FACIAL_LAYER, withBeard},
        {BACKPACK, world::item::BACKPACK, 21, true},
    };
    for (const Worn& worn : wears)
        if (worn.worn)
            packet.U32(worn.serial).U16(worn.graphic).U8(worn.layer);
    // The item list carries no count; a serial of 0 ends it, so no worn item may have that serial.
    return packet.U32(0).Variable();
}

std::vector<WirePacket> CharacterResponder::Answer(const WirePacket& packet)
{
    if (packet.empty())
        return {};
    switch (packet[0]) {
    case USE_REQUEST: {
        // Bit 31 asks for the paperdoll of the mobile (the macro that opens it).
        const std::uint32_t serial = Field(packet, 1, 4) & ~PAPERDOLL_BIT;
        // With bit 31 cleared, a use of 0x80000001 and one of 0x00000001 are the same request
        // here.
        if (serial == playerSerial || serial == WorldResponder::HUMAN)
            return {Paperdoll(serial)};
        return {};
    }
    case QUERY:
        return Query(static_cast<std::uint8_t>(Field(packet, QUERY_TYPE, 1)), Field(packet, QUERY_SERIAL, 4));
    case COMBAT:
        // Stored as received, so any value but 0 counts as war. It has to be stored before the
        // reply is built, since the echo reads war back.
        war = static_cast<std::uint8_t>(Field(packet, 1, 1));
        return {Writer(COMBAT)
                    .U8(war)
                    .U8(Field(packet, 2, 1))
                    .U8(Field(packet, 3, 1))
                    .U8(Field(packet, 4, 1))
                    .Fixed()};
    case ATTACK:
        return Attack(Field(packet, 1, 4));
    default:
        return {};
    }
}

std::vector<WirePacket> CharacterResponder::Query(std::uint8_t type, std::uint32_t serial) const
{
    if (type == STATUS_QUERY) {
        // Status returns an empty packet for a serial it does not know. That must turn into no
        // answer at all, or the caller would get a packet without even an id.
        WirePacket status = Status(serial);
        return status.empty() ? std::vector<WirePacket>{} : std::vector<WirePacket>{status};
    }
    if (type == SKILLS_QUERY && serial == playerSerial)
        return {Skills()};
    return {};
}

WirePacket CharacterResponder::Paperdoll(std::uint32_t serial) const
{
    const bool player = serial == playerSerial;
    return Writer(OPEN_PAPERDOLL)
        .U32(serial)
        .Text(player ? PLAYER_TITLE : HUMAN_TITLE, TITLE_WIDTH)
        .U8(player ? war : 0)
        .Fixed();
}

WirePacket CharacterResponder::Status(std::uint32_t serial) const
{
    Writer packet(MOBILE_STATUS);
    // The player has 52 of 60 hit points and cannot be renamed; the 1 after that, where the other
    // mobiles have 0, marks the extended fields that follow.
    if (serial == playerSerial) {
        // Extended: sex, the three attributes, stamina, mana, gold, armour and weight.
        packet.U32(serial).Text(WorldResponder::PLAYER_NAME, NAME_WIDTH).U16(52).U16(60).U8(0).U8(1);
        packet.U8(0).U16(45).U16(35).U16(20).U16(30).U16(35).U16(12).U16(20).U32(1234).U16(8).U16(96);
        return packet.Variable();
    }
    if (serial == WorldResponder::MONSTER)
        return packet.U32(serial).Text("a monster", NAME_WIDTH).U16(monsterHits).U16(MONSTER_MAX_HITS).U8(0).U8(0)
            .Variable();
    for (const StatusOf& other : OTHERS)
        if (other.serial == serial)
            return packet.U32(serial)
                .Text(other.name, NAME_WIDTH)
                .U16(other.hits)
                .U16(other.maxHits)
                .U8(other.renamable)
                .U8(0)
                .Variable();
    return {};
}

WirePacket CharacterResponder::Skills() const
{
    Writer packet(SKILLS);
    packet.U8(FULL_SKILL_LIST);
    for (const SKILL_VALUE& skill : PLAYER_SKILLS)
        packet.U16(skill.id).U16(skill.value);
    // Skill ids start from 1, which leaves 0 free to close the list.
    return packet.U16(0).Variable();
}

// In war mode every attack on the monster hits it.
std::vector<WirePacket> CharacterResponder::Attack(std::uint32_t serial)
{
    if (war == 0 || serial != WorldResponder::MONSTER)
        return {};
    // The comparison guards the unsigned value: the hits run 50, 37, 24, 11, 0, and without it the
    // last step would store 11 - 13 as 65534. Further attacks keep answering with 0.
    monsterHits = monsterHits > HIT_DAMAGE ? static_cast<std::uint16_t>(monsterHits - HIT_DAMAGE) : 0;
    // The maximum goes before the current hits here, the reverse of their order in Status.
    return {Writer(CURRENT_TARGET).U32(serial).Fixed(),
            Writer(HIT_POINTS).U32(serial).U16(MONSTER_MAX_HITS).U16(monsterHits).Fixed()};
}

}  // namespace testserver
