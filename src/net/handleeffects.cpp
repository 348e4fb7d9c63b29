// The server's effects and environment: graphical effects 0x70, moving objects 0x23, mobile
// actions 0x6E, the effect sequence recorder 0x7B, sounds 0x54, weather 0x65, personal light
// 0x4E, the global light 0x4F and the game clock 0x5B. Light levels, sound numbers, weather
// counts and frame counts from the server are held to what the client's tables and services
// take.
//
// The data updates, friends, music and the server's ping (0x3E-0x44, 0x57, 0x92, 0x94, 0x69,
// 0x6A, 0x6D, 0x73) are read by no handler: the dispatch drops them as framed, without touching
// their bytes.
#include <algorithm>

#include "app/app.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "gui/sequence.h"
#include "gui/weathermanager.h"
#include "net/packetmanager.h"
#include "platform/soundmanager.h"
#include "render/lighttables.h"
#include "world/mobile.h"
#include "world/objectmanager.h"
#include "world/objectwindows.h"
#include "world/worldview.h"

namespace {

constexpr std::uint8_t SOUND_MODE_AMBIENT = 0;
// Sound numbers from this one up are dropped.
constexpr std::uint16_t FIRST_DROPPED_SOUND = 655;
constexpr float FULL_VOLUME = 1.0f;
constexpr int LAST_LIGHT_LEVEL = NUM_LIGHT_LEVELS - 1;
constexpr int EFFECT_BYTES = 6;
constexpr int OBJMOVE_UNUSED_BYTES = 4;
// A moving object flies at speed 5, never turned, without an explosion.
constexpr std::uint8_t OBJMOVE_SPEED = 5;
constexpr std::uint8_t OBJMOVE_FIXED_DIRECTION = 1;
constexpr std::uint8_t OBJMOVE_EXPLODE = 0;

// The mobile a serial names, or null for none, 0, or an object that is not a mobile.
CMobile* MobileBySerial(std::uint32_t serial)
{
    if (serial == 0)
        return nullptr;
    CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial);
    return object != nullptr && object->IsMobile() ? static_cast<CMobile*>(object) : nullptr;
}

// A map position: x and y unsigned, z a signed byte.
Coords ReadPosition(PDSTRUCT* packet, int* offset)
{
    std::uint16_t x = 0, y = 0;
    std::int8_t z = 0;
    GetFromPacket(packet, offset, &x);
    GetFromPacket(packet, offset, &y);
    GetFromPacket(packet, offset, &z);
    return Coords(x, y, z);
}

}  // namespace

void PacketManager::HandlePacket(PDSTRUCT_EFFECT* packet)
{
    int offset = 0;
    std::uint8_t kind = 0;
    std::uint32_t sourceSerial = 0, targetSerial = 0;
    std::uint16_t graphic = 0;
    GetFromPacket(packet, &offset, &kind);
    GetFromPacket(packet, &offset, &sourceSerial);
    GetFromPacket(packet, &offset, &targetSerial);
    GetFromPacket(packet, &offset, &graphic);
    const Coords from = ReadPosition(packet, &offset);
    const Coords to = ReadPosition(packet, &offset);
    std::uint8_t bytes[EFFECT_BYTES] = {};
    for (std::uint8_t& b : bytes)
        GetFromPacket(packet, &offset, &b);
    CGumpManager::DoEffect(kind, MobileBySerial(sourceSerial), MobileBySerial(targetSerial), graphic, from, to,
                           bytes[0], bytes[1], bytes[2], bytes[3], bytes[4], bytes[5]);
}

void PacketManager::HandlePacket(PDSTRUCT_OBJMOVE* packet)
{
    int offset = 0;
    std::uint16_t graphic = 0;
    std::uint8_t increment = 0;
    std::uint16_t unused = 0;
    std::uint32_t sourceSerial = 0, targetSerial = 0;
    GetFromPacket(packet, &offset, &graphic);
    GetFromPacket(packet, &offset, &increment);
    for (int n = 0; n < OBJMOVE_UNUSED_BYTES / 2; ++n)
        GetFromPacket(packet, &offset, &unused);
    GetFromPacket(packet, &offset, &sourceSerial);
    const Coords from = ReadPosition(packet, &offset);
    GetFromPacket(packet, &offset, &targetSerial);
    const Coords to = ReadPosition(packet, &offset);
    const auto art = static_cast<std::uint16_t>(graphic + increment);
    CMobile* const source = MobileBySerial(sourceSerial);
    CMobile* const target = MobileBySerial(targetSerial);
    if (source != nullptr && target != nullptr)
        CGumpManager::DoMissile(art, source, target, OBJMOVE_SPEED, OBJMOVE_FIXED_DIRECTION, OBJMOVE_EXPLODE);
    else if (source != nullptr)
        CGumpManager::DoMissile(art, source, to, OBJMOVE_SPEED, OBJMOVE_FIXED_DIRECTION, OBJMOVE_EXPLODE);
    else if (target != nullptr)
        CGumpManager::DoMissile(art, from, target, OBJMOVE_SPEED, OBJMOVE_FIXED_DIRECTION, OBJMOVE_EXPLODE);
    else
        CGumpManager::DoMissile(art, from, to, OBJMOVE_SPEED, OBJMOVE_FIXED_DIRECTION, OBJMOVE_EXPLODE);
}

