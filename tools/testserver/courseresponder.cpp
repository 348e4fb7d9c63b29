/*
 * Puts a map item near the player's start and serves its course window. Enter reports the item at
 * the world entry; Answer then reacts only to packets that carry the item's serial, either a use
 * or an edit request. No state is kept, so every use sends the full window and pins again, and
 * every edit request is granted.
 */
#include "courseresponder.h"

#include "datagen/sampleworld.h"

namespace testserver {

namespace {

namespace world = datagen::world;

constexpr std::uint8_t OBJECT_REPORT = 0x1A;
constexpr std::uint8_t USE_REQUEST = 0x06;
constexpr std::uint8_t OPEN_COURSE = 0x90;
constexpr std::uint8_t MAP_COMMAND = 0x56;
constexpr std::uint8_t ADD_PIN = 1;
constexpr std::uint8_t TOGGLE_EDIT = 6;
constexpr std::uint8_t EDIT_MODE = 7;
constexpr std::uint8_t EDIT_ON = 1;

}  // namespace

WirePacket CourseResponder::Command(std::uint8_t command, std::uint8_t value, int x, int y)
{
    return Writer(MAP_COMMAND)
        .U32(MAP)
        .U8(command)
        .U8(value)
        .U16(static_cast<std::uint32_t>(x))
        .U16(static_cast<std::uint32_t>(y))
        .Fixed();
}

std::vector<WirePacket> CourseResponder::Enter() const
{
    // The height is looked up at the shifted place, not at the player's start, so that the item
    // lies on the ground there.
    const int x = world::START_X + MAP_DX, y = world::START_Y + MAP_DY;
    return {Writer(OBJECT_REPORT)
                .U32(MAP)
                .U16(world::item::MAP_ITEM)
                .U16(static_cast<std::uint32_t>(x))
                .U16(static_cast<std::uint32_t>(y))
                .U8(static_cast<std::uint32_t>(world::LandAt(x, y).z))
                .Variable()};
}

std::vector<WirePacket> CourseResponder::Answer(const WirePacket& packet) const
{
    if (packet.empty())
        return {};
    if (packet[0] == USE_REQUEST && Field(packet, 1, 4) == MAP) {
        // The window packet goes first and the pins follow it. The area spans 1312 - 864 = 448
        // tiles over a picture 224 wide, two tiles to a picture unit, so the pin at (40, 60) marks
        // about (944, 984) in the world.
        std::vector<WirePacket> answers = {Writer(OPEN_COURSE)
                                               .U32(MAP)
                                               .U16(ART)
                                               .U16(AREA_X1)
                                               .U16(AREA_Y1)
                                               .U16(AREA_X2)
                                               .U16(AREA_Y2)
                                               .U16(MAP_WIDTH)
                                               .U16(MAP_HEIGHT)
                                               .Fixed()};
        for (const Pin& pin : PINS)
            answers.push_back(Command(ADD_PIN, 0, pin.x, pin.y));
        return answers;
    }
    // The command byte sits at 5, behind the packet id and the four bytes of the serial, as in the
    // packets Command writes.
    if (packet[0] == MAP_COMMAND && Field(packet, 1, 4) == MAP && Field(packet, 5, 1) == TOGGLE_EDIT)
        return {Command(EDIT_MODE, EDIT_ON, 0, 0)};
    return {};
}

}  // namespace testserver
