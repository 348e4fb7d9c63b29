#pragma once
// The sample world's answers to the player's commands, beside the world itself: tips on request
// (0xA7: the next or the previous of a few tips, with a notice the first time), and words said on
// the speech line that open windows: "map" the minimap (0x24 of window 5010), "hues" a hue picker
// (0x95) and "profile" the player's profile (0xB8).

#include <cstdint>
#include <string>
#include <vector>

#include "datagen/sampleworld.h"
#include "wirewriter.h"

namespace testserver {

// The words of a speech packet of the client (0x03 or 0xAD), lower case.
std::string SpokenText(const WirePacket& packet);

class CommandResponder {
public:
    static constexpr std::uint16_t TIP_COUNT = 3;
    static constexpr std::uint32_t NOTICE_NUMBER = 1;
    // The hue picker's serial and id, echoed in its answer, and the item it shows.
    static constexpr std::uint32_t HUE_PICKER_SERIAL = 0x40000401;
    static constexpr std::uint16_t HUE_PICKER_ID = 0x0007;
    static constexpr std::uint16_t HUE_PICKER_GRAPHIC = datagen::world::item::ORB;
    static constexpr const char* PROFILE_TITLE = "Wanderer the Sample";
    static constexpr const char* PROFILE_FIXED_TEXT = "A traveller of the sample world.";
    static constexpr const char* PROFILE_TEXT = "I walk the painted roads.";

    explicit CommandResponder(std::uint32_t playerSerial);

    // The answers to one whole packet of the client that asks for one of these; else none.
    std::vector<WirePacket> Answer(const WirePacket& packet);

    // The text of tip `number` (0 to TIP_COUNT - 1), lines parted by carriage returns.
    static std::string TipText(std::uint16_t number);
    static std::string NoticeText();

private:
    std::vector<WirePacket> Tip(std::uint16_t last, std::uint8_t next);
    std::vector<WirePacket> SpokenWords(const std::string& text) const;

    std::uint32_t playerSerial;
    bool noticeSent = false;
};

}  // namespace testserver
