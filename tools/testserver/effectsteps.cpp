/*
 * Parses the text commands for missiles, effects, weather and light into ready packets. The caller
 * reads the command word, may test it with IsEffectCommand, and passes the rest of the line to
 * ParseEffectCommand, which picks the parser. Each parser checks its numbers before it builds
 * anything: on success it fills packet, on failure it sets why and leaves packet alone.
 */
#include "effectsteps.h"

#include "wirewriter.h"

#include <array>
#include <limits>

namespace testserver {

namespace {

constexpr std::uint8_t EFFECT = 0x70;
constexpr std::uint8_t WEATHER = 0x65;
constexpr std::uint8_t SUNLIGHT = 0x4F;
constexpr std::uint8_t KIND_FLIGHT = 0;
constexpr std::uint8_t KIND_AT_PLACE = 2;

// Reads `count` numbers, each within [low, high].
template <std::size_t N>
bool ReadNumbers(std::istream& rest, std::array<long, N>& values, const std::array<std::pair<long, long>, N>& ranges)
{
    // Stops at the first number that is missing or out of range. A ranges list shorter than N
    // would still compile, with {0, 0} for the rest, so it needs one entry per value.
    for (std::size_t i = 0; i < N; ++i)
        if (!(rest >> values[i]) || values[i] < ranges[i].first || values[i] > ranges[i].second)
            return false;
    return true;
}

constexpr std::pair<long, long> U8_RANGE{0, 255};
constexpr std::pair<long, long> U16_RANGE{0, 65535};
constexpr std::pair<long, long> Z_RANGE{-128, 127};
constexpr std::pair<long, long> I8_RANGE{-128, 127};

bool Missile(std::istream& rest, std::vector<std::uint8_t>& packet, std::string& why)
{
    std::array<long, 8> v{};
    // The comma operator lets one statement set the reason and return false, because the
    // assignment binds tighter than the comma.
    if (!ReadNumbers(rest, v, {U16_RANGE, U16_RANGE, U16_RANGE, Z_RANGE, U16_RANGE, U16_RANGE, Z_RANGE, U8_RANGE}))
        return why = "missile needs a graphic, two places and a speed", false;
    std::string word;
    // The word is optional: at the end of the line the read fails and explode stays false.
    const bool explode = static_cast<bool>(rest >> word);
    if (explode && word != "explode")
        return why = "missile takes explode or nothing after the speed", false;
    Writer b(EFFECT);
    // Both serials are 0, so the flight is given by places alone: v[1] to v[3] is the start, v[4]
    // to v[6] the end, and v[7] the speed.
    b.U8(KIND_FLIGHT).U32(0).U32(0).U16(v[0]).U16(v[1]).U16(v[2]).U8(v[3]).U16(v[4]).U16(v[5]).U8(v[6]);
    b.U8(v[7]).U8(0).U8(0).U8(0).U8(0).U8(explode ? 1 : 0);
    packet = b.Fixed();
    return true;
}

bool Effect(std::istream& rest, std::vector<std::uint8_t>& packet, std::string& why)
{
    std::array<long, 6> v{};
    if (!ReadNumbers(rest, v, {U16_RANGE, U16_RANGE, U16_RANGE, Z_RANGE, U8_RANGE, U8_RANGE}))
        return why = "effect needs a graphic, a place, a speed and a duration", false;
    Writer b(EFFECT);
    // An effect at a place has no destination, so the second place is all zeros; the speed and the
    // duration come after it.
    b.U8(KIND_AT_PLACE).U32(0).U32(0).U16(v[0]).U16(v[1]).U16(v[2]).U8(v[3]).U16(0).U16(0).U8(0);
    b.U8(v[4]).U8(v[5]).U8(0).U8(0).U8(0).U8(0);
    packet = b.Fixed();
    return true;
}

bool Weather(std::istream& rest, std::vector<std::uint8_t>& packet, std::string& why)
{
    std::array<long, 2> v{};
    if (!ReadNumbers(rest, v, {U8_RANGE, U8_RANGE}))
        return why = "weather needs a type and a count", false;
    long temperature = 0;
    // The range is checked only when a number was read; a line that ends after the count sends a
    // temperature of 0.
    if (rest >> temperature && (temperature < I8_RANGE.first || temperature > I8_RANGE.second))
        return why = "bad temperature", false;
    packet = Writer(WEATHER).U8(v[0]).U8(v[1]).U8(temperature).Fixed();
    return true;
}

bool Light(std::istream& rest, std::vector<std::uint8_t>& packet, std::string& why)
{
    std::array<long, 1> v{};
    if (!ReadNumbers(rest, v, {U8_RANGE}))
        return why = "light needs a level", false;
    packet = Writer(SUNLIGHT).U8(v[0]).Fixed();
    return true;
}

}  // namespace

bool IsEffectCommand(const std::string& command)
{
    // These names must match the ones ParseEffectCommand handles, or a command accepted here would
    // fail there as unknown.
    return command == "missile" || command == "effect" || command == "weather" || command == "light";
}

bool ParseEffectCommand(const std::string& command, std::istream& rest, std::vector<std::uint8_t>& packet,
                        std::string& why)
{
    if (command == "missile")
        return Missile(rest, packet, why);
    if (command == "effect")
        return Effect(rest, packet, why);
    if (command == "weather")
        return Weather(rest, packet, why);
    if (command == "light")
        return Light(rest, packet, why);
    return why = "unknown effect command", false;
}

}  // namespace testserver
