/*
 * Runs the sound manager against a recording device that logs each call as text, so tests can
 * compare both the order of device calls and the channel state. The fixture fills an in-memory
 * sound index, hands the manager three world functions (index lookup, player position, distance)
 * and starts it, so settings and world must be in place before startup. Tests then play sounds and
 * read the manager's static state directly. That state outlives a test, which is why the fixture
 * puts the device, the world and the settings back afterwards.
 */
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "platform/soundmanager.h"
#include "recordingsounddevice.h"
#include "support/testsupport.h"

namespace {

using Calls = std::vector<std::string>;

// The sound index the tests play from: 12-byte little-endian entries of offset, length, extra.
std::map<int, std::array<std::uint8_t, 12>> soundIndex;

// Writes both numbers lowest byte first and leaves the last four bytes zero. The cast to unsigned
// comes before the shift, so a negative offset such as -1 is stored as four 0xFF bytes.
void putEntry(int id, std::int32_t offset, std::int32_t length)
{
    std::array<std::uint8_t, 12> entry{};
    for (int i = 0; i < 4; ++i) {
        entry[i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(offset) >> (8 * i));
        entry[4 + i] = static_cast<std::uint8_t>(static_cast<std::uint32_t>(length) >> (8 * i));
    }
    soundIndex[id] = entry;
}

// An id without an entry yields null, which is how a test makes a sound missing: it erases the id.
// The pointer stays good while the entry exists, because map nodes don't move.
const std::uint8_t* indexEntry(int id)
{
    const auto found = soundIndex.find(id);
    return found != soundIndex.end() ? found->second.data() : nullptr;
}

int playerX = 100;
int playerY = 100;

bool playerPosition(int* x, int* y)
{
    *x = playerX;
    *y = playerY;
    return true;
}

// Distance on a grid where a diagonal step counts as one: (100, 100) to (109, 103) is 9, not 12.
int chebyshev(int x1, int y1, int x2, int y2)
{
    return std::max(std::abs(x1 - x2), std::abs(y1 - y2));
}

class SoundManagerTest : public ::testing::Test {
protected:
    // The old settings are saved before they are overwritten. The manager reads the settings at
    // startup, so a test that changes them must call startup again.
    void SetUp() override
    {
        saved = {hackSoundOn, hackSoundVol, hackSound8Bit, reverseSpeakers};
        hackSoundOn = true;
        hackSoundVol = 255;
        hackSound8Bit = false;
        reverseSpeakers = false;
        soundIndex.clear();
        // Each id gets an offset and a length of its own, and all lengths are well above the 40
        // bytes a playable sound must exceed.
        for (int id = 0; id <= SoundManager::MAX_SOUND_ID; id += 1)
            putEntry(id, 0x1000 + id * 0x100, 1000 + id);
        SoundManager::UseDevice(&device);
        SoundManager::world = {indexEntry, playerPosition, chebyshev};
        SoundManager::startup();
    }
    void TearDown() override
    {
        // Disabled while the recording device is still installed. The device is a member of this
        // fixture, so the manager must let go of it before the fixture is destroyed.
        SoundManager::Disable();
        SoundManager::UseDevice(nullptr);
        SoundManager::world = {nullptr, nullptr, nullptr};
        hackSoundOn = saved.soundOn;
        hackSoundVol = saved.volume;
        hackSound8Bit = saved.eightBit;
        reverseSpeakers = saved.reverse;
    }

    // Works only on a manager whose channels are all free, since it expects channel i for the i-th
    // sound. A failed assertion here leaves this helper but not the test that called it.
    void fillEveryChannel(const std::array<int, 8>& volumes)
    {
        for (int i = 0; i < 8; ++i)
            ASSERT_EQ(SoundManager::PlaySound(100 + i, 0, volumes[i], 0, 0, 0), i);
    }

