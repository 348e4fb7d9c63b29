// The effect and environment packets through the real dispatch over the sample world: each
// handler drives what it names, hostile values are held to the tables and services, and the
// packets read without effect leave their bytes as they came.

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "app/app.h"
#include "datagen/sampleworld.h"
#include "gui/gumpmanager.h"
#include "gui/missilegump.h"
#include "gui/missileitem.h"
#include "gui/sequence.h"
#include "gui/waitinggump.h"
#include "gui/weathermanager.h"
#include "net/packetmanager.h"
#include "platform/soundmanager.h"
#include "render/dirtyrects.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "world/mobile.h"
#include "world/obj.h"
#include "world/player.h"
#include "world/worldview.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace sample = datagen::world;

// The two serials stand for different kinds of object. The fixture makes a CMobile under the first
// and places an item under the second, so a test can also hand a handler a serial of the wrong
// kind.
constexpr std::uint32_t MOBILE_SERIAL = 0x200;
constexpr std::uint32_t ITEM_SERIAL = 0x40000300;

// Writes the value with its high byte first by filling the field from its last byte backwards:
// Put(b, 10, 0x1234, 2) gives b[10] = 0x12 and b[11] = 0x34. Bits above the width are dropped.
// Nothing checks the range, so at + width must not pass the end of the vector.
void Put(Bytes& bytes, std::size_t at, std::uint32_t value, int width)
{
    for (int i = width - 1; i >= 0; --i, value >>= 8)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(value);
}

// Taking the bytes by value lets a caller change one field and send the same buffer again,
// whatever the handler did to its copy. The packet refers to this local vector, which is gone once
// the call returns.
void Handle(Bytes bytes)
{
    PDSTRUCT packet(bytes.data(), static_cast<int>(bytes.size()));
    PacketManager::Dispatch(&packet);
}

// Builds the 28-byte effect packet. The kind-dependent settings fill bytes 22 to 27 from six, and
// those not given stay 0.
Bytes Effect(std::uint8_t kind, std::uint32_t source, std::uint32_t target, std::uint16_t graphic, Coords from,
             Coords to, std::vector<std::uint8_t> six)
{
    Bytes b(28, 0);
    b[0] = 0x70;
    b[1] = kind;
    Put(b, 2, source, 4);
    Put(b, 6, target, 4);
    Put(b, 10, graphic, 2);
    Put(b, 12, static_cast<std::uint16_t>(from.x), 2);
    Put(b, 14, static_cast<std::uint16_t>(from.y), 2);
    // Heights travel as one byte, so -1 is sent as 0xFF and 10 as 0x0A; the handler has to read
    // the byte as signed to get -1 back rather than 255.
    b[16] = static_cast<std::uint8_t>(from.z);
    Put(b, 17, static_cast<std::uint16_t>(to.x), 2);
    Put(b, 19, static_cast<std::uint16_t>(to.y), 2);
    b[21] = static_cast<std::uint8_t>(to.z);
    // Six values at most: a seventh would be written past byte 27, the last of the packet.
    for (std::size_t i = 0; i < six.size(); ++i)
        b[22 + i] = six[i];
    return b;
}

// Builds a zeroed packet with the given fields set. The one width holds for all fields of a call,
// so a packet of mixed widths starts here and gets its wider fields from Put afterwards.
Bytes Fixed(std::uint8_t type, std::size_t length, std::vector<std::pair<std::size_t, std::uint32_t>> fields = {},
            int width = 1)
{
    Bytes b(length, 0);
    b[0] = type;
    for (const auto& [at, value] : fields)
        Put(b, at, value, width);
    return b;
}

class EffectPackets : public datatest::SampleWorldTest {
protected:
    // Read before the body switches the sound off, because the destructor puts this process-wide
    // flag back for the tests that follow.
    EffectPackets() : savedSound(SoundManager::isSoundOn)
    {
        // A constant seed makes whatever draws random numbers behave alike on each run.
        SeedRandom(21);
        CGumpManager::startup();
        WeatherManager::startup();
        SoundManager::isSoundOn = false;
        mobile = EK_NEW CMobile(MOBILE_SERIAL, sample::body::HUMAN, 0);
        mobile->ToWorld(Here(2));
        CObjectManager::HandleMove(ITEM_SERIAL, sample::item::ORB, 0, 1, Here(-2).x, Here(-2).y, 0, 0, 0, 0);
        // Cleared as the last part of the setup, so that a value found later comes from the test's
        // own packets and not from placing the objects.
        fScreenInvalid = 0;
        darkness = 0;
    }
    ~EffectPackets() override
    {
        ResetSequenceRecorder();
        WeatherManager::shutdown();
        CGumpManager::shutdown();
        // The mobile goes after the gump manager has shut down, because an effect still open can
        // point at it through pTarget.
        delete mobile;
        SoundManager::isSoundOn = savedSound;
        SoundManager::idCurAmbient = 0;
        darkness = 0;
        fScreenInvalid = 0;
    }

