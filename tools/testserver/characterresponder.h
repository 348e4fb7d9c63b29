#pragma once
// The sample world's server for the character's windows: it dresses the player (a robe and a
// backpack, and a played character's hair and, for a man, beard), opens the paperdoll of the player or of the human when either is used,
// answers a status query with the mobile's full status (the player's extended, the animal's with
// its name open to a rename) and a skills query with the player's skill list, echoes a war or
// peace request, and in war mode answers an attack on the monster with the monster as the
// current target and its hit points after the hit.
//
// The responder only makes packets; the world responder hands it what the client sends.

#include <cstdint>
#include <vector>

#include "wirewriter.h"

namespace testserver {

class CharacterResponder {
public:
    static constexpr std::uint32_t ROBE = 0x40000401;
    static constexpr std::uint32_t HAIR = 0x40000402;
    static constexpr std::uint32_t BEARD = 0x40000403;
    static constexpr std::uint32_t BACKPACK = 0x40000404;
    static constexpr const char* PLAYER_TITLE = "Wanderer the Wayfarer";
    static constexpr const char* HUMAN_TITLE = "Tamsin the Smith";
    // The player's skills as the server lists them: {skill id from 1, value in tenths}.
    struct SKILL_VALUE {
        std::uint16_t id;
        std::uint16_t value;
    };
    static constexpr SKILL_VALUE PLAYER_SKILLS[] = {{1, 505}, {4, 1000}, {7, 223}, {9, 10}};
    static constexpr std::uint16_t MONSTER_MAX_HITS = 50;
    static constexpr std::uint16_t HIT_DAMAGE = 13;

    explicit CharacterResponder(std::uint32_t playerSerial);

    // What the player wears, as the world entry sends it (0x78 of the player): the robe and the
    // backpack, with hair and a beard when asked.
    WirePacket DressPlayer(int x, int y, int z, std::uint8_t facing, bool withHair, bool withBeard) const;
    // The answers to one whole packet of the client; empty for packets that are not its own.
    std::vector<WirePacket> Answer(const WirePacket& packet);
    // The player asked for war last (and was answered).
    bool AtWar() const { return war != 0; }

private:
    std::vector<WirePacket> Query(std::uint8_t type, std::uint32_t serial) const;
    WirePacket Paperdoll(std::uint32_t serial) const;
    WirePacket Status(std::uint32_t serial) const;
    WirePacket Skills() const;
    std::vector<WirePacket> Attack(std::uint32_t serial);

    std::uint32_t playerSerial;
    std::uint8_t war = 0;
    std::uint16_t monsterHits = MONSTER_MAX_HITS;
};

}  // namespace testserver