    struct Saved {
        bool soundOn;
        std::int32_t volume;
        bool eightBit;
        bool reverse;
    } saved{};
    RecordingSoundDevice device;
};

// 0x1C0 is more than a byte holds; its low byte 0xC0, or 192, is what both volumes keep. Starting
// does not touch the device, so the descriptor stays -1.
TEST_F(SoundManagerTest, StartupTakesTheSettingsWithTheLowByteOfTheVolume)
{
    hackSoundVol = 0x1C0;
    hackSound8Bit = true;
    const ektest::LogWatch log;
    SoundManager::startup();
    EXPECT_EQ(SoundManager::soundVol, 0xC0);
    EXPECT_EQ(SoundManager::masterVol, 0xC0);
    EXPECT_EQ(SoundManager::sound8Bit, 1);
    EXPECT_EQ(SoundManager::dspFd, -1);
    EXPECT_EQ(SoundManager::streamCurAmbient, -1);
    std::string text = log.text();
    int channels = 0;
    // The step past each match is needed because find would otherwise return the same position for
    // ever.
    for (std::size_t at = 0; (at = text.find("StreamBuf::StreamBuf(): begin.\n", at)) != std::string::npos; ++at)
        ++channels;
    EXPECT_EQ(channels, 8);
    for (const StreamBuf& stream : SoundManager::streams)
        EXPECT_EQ(stream.soundId, StreamBuf::FREE);
}

TEST_F(SoundManagerTest, EnablingConfiguresTheDeviceInOrderAndMeasuresItsFragments)
{
    device.space = {64, 64, 1024, 65536};
    SoundManager::Init();
    EXPECT_EQ(device.calls, (Calls{"Open /dev/dsp", "Fragment 0x7FFF0008", "Stereo 1", "Format 0x10", "Speed 22048",
                                   "Space"}));
    EXPECT_EQ(SoundManager::dspFd, 5);
    EXPECT_EQ(SoundManager::fragSize, 256);  // 1024 bytes of 16-bit stereo frames
    // 22048 x 20 / (256 x 100) = 17 fragments hold a fifth of a second.
    EXPECT_EQ(SoundManager::numSlushFrags, 64 - 17);
    EXPECT_NE(SoundManager::fragBuf, nullptr);
    EXPECT_EQ(SoundManager::isFirstPoll, 1);
}

// With 256-frame fragments 17 are wanted but only 16 exist, so all are kept and none are spare.
// With 65536-byte fragments of 16384 frames the division gives 0, which is raised to 2, leaving 64
// - 2 = 62 spare.
TEST_F(SoundManagerTest, TheFragmentsKeptLieBetweenTwoAndAllOfThem)
{
    device.space = {16, 16, 1024, 16384};
    SoundManager::Enable();
    EXPECT_EQ(SoundManager::numSlushFrags, 0);
    device.space = {64, 64, 65536, 65536};
    SoundManager::Enable();
    EXPECT_EQ(SoundManager::numSlushFrags, 62);
}

// The device answers the 16-bit request with the 8-bit format, so the format is asked for a second
// time without reopening. A stereo frame is then 2 bytes, and 1024 bytes make 512 frames instead
// of 256.
TEST_F(SoundManagerTest, ADeviceRefusing16BitsIsSetFor8WithAWarning)
{
    device.formatFor16Bit = SOUND_FORMAT_U8;
    ::testing::internal::CaptureStdout();
    SoundManager::Enable();
    EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Warning: translating to 8 bit audio.\n");
    EXPECT_EQ(device.calls, (Calls{"Open /dev/dsp", "Fragment 0x7FFF0008", "Stereo 1", "Format 0x10", "Format 0x8",
                                   "Speed 22048", "Space"}));
    EXPECT_EQ(SoundManager::sound8Bit, 1);
    EXPECT_EQ(SoundManager::fragSize, 512);
    EXPECT_EQ(SoundManager::dspFd, 5);
}

// One way to make a step of the device setup fail, with the exact text expected on stderr.
struct DeviceFailure {
    const char* name;
    void (*breakDevice)(RecordingSoundDevice&);
    const char* report;
};

const DeviceFailure FAILURES[] = {
    {"open", [](RecordingSoundDevice& d) { d.opens = false; }, "/dev/dsp open: No such file or directory\n"},
    {"fragment", [](RecordingSoundDevice& d) { d.refuseFragment = true; }, "dsp_setfragment ioctl: Invalid argument\n"},
    {"stereo", [](RecordingSoundDevice& d) { d.refuseStereo = true; }, "dsp_stereo ioctl: Invalid argument\n"},
    {"format", [](RecordingSoundDevice& d) { d.formatFor16Bit = -1; }, "dsp_setfmt ioctl: Invalid argument\n"},
    {"no8Bit",
     [](RecordingSoundDevice& d) {
         d.formatFor16Bit = SOUND_FORMAT_U8;
         d.formatFor8Bit = -1;
     },
     "dsp_setfmt ioctl: Invalid argument\n"},
    {"other8Bit",
     [](RecordingSoundDevice& d) {
         d.formatFor16Bit = SOUND_FORMAT_U8;
         // An answer that is neither an error nor the 8-bit format asked for must count as a
         // failure too.
         d.formatFor8Bit = 0x40;
     },
     "dsp_setfmt ioctl: Invalid argument\n"},
    {"speed", [](RecordingSoundDevice& d) { d.refuseSpeed = true; }, "dsp_speed ioctl: Invalid argument\n"},
    {"space", [](RecordingSoundDevice& d) { d.refuseSpace = true; }, "dsp_getospace ioctl: Invalid argument\n"},
    {"zeroFragment", [](RecordingSoundDevice& d) { d.space.fragmentSize = 0; },
     "dsp_getospace ioctl: Invalid argument\n"},
    {"noFragments", [](RecordingSoundDevice& d) { d.space.fragmentsTotal = 0; },
     "dsp_getospace ioctl: Invalid argument\n"},
};

// GoogleTest finds this by argument lookup and prints the name instead of the raw bytes of the
// struct.
void PrintTo(const DeviceFailure& failure, std::ostream* out)
{
    *out << failure.name;
}

class SoundDeviceFailure : public SoundManagerTest, public ::testing::WithParamInterface<DeviceFailure> {};

TEST_P(SoundDeviceFailure, IsReportedAndLeavesTheDeviceClosedWithSoundStillAssigningChannels)
{
    GetParam().breakDevice(device);
    ::testing::internal::CaptureStdout();
    ::testing::internal::CaptureStderr();
    // Standard output is captured only to be dropped: the cases that fall back to 8 bits may print
    // their warning there, while the failure report goes to stderr.
    SoundManager::Enable();
    ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), GetParam().report);
    EXPECT_EQ(SoundManager::dspFd, -1);
    EXPECT_EQ(SoundManager::fragBuf, nullptr);
    // When opening itself failed there is nothing to close, so the last call is checked only for
    // the later steps.
    if (device.opens) {
        EXPECT_EQ(device.calls.back(), "Close");
    }
    EXPECT_TRUE(SoundManager::isSoundOn);
    // Channels are handed out without an open device, so game code gets the same answers whether
    // or not the hardware works.
    EXPECT_EQ(SoundManager::PlaySound(3, 0, 0, 0, 0, 0), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, SoundDeviceFailure, ::testing::ValuesIn(FAILURES),
                         [](const auto& info) { return std::string(info.param.name); });

