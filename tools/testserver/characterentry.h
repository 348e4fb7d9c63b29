#pragma once
// The game server's side of the character the client chooses on it: one it plays (0x5D) or one it
// creates (0x00). The choice is checked field by field as a game server would refuse it; the world
// entry 0x1B then places the player at the sample world's start with the body of its sex (0x190
// male, 0x191 female), and what a created character wears on its head (hair on layer 11, facial
// hair on layer 16, in their hues) goes on to the world step.

#include <cstdint>
#include <string>
#include <vector>

namespace testserver {

using WirePacket = std::vector<std::uint8_t>;

struct ENTERED_CHARACTER {
    static constexpr std::uint16_t MALE_BODY = 0x190;
    static constexpr std::uint16_t FEMALE_BODY = 0x191;

    std::uint16_t body = MALE_BODY;
    std::uint16_t hair = 0;  // item ids, 0 for none
    std::uint16_t hairHue = 0;
    std::uint16_t facialHair = 0;
    std::uint16_t facialHairHue = 0;
};

// Reads a choice of a character (0x5D played, keeping the male body, or 0x00 created); false,
// with the reason, for another packet or a field a server would refuse: a name or a slot out of
// place, attributes other than three of 10 to 45 making 65, skills that are not three different
// ones of 0 to 49 with values of at most 50 making 100, a sex, hue or style that creation does not
// offer.
bool ReadCharacterChoice(const WirePacket& packet, ENTERED_CHARACTER& character, std::string& why);

// The world entry of the player `serial` with `body` at the sample world's start, facing south on
// map 0 with the whole map as its bounds.
WirePacket WorldEntry(std::uint32_t serial, std::uint16_t body);

}  // namespace testserver