    // Gives a place relative to the sample start. Only x and the height vary; y stays at START_Y,
    // so effects fly along one row.
    static Coords Here(int dx = 0, int dz = 0)
    {
        return Coords(sample::START_X + dx, sample::START_Y, dz);
    }
    static int CountEffects()
    {
        int n = 0;
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            n += g->IsMissileGump() ? 1 : 0;
        return n;
    }
    // Returns the first effect in the gump chain. The tests read it as the newest one, which holds
    // only while new effects are put at the front. It is null without an effect, so the callers
    // check the count first.
    static CMissileGump* TopEffect()
    {
        for (CGump* g = CGumpManager::contains; g != nullptr; g = g->pNext)
            if (g->IsMissileGump())
                return static_cast<CMissileGump*>(g);
        return nullptr;
    }

    CMobile* mobile = nullptr;
    bool savedSound;
};

TEST_F(EffectPackets, AnEffectStartsItsKindWithSignedHeights)
{
    Handle(Effect(0, 0, 0, sample::effect::FIREBALL, Here(0, -1), Here(4, 10), {3, 0, 0, 0, 1, 1}));
    ASSERT_EQ(CountEffects(), 1);
    CMissileGump* flight = TopEffect();
    EXPECT_EQ(flight->targetPos.z, 10);
    EXPECT_EQ(flight->pItem->locZ, -1);
    // The first of the six values is 3, which gives a step of 2 * 3 + 6 = 12.
    EXPECT_EQ(flight->step, 2 * 3 + 6);
    EXPECT_EQ(flight->explode, 1);
    // This kind stays with its source, so the new effect must also be reachable from the mobile
    // through pEffects.
    Handle(Effect(3, MOBILE_SERIAL, 0, sample::effect::FIREBALL, Here(), Here(), {5, 20, 0, 0, 0, 0}));
    EXPECT_EQ(CountEffects(), 2);
    EXPECT_EQ(mobile->pEffects, TopEffect());
    // An item's serial names no mobile: lightning needs one, so nothing starts.
    Handle(Effect(1, ITEM_SERIAL, 0, 0, Here(), Here(), {}));
    EXPECT_EQ(CountEffects(), 2);
    Handle(Effect(1, MOBILE_SERIAL, 0, 0, Here(), Here(), {}));
    EXPECT_EQ(CountEffects(), 3);
    EXPECT_NE(TopEffect()->lightning, 0);
}

TEST_F(EffectPackets, AMovingObjectFromAnItemStartsAtTheSourcePlace)
{
    Bytes b = Fixed(0x23, 26);
    Put(b, 1, sample::effect::FIREBALL, 2);
    // This byte is added to the art number, hence firstArt is FIREBALL + 2 below.
    b[3] = 2;
    Put(b, 8, ITEM_SERIAL, 4);
    Put(b, 12, static_cast<std::uint16_t>(Here(-2).x), 2);
    Put(b, 14, static_cast<std::uint16_t>(Here().y), 2);
    // Read as a signed height this is -1, as locZ shows below.
    b[16] = 0xFF;
    // The bytes after the target's serial stay 0; the target is found through the serial and not
    // through a place.
    Put(b, 17, MOBILE_SERIAL, 4);
    Handle(b);
    ASSERT_EQ(CountEffects(), 1);
    CMissileGump* flight = TopEffect();
    EXPECT_EQ(flight->pTarget, mobile);
    EXPECT_EQ(flight->firstArt, sample::effect::FIREBALL + 2);
    EXPECT_EQ(flight->turns, 0);
    EXPECT_EQ(flight->explode, 0);
    // The packet brings no speed of its own in this test, and the flight gets a step of 16.
    EXPECT_EQ(flight->step, 16);
    EXPECT_EQ(flight->pItem->locX, Here(-2).x);
    EXPECT_EQ(flight->pItem->locZ, -1);
}