// Playback starts 40 bytes into the data, so 5000 bytes leave 4960, and the loop runs over that
// same part. At full effect volume the requested -300 is stored unchanged.
TEST_F(SoundManagerTest, AStartedChannelRecordsWhereTheSamplesLieAndHowToPlayThem)
{
    putEntry(42, 0x123456, 5000);
    ASSERT_EQ(SoundManager::PlaySound(42, -700, -300, 1, 0, 0), 0);
    const StreamBuf& stream = SoundManager::streams[0];
    EXPECT_EQ(stream.soundId, 42);
    EXPECT_EQ(stream.dataOffset, 0x123456);
    EXPECT_EQ(stream.dataLength, 5000);
    EXPECT_EQ(stream.position, 40);
    EXPECT_EQ(stream.remaining, 4960);
    EXPECT_EQ(stream.loopStart, 40);
    EXPECT_EQ(stream.loopEnd, 5000);
    EXPECT_EQ(stream.loop, 1);
    EXPECT_EQ(stream.pan, -700);
    EXPECT_EQ(stream.volume, -300);
    EXPECT_EQ(stream.frequency, 0);
    EXPECT_EQ(SoundManager::PlaySound(43, 0, 0, 0, 0, 0), 1);
}

TEST_F(SoundManagerTest, ASoundAlreadyPlayingKeepsItsChannelUnlessForced)
{
    ASSERT_EQ(SoundManager::PlaySound(7, 0, 0, 0, 0, 0), 0);
    ASSERT_EQ(SoundManager::PlaySound(8, 0, 0, 0, 0, 0), 1);
    // A mark that a restart would overwrite. The repeated request returns the old channel and
    // ignores the new pan and volume; only the last argument, the force flag, gives the sound a
    // second channel.
    SoundManager::streams[1].position = 999;
    EXPECT_EQ(SoundManager::PlaySound(8, 500, -100, 0, 0, 0), 1);
    EXPECT_EQ(SoundManager::streams[1].position, 999);
    EXPECT_EQ(SoundManager::streams[1].pan, 0);
    EXPECT_EQ(SoundManager::PlaySound(8, 0, 0, 0, 0, 1), 2);
}