// Recorded here rather than inside CMobile::StartAnimation, so that only the server's actions join
// a sequence: an idle fidget or a death played meanwhile plays at once.
void PacketManager::HandlePacket(PDSTRUCT_ANIM* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::uint16_t action = 0, frames = 0, repeatCount = 0;
    std::uint8_t backwards = 0, repeat = 0, delay = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &action);
    GetFromPacket(packet, &offset, &frames);
    GetFromPacket(packet, &offset, &repeatCount);
    GetFromPacket(packet, &offset, &backwards);
    GetFromPacket(packet, &offset, &repeat);
    GetFromPacket(packet, &offset, &delay);
    CMobile* const mobile = MobileBySerial(serial);
    if (mobile == nullptr)
        return;
    // No frames or no repetitions would count below zero: one of each is played.
    frames = std::max<std::uint16_t>(frames, 1);
    repeatCount = std::max<std::uint16_t>(repeatCount, 1);
    if (fSequencing != 0) {
        RecordMobileAnimation(mobile, action, frames, delay, repeatCount, backwards, repeat);
        return;
    }
    mobile->StartAnimation(action, frames, delay, repeatCount, backwards, repeat);
}

void PacketManager::HandlePacket(PDSTRUCT_SEQUENCE* packet)
{
    int offset = 0;
    std::uint8_t value = 0;
    GetFromPacket(packet, &offset, &value);
    if (value == 0) {
        if (fSequencing != 0) {
            CGumpManager::ErrorGump("already sequencing!");
            return;
        }
        fSequencing = 1;
        curSeq = EK_NEW CSequence();
        return;
    }
    if (fSequencing == 0) {
        CGumpManager::ErrorGump("not sequencing!");
        return;
    }
    fSequencing = 0;
    CSequence* const sequence = curSeq;
    curSeq = nullptr;
    if (sequence == nullptr || sequence->Empty()) {
        DeleteSequence(sequence);
        return;
    }
    sequence->repetitions = value;
    sequence->StartAnimation(0);
}

void PacketManager::HandlePacket(PDSTRUCT_SOUND* packet)
{
    int offset = 0;
    std::uint8_t mode = 0;
    std::uint16_t sound = 0, unused = 0, x = 0, y = 0, z = 0;
    GetFromPacket(packet, &offset, &mode);
    GetFromPacket(packet, &offset, &sound);
    GetFromPacket(packet, &offset, &unused);
    GetFromPacket(packet, &offset, &x);
    GetFromPacket(packet, &offset, &y);
    GetFromPacket(packet, &offset, &z);
    if (mode == SOUND_MODE_AMBIENT) {
        SoundManager::SetAmbient(sound);
        return;
    }
    if (sound >= FIRST_DROPPED_SOUND)
        return;
    if (fSequencing != 0) {
        RecordSound(sound, Coords(x, y, z));
        return;
    }
    SoundManager::PlayLocalizedSound(sound, x, y, FULL_VOLUME, 0, 0, 0);
}

void PacketManager::HandlePacket(PDSTRUCT_WEATHERCHANGE* packet)
{
    int offset = 0;
    std::uint8_t type = 0, count = 0;
    std::int8_t temperature = 0;
    GetFromPacket(packet, &offset, &type);
    GetFromPacket(packet, &offset, &count);
    GetFromPacket(packet, &offset, &temperature);
    WeatherManager::HandleWeatherChange(type, count, temperature);
}

void PacketManager::HandlePacket(PDSTRUCT_LIGHTCHANGE* packet)
{
    int offset = 0;
    std::uint32_t serial = 0;
    std::int8_t level = 0;
    GetFromPacket(packet, &offset, &serial);
    GetFromPacket(packet, &offset, &level);
    if (CDynamicObj* const object = CObjectManager::GetDynamicObjById(serial))
        object->LightChange(std::clamp<int>(level, -LAST_LIGHT_LEVEL, LAST_LIGHT_LEVEL));
}

void PacketManager::HandlePacket(PDSTRUCT_SUNLIGHT* packet)
{
    int offset = 0;
    std::uint8_t value = 0;
    GetFromPacket(packet, &offset, &value);
    const int level = std::min<int>(value, LAST_LIGHT_LEVEL);
    if (level == darkness)
        return;
    darkness = level;
    ObjectWindows::RedrawRadar();
    WorldView::InvalidateScreen();
}

void PacketManager::HandlePacket(PDSTRUCT_GAMETIME* packet)
{
    int offset = 0;
    for (std::int32_t& field : CApp::gameTime) {
        std::uint8_t value = 0;
        GetFromPacket(packet, &offset, &value);
        field = value;
    }
}