TEST_F(EffectPackets, AnActionAnimatesItsMobileWithAtLeastOneFrame)
{
    Bytes b = Fixed(0x6E, 14);
    Put(b, 1, MOBILE_SERIAL, 4);
    Put(b, 5, 12, 2);
    Put(b, 7, 0, 2);
    // Both counts are sent as 0. Taken as 1, the last frame is 1 - 1 = 0; taken as they came, a
    // backwards start would be at -1.
    Put(b, 9, 0, 2);
    b[11] = 1;
    b[13] = 4;
    Handle(b);
    EXPECT_EQ(mobile->animating, 1);
    EXPECT_EQ(mobile->action, 12);
    // Played backwards from the last of one frame, once: no count below zero.
    EXPECT_EQ(mobile->curFrame, 0);
    EXPECT_EQ(mobile->curRepetition, 0);
    EXPECT_EQ(mobile->repetitions, 1);
    EXPECT_EQ(mobile->backwards, 1);
    EXPECT_EQ(mobile->delay, 4);
}

// The text of the message box on top, which is then closed; empty without one.
std::string TakeMessageBox()
{
    CGump* const top = CGumpManager::modalGump;
    if (top == nullptr || !top->IsWaitingGump())
        return "";
    const std::string text = static_cast<CWaitingGump*>(top)->text;
    // The text is copied out before this because it lies in the box being deleted. Closing the box
    // lets the next call see only what the next packet opened.
    delete top;
    return text;
}

TEST_F(EffectPackets, TheSequenceRecorderRecordsAndPlaysWhatComesBetween)
{
    // A command of 2 with no recording open is answered with a message and leaves the state alone.
    Handle(Fixed(0x7B, 2, {{1, 2}}));
    EXPECT_EQ(TakeMessageBox(), "not sequencing!");
    EXPECT_EQ(fSequencing, 0);
    Handle(Fixed(0x7B, 2, {{1, 0}}));
    ASSERT_EQ(fSequencing, 1);
    ASSERT_NE(curSeq, nullptr);
    EXPECT_EQ(TakeMessageBox(), "");
    // Kept for comparison: a second start must be refused without replacing the recording already
    // open.
    CSequence* const recording = curSeq;
    Handle(Fixed(0x7B, 2, {{1, 0}}));
    EXPECT_EQ(TakeMessageBox(), "already sequencing!");
    EXPECT_EQ(curSeq, recording);
    Handle(Effect(2, 0, 0, sample::effect::FIREBALL, Here(1), Here(), {10, 2, 0, 0, 0, 0}));
    Bytes sound = Fixed(0x54, 12, {{1, 1}});
    Put(sound, 2, 654, 2);
    Handle(sound);
    Put(sound, 2, 655, 2);
    Handle(sound);
    Put(sound, 2, 5000, 2);
    Handle(sound);
    Bytes action = Fixed(0x6E, 14);
    Put(action, 1, MOBILE_SERIAL, 4);
    Handle(action);
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_EQ(mobile->animating, 0);
    // Five packets came since the start, and three were kept. None took effect on arrival, as the
    // two checks above show.
    EXPECT_EQ(curSeq->NumRecords(), 3u);
    Handle(Fixed(0x7B, 2, {{1, 1}}));
    EXPECT_EQ(fSequencing, 0);
    EXPECT_EQ(curSeq, nullptr);
    // The end command plays the recording through a single effect gump that carries the sequence.
    ASSERT_EQ(CountEffects(), 1);
    EXPECT_NE(TopEffect()->pSequence, nullptr);
}

TEST_F(EffectPackets, AnEmptySequenceIsFreedAndPlaysNothing)
{
    Handle(Fixed(0x7B, 2, {{1, 0}}));
    // Command 3 also ends a recording. With no records there is nothing to play, so no gump is
    // made.
    Handle(Fixed(0x7B, 2, {{1, 3}}));
    EXPECT_EQ(fSequencing, 0);
    EXPECT_EQ(curSeq, nullptr);
    EXPECT_EQ(CountEffects(), 0);
}

TEST_F(EffectPackets, TheAmbientSoundIgnoresTheLimitOfEffectSoundsButNotTheTable)
{
    // Byte 1 stays 0, which makes this the ambient sound; the recorder test sends 1 there for
    // effect sounds.
    Bytes ambient = Fixed(0x54, 12);
    Put(ambient, 2, 5000, 2);
    Handle(ambient);
    // A number outside the table leaves the current ambient sound as it was, here the 0 that the
    // destructor restores after each test.
    EXPECT_EQ(SoundManager::idCurAmbient, 0);
    Put(ambient, 2, 653, 2);
    Handle(ambient);
    EXPECT_EQ(SoundManager::idCurAmbient, 653);
}