// Channels 1, 3 and 6 tie at -900. Sound 300 takes 6 and is itself at volume 0, so the next
// request finds 1 and 3 tied and takes 3.
TEST_F(SoundManagerTest, WithEveryChannelBusyTheQuietestIsTakenOverTheHighestOnATie)
{
    fillEveryChannel({-100, -900, -50, -900, 0, -10, -900, -20});
    EXPECT_EQ(SoundManager::PlaySound(300, 0, 0, 0, 0, 0), 6);
    EXPECT_EQ(SoundManager::streams[6].soundId, 300);
    EXPECT_EQ(SoundManager::PlaySound(301, 0, 0, 0, 0, 0), 3);
}

// A length of 40 leaves nothing after the skipped 40 bytes, while 41 leaves one byte and is
// enough. Id 653 is the last one accepted, and a negative offset or a missing entry means no
// samples.
TEST_F(SoundManagerTest, SoundsWithoutSamplesOrOutsideTheRangeGetNoChannel)
{
    putEntry(5, -1, 1000);
    putEntry(6, 0, 40);
    putEntry(7, 0, 41);
    soundIndex.erase(9);
    EXPECT_EQ(SoundManager::PlaySound(5, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(6, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(9, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(-1, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(654, 0, 0, 0, 0, 0), -1);
    EXPECT_EQ(SoundManager::PlaySound(653, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(SoundManager::PlaySound(7, 0, 0, 0, 0, 0), 1);
    EXPECT_EQ(SoundManager::streams[1].remaining, 1);
}

TEST_F(SoundManagerTest, WithSoundOffNothingPlaysAndTheChannelsStayAsTheyWere)
{
    ASSERT_EQ(SoundManager::PlaySound(10, 0, 0, 0, 0, 0), 0);
    // The flag is set directly rather than through SetSoundOn, which would free the channels. Even
    // a forced request is then refused.
    SoundManager::isSoundOn = false;
    EXPECT_EQ(SoundManager::PlaySound(11, 0, 0, 0, 0, 1), -1);
    DoPlaySound(12, 0, 0);
    EXPECT_EQ(SoundManager::streams[0].soundId, 10);
    EXPECT_EQ(SoundManager::streams[1].soundId, StreamBuf::FREE);
}

// 2500 x 128 / 255 is 1254.9, so the sum is -1245.1 and is cut to -1245. Dividing in whole numbers
// would give -1246. At -2500 there is no distance left to scale.
TEST_F(SoundManagerTest, TheEffectVolumeScalesTheDistanceAboveMinus2500)
{
    SoundManager::SetSoundVol(128);
    ASSERT_EQ(SoundManager::PlaySound(20, 0, 0, 0, 0, 0), 0);
    EXPECT_EQ(SoundManager::streams[0].volume, -1245);  // -2500 + 2500 x 128 / 255
    ASSERT_EQ(SoundManager::PlaySound(21, 0, -2500, 0, 0, 0), 1);
    EXPECT_EQ(SoundManager::streams[1].volume, -2500);
    // A later change of the effect volume does not rewrite the volume a channel was started with;
    // the change shows in the channel's attenuation, which is 1 at 255.
    SoundManager::SetSoundVol(255);
    EXPECT_EQ(SoundManager::streams[0].volume, -1245);
    EXPECT_FLOAT_EQ(SoundManager::streams[0].attenuation, 1.0f);
}

// A sound's place in the world and its fade factor, with the volume and pan expected for the
// fixture's player.
struct Place {
    int x;
    int y;
    float factor;
    int volume;
    int pan;
};

// The player stands at (100, 100); the distance is the larger of the two differences.
constexpr Place PLACES[] = {
    {100, 100, 1.0f, 0, 0},       {109, 100, 1.0f, -1250, 555},  {100, 109, 1.0f, -1250, -555},
    {109, 100, 0.5f, -625, 555},  {172, 100, 1.0f, -2500, 2500}, {300, 100, 2.0f, -5000, 2500},
    {100, 172, 1.0f, -2500, -2500},
};

// The factor multiplies the fade but not the pan: nine steps give -1250, or -625 with factor 0.5.
// The fade stops growing with distance before 72 steps, so 200 steps with factor 2 give -2500 x 2
// = -5000. East pans right and south pans left by the same amount.
TEST_F(SoundManagerTest, ALocalizedSoundFadesWithDistanceAndPansByItsScreenOffset)
{
    for (const Place& place : PLACES) {
        // Without this, sound 50 would count as already playing and keep the volume and pan of the
        // previous place.
        SoundManager::Enable();  // frees the channels
        ASSERT_EQ(SoundManager::PlayLocalizedSound(50, place.x, place.y, place.factor, 0, 0, 0), 0);
        EXPECT_EQ(SoundManager::streams[0].volume, place.volume) << place.x << "," << place.y;
        EXPECT_EQ(SoundManager::streams[0].pan, place.pan) << place.x << "," << place.y;
    }
}

TEST_F(SoundManagerTest, ReversedSpeakersSwapThePan)
{
    reverseSpeakers = true;
    ASSERT_EQ(SoundManager::PlayLocalizedSound(50, 172, 100, 1.0f, 0, 0, 0), 0);
    EXPECT_EQ(SoundManager::streams[0].pan, -2500);
}

TEST_F(SoundManagerTest, SwitchingSoundOffFreesTheChannelsAndClosesTheDeviceAndOnOpensItAgain)
{
    SoundManager::Enable();
    ASSERT_EQ(SoundManager::PlaySound(30, 0, 0, 0, 0, 0), 0);
    // Drops the calls made while enabling, so that the comparison below sees only what switching
    // off does.
    device.calls.clear();
    SoundManager::SetSoundOn(false);
    EXPECT_EQ(device.calls, (Calls{"Close"}));
    EXPECT_EQ(SoundManager::dspFd, -1);
    EXPECT_EQ(SoundManager::fragBuf, nullptr);
    EXPECT_EQ(SoundManager::streams[0].soundId, StreamBuf::FREE);
    EXPECT_EQ(SoundManager::PlaySound(30, 0, 0, 0, 0, 0), -1);
    SoundManager::SetSoundOn(true);
    EXPECT_EQ(SoundManager::dspFd, 5);
    EXPECT_EQ(SoundManager::PlaySound(30, 0, 0, 0, 0, 0), 0);
}

TEST_F(SoundManagerTest, EnablingAnOpenDeviceClosesItFirstAndFreesEveryChannel)
{
    SoundManager::Enable();
    ASSERT_EQ(SoundManager::PlaySound(30, 0, 0, 0, 0, 0), 0);
    device.calls.clear();
    SoundManager::Enable();
    // Fatal on purpose: the two lines below index into the calls.
    ASSERT_GE(device.calls.size(), 2u);
    EXPECT_EQ(device.calls[0], "Close");
    EXPECT_EQ(device.calls[1], "Open /dev/dsp");
    EXPECT_EQ(SoundManager::streams[0].soundId, StreamBuf::FREE);
}

TEST_F(SoundManagerTest, WithoutTheSoundIndexNoSoundPlays)
{
    SoundManager::world.soundIndexEntry = nullptr;
    EXPECT_EQ(SoundManager::PlaySound(1, 0, 0, 0, 0, 0), -1);
}

}  // namespace