TEST_F(EffectPackets, WeatherCountsAreHeldToTheParticles)
{
    // The third value, 0xF6, is a signed temperature: 246 - 256 = -10. The count of 255 is cut to
    // MAX_PARTICLES.
    Handle(Fixed(0x65, 4, {{1, 1}, {2, 255}, {3, 0xF6}}));
    EXPECT_EQ(WeatherManager::currentWeather, WeatherManager::RAIN);
    EXPECT_EQ(WeatherManager::NumParticles(), WeatherManager::MAX_PARTICLES);
    // With 254 in the first byte the second byte is a season instead of a particle count.
    Handle(Fixed(0x65, 4, {{1, 254}, {2, 3}, {3, 0xF6}}));
    EXPECT_EQ(WeatherManager::currentSeason, 3);
    EXPECT_EQ(WeatherManager::currentTemperature, -10);
    Handle(Fixed(0x65, 4, {{1, 0}, {2, 0}}));
    EXPECT_EQ(WeatherManager::NumParticles(), 0);
}

TEST_F(EffectPackets, LightLevelsAreHeldToTheirTablesAndAnUnchangedLevelRepaintsNothing)
{
    Handle(Fixed(0x4F, 2, {{1, 200}}));
    EXPECT_EQ(darkness, 31);
    EXPECT_NE(fScreenInvalid, 0);
    fScreenInvalid = 0;
    // The level in force is 31, cut down from 200, so sending 31 is no change. The flag was
    // cleared just before, to show that no repaint is asked for.
    Handle(Fixed(0x4F, 2, {{1, 31}}));
    EXPECT_EQ(fScreenInvalid, 0);
    Handle(Fixed(0x4F, 2, {{1, 12}}));
    EXPECT_EQ(darkness, 12);
}

TEST_F(EffectPackets, APersonalLightChangeIsHeldToTheTable)
{
    pPlayerObject = EK_NEW CPlayer(0x100, sample::body::HUMAN, 0);
    pPlayerObject->ToWorld(Here());
    // The handler finds its object by serial, so the player has to be registered under 0x100,
    // which the packets below spell as the bytes 0, 0, 1, 0.
    ASSERT_EQ(CObjectManager::GetDynamicObjById(0x100), pPlayerObject);
    Handle(Fixed(0x4E, 6, {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 200}}));
    // The level is a signed byte: 200 reads as 200 - 256 = -56 and is then held to -31.
    EXPECT_EQ(pPlayerObject->personalLightLevel, -31);
    Handle(Fixed(0x4E, 6, {{1, 0}, {2, 0}, {3, 1}, {4, 0}, {5, 7}}));
    EXPECT_EQ(pPlayerObject->personalLightLevel, 7);
    delete pPlayerObject;
    pPlayerObject = nullptr;
    // The fixture does not reset this global, so the test does it before the next one runs.
    ambientLightLevel = 0;
}

TEST_F(EffectPackets, TheGameClockTakesItsThreeBytes)
{
    Handle(Fixed(0x5B, 4, {{1, 13}, {2, 45}, {3, 7}}));
    EXPECT_EQ(CApp::gameTime[0], 13);
    EXPECT_EQ(CApp::gameTime[1], 45);
    EXPECT_EQ(CApp::gameTime[2], 7);
}

// Data updates, friends, music and the ping: dropped as they came, the bytes untouched.
TEST_F(EffectPackets, PacketsReadWithoutEffectLeaveTheirBytes)
{
    struct Ignored {
        std::uint8_t type;
        std::size_t length;
        bool variable;
    };
    const Ignored ignored[] = {{0x3E, 37, false},  {0x3F, 40, true},  {0x40, 201, false}, {0x41, 50, true},
                               {0x42, 30, true},   {0x43, 553, false}, {0x44, 713, false}, {0x57, 110, false},
                               {0x92, 20, true},   {0x94, 20, true},  {0x69, 4, true},    {0x6A, 3, false},
                               {0x6D, 3, false},   {0x73, 2, false}};
    for (const Ignored& p : ignored) {
        Bytes b(p.length);
        // The pattern changes from byte to byte, starting with 48 at index 1, so that a handler
        // writing into the packet would show up in the comparison.
        for (std::size_t i = 1; i < b.size(); ++i)
            b[i] = static_cast<std::uint8_t>(i * 37 + 11);
        b[0] = p.type;
        // Variable-length packets carry their own length in bytes 1 and 2, so the pattern there
        // gives way to the real size.
        if (p.variable)
            Put(b, 1, static_cast<std::uint32_t>(p.length), 2);
        const Bytes before = b;
        // Dispatched here and not through Handle, which passes on a copy: changes made to that
        // copy would never reach b.
        PDSTRUCT packet(b.data(), static_cast<int>(b.size()));
        PacketManager::Dispatch(&packet);
        EXPECT_EQ(b, before) << "packet " << int{p.type};
    }
    EXPECT_EQ(CountEffects(), 0);
    EXPECT_EQ(darkness, 0);
}

}  // namespace
