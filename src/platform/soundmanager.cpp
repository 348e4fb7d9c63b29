/*
 * Manages a fixed table of sound streams and the setup of the output device. startup sets the
 * defaults and must come before Init, which opens the device if sound is on; shutdown releases it.
 * PlaySound looks up a sound's index entry through the world callbacks and points a stream at its
 * samples, and both PlayLocalizedSound and SetAmbient go through it. PlaySound, SetSoundVol and
 * FreeStreams each lock soundMutex, which is not recursive, so code that holds it must not call
 * them.
 */
#include "platform/soundmanager.h"

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"
#include "platform/osssounddevice.h"

bool hackSoundOn = true;
std::int32_t hackSoundVol = 255;
bool hackMusicOn = true;
std::int32_t hackMusicVol = 255;
bool hackSound8Bit = false;
bool reverseSpeakers = false;

bool SoundManager::isSoundOn = false;
std::uint8_t SoundManager::soundVol = 0;
std::uint8_t SoundManager::masterVol = 0;
int SoundManager::sound8Bit = 0;
int SoundManager::dspFd = -1;
int SoundManager::speed = SoundManager::SAMPLE_RATE;
int SoundManager::fragSize = 0;
int SoundManager::numSlushFrags = 0;
std::uint8_t* SoundManager::fragBuf = nullptr;
int SoundManager::isFirstPoll = 1;
StreamBuf SoundManager::streams[SoundManager::NUM_STREAMS];
int SoundManager::idCurAmbient = 0;
int SoundManager::streamCurAmbient = -1;
int SoundManager::volCurAmbient = 0;
int SoundManager::idOldAmbient = 0;
int SoundManager::streamOldAmbient = -1;
int SoundManager::volOldAmbient = 0;
std::mutex SoundManager::soundMutex;
SoundWorld SoundManager::world{nullptr, nullptr, nullptr};

namespace {

constexpr const char* DEVICE_PATH = "/dev/dsp";
// Up to 32767 fragments of 2^8 = 256 bytes.
constexpr int FRAGMENT_REQUEST = 0x7FFF0008;
constexpr int STEREO = 1;
constexpr int MIN_LATENCY_FRAGMENTS = 2;
constexpr float MAX_VOLUME_STEP = 255.0f;
constexpr float VOLUME_RANGE = 2500.0f;  // the volumes an attenuation or a distance scales
constexpr float PAN_RANGE = 2500.0f;
constexpr float HEARING_DISTANCE = 18.0f;
constexpr std::int32_t INDEX_LENGTH_FIELD = 4;

OssSoundDevice systemDevice;
SoundDevice* device = &systemDevice;

// Returns false in every case, so that callers can write `return fail(...)`. perror prints the
// reason from errno, which must therefore still be that of the failed call.
bool fail(const char* what)
{
    std::perror(what);
    return false;
}

std::int32_t readLittleEndian32(const std::uint8_t* bytes)
{
    // The bytes are joined as unsigned values, so the top byte can reach the sign bit without a
    // signed shift. Four bytes of 0xFF give -1, which PlaySound takes as an empty entry when it is
    // the offset.
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
                                     static_cast<std::uint32_t>(bytes[2]) << 16 |
                                     static_cast<std::uint32_t>(bytes[3]) << 24);
}

// The distance of a volume above -2500 scaled by `attenuation`.
std::int32_t attenuate(std::int32_t volume, float attenuation)
{
    // Volumes run from -2500 (silent) to 0 (full). A volume of -500 at attenuation 0.5 lies 2000
    // above the bottom, keeps 1000 of that and becomes -1500. Attenuation 1 changes nothing, and 0
    // gives -2500.
    return static_cast<std::int32_t>(-VOLUME_RANGE * (1.0f - (1.0f + volume / VOLUME_RANGE) * attenuation));
}

}  // namespace

void SoundManager::startup()
{
    EKReport::message("SoundManager::CSoundManager(): begin.\n");
    for (StreamBuf& stream : streams) {
        EKReport::message("StreamBuf::StreamBuf(): begin.\n");
        stream = StreamBuf();
        stream.frequency = SAMPLE_RATE;
    }
    isSoundOn = hackSoundOn;
    // Only the low byte of the setting is kept, so 256 would become 0.
    soundVol = static_cast<std::uint8_t>(hackSoundVol & 0xFF);
    masterVol = soundVol;
    sound8Bit = hackSound8Bit ? 1 : 0;
    idCurAmbient = 0;
    streamCurAmbient = -1;
    volCurAmbient = 0;
    idOldAmbient = 0;
    streamOldAmbient = -1;
    volOldAmbient = 0;
    dspFd = -1;
    fragBuf = nullptr;
    isFirstPoll = 1;
}

void SoundManager::shutdown()
{
    if (isSoundOn)
        Disable();
}

void SoundManager::Init()
{
    if (isSoundOn)
        Enable();
}

// Only the ambient sounds would change here, by fading; nothing mixes their samples.
void SoundManager::Update() {}

void SoundManager::Enable()
{
    // Gives every stream its attenuation before a sound can start, since startup has replaced the
    // streams with fresh ones. It locks soundMutex itself, so Enable must be called without the
    // lock.
    SetSoundVol(soundVol);
    // An open device is closed first; otherwise its handle and the fragment buffer would be lost
    // when both are assigned again below.
    if (dspFd >= 0)
        Disable();
    FreeStreams();
    dspFd = device->Open(DEVICE_PATH);
    if (dspFd < 0) {
        fail("/dev/dsp open");
        return;
    }
    if (!ConfigureDevice()) {
        device->Close();
        // isSoundOn stays set after a failure, so dspFd, not that flag, tells whether a device is
        // open.
        dspFd = -1;
        return;
    }
    // fragSize counts sample frames, so it is multiplied by the bytes per frame. This must follow
    // ConfigureDevice, which sets fragSize and may switch to 8-bit samples, halving FrameBytes.
    // The trailing parentheses zero the buffer.
    fragBuf = EK_NEW std::uint8_t[static_cast<std::size_t>(fragSize * FrameBytes())]();
    isFirstPoll = 1;
}

void SoundManager::Disable()
{
    FreeStreams();
    delete[] fragBuf;
    fragBuf = nullptr;
    device->Close();
    dspFd = -1;
}

void SoundManager::SetSoundOn(bool on)
{
    isSoundOn = on;
    if (on) {
        Enable();
        return;
    }
    idOldAmbient = 0;
    streamOldAmbient = -1;
    volOldAmbient = 0;
    Disable();
}

void SoundManager::SetSoundVol(unsigned char volume)
{
    const std::lock_guard<std::mutex> lock(soundMutex);
    soundVol = volume;
    // Maps 0 to 255 onto 0 to 1, so 51 gives 0.2. Each stream stores the factor, and PlaySound
    // applies it to sounds that start later.
    const float attenuation = volume / MAX_VOLUME_STEP;
    for (StreamBuf& stream : streams) {
        stream.attenuation = attenuation;
        stream.volume = attenuate(stream.volume, attenuation);
    }
}

int SoundManager::PlaySound(int id, int pan, int volume, int loop, int randomize, int force)
{
    if (!isSoundOn || id < 0 || id > MAX_SOUND_ID)
        return -1;
    const std::lock_guard<std::mutex> lock(soundMutex);
    // Without `force`, a sound that already has a stream is left as it is, and the caller gets
    // that stream's index; the new pan, volume and loop are ignored.
    if (force == 0) {
        for (int i = 0; i < NUM_STREAMS; ++i) {
            if (streams[i].soundId == id)
                return i;
        }
    }
    // Choosing a stream changes nothing yet. The fields are written only after the index entry has
    // passed its checks, so a failed call does not cut off the sound in the chosen stream.
    const int channel = ChooseStream();
    const std::uint8_t* entry = world.soundIndexEntry != nullptr ? world.soundIndexEntry(id) : nullptr;
    if (entry == nullptr)
        return -1;
    // An index entry starts with the record's offset in bytes 0 to 3, followed by its length in
    // bytes 4 to 7.
    const std::int32_t offset = readLittleEndian32(entry);
    const std::int32_t length = readLittleEndian32(entry + INDEX_LENGTH_FIELD);
    // A negative offset marks an empty entry; a record no longer than its header has no samples.
    if (offset < 0 || length <= StreamBuf::SAMPLES_START)
        return -1;
    if (randomize != 0) {
        std::rand();
        std::rand();
    }
    StreamBuf& stream = streams[channel];
    stream.soundId = id;
    stream.dataOffset = offset;
    stream.dataLength = length;
    // Positions count from the start of the record, header included, whereas `remaining` counts
    // sample bytes only. The loop spans all the samples, from the end of the header to the end of
    // the record.
    stream.position = StreamBuf::SAMPLES_START;
    stream.remaining = length - StreamBuf::SAMPLES_START;
    stream.loopStart = StreamBuf::SAMPLES_START;
    stream.loopEnd = length;
    stream.loop = loop;
    stream.pan = pan;
    stream.volume = attenuate(volume, stream.attenuation);
    stream.frequency = 0;
    return channel;
}

int SoundManager::PlayLocalizedSound(int id, int x, int y, float factor, int loop, int randomize, int force)
{
    int playerX = x;
    int playerY = y;
    // With no player position, the listener is put at the sound's own place, which normally means
    // distance 0, full volume and centred pan. The reset is needed because the callback may have
    // changed the coordinates before it failed.
    if (world.playerPosition == nullptr || !world.playerPosition(&playerX, &playerY)) {
        playerX = x;
        playerY = y;
    }
    const int distance = world.mapDistance != nullptr ? world.mapDistance(x, y, playerX, playerY) : 0;
    // Loudness falls linearly up to 18 tiles: at factor 1, distance 9 gives 0.5 and volume -1250,
    // and 18 or more gives -2500.
    const float far = std::min(distance / HEARING_DISTANCE, 1.0f);
    const int volume = static_cast<int>(far * -VOLUME_RANGE * factor);
    // Equal steps along x and y cancel out, leaving the pan unchanged. A sound 6 further in x and
    // 3 less in y than the player gives 9 / 2 = 4 in whole numbers, and a pan of 4 / 18 * 2500,
    // cut to 555.
    const int screenOffset = ((x - y) - (playerX - playerY)) / 2;
    int pan = static_cast<int>(std::clamp(screenOffset / HEARING_DISTANCE, -1.0f, 1.0f) * PAN_RANGE);
    if (reverseSpeakers)
        pan = -pan;
    return PlaySound(id, pan, volume, loop, randomize, force);
}

void SoundManager::SetAmbient(int id)
{
    // Asking again for the current ambient sound returns here, so it is not restarted from its
    // beginning.
    if (id < 0 || id > MAX_SOUND_ID || id == idCurAmbient)
        return;
    idOldAmbient = idCurAmbient;
    streamOldAmbient = streamCurAmbient;
    volOldAmbient = volCurAmbient;
    idCurAmbient = id;
    volCurAmbient = 0;
    // Plays looped, and forced so that it gets a stream of its own even if the same sound is
    // already playing as an effect.
    streamCurAmbient = PlaySound(id, 0, volCurAmbient, 1, 0, 1);
}

void SoundManager::UseDevice(SoundDevice* theDevice)
{
    // Null restores the system device. The pointer is only borrowed, so the device must outlive
    // its use here. Switch while sound is disabled, because Disable closes whichever device is
    // current.
    device = theDevice != nullptr ? theDevice : &systemDevice;
}

void SoundManager::FreeStreams()
{
    const std::lock_guard<std::mutex> lock(soundMutex);
    for (StreamBuf& stream : streams)
        stream.soundId = StreamBuf::FREE;
}

bool SoundManager::ConfigureDevice()
{
    // The fragment request comes first because the Open Sound System expects it before the other
    // settings. Measuring comes last, since the bytes per frame depend on the format the device
    // accepted.
    if (!device->SetFragment(FRAGMENT_REQUEST))
        return fail("dsp_setfragment ioctl");
    int stereo = STEREO;
    if (!device->SetStereo(&stereo))
        return fail("dsp_stereo ioctl");
    if (!SetSampleFormat())
        return false;
    int rate = speed;
    if (!device->SetSpeed(&rate))
        return fail("dsp_speed ioctl");
    return MeasureFragments();
}

bool SoundManager::SetSampleFormat()
{
    int asked = sound8Bit != 0 ? SOUND_FORMAT_U8 : SOUND_FORMAT_S16_LE;
    int format = asked;
    if (!device->SetFormat(&format))
        return fail("dsp_setfmt ioctl");
    // The device writes back the format it took, so a successful call can still mean that the
    // wanted format is not supported.
    if (format == asked)
        return true;
    if (asked == SOUND_FORMAT_S16_LE) {
        asked = format = SOUND_FORMAT_U8;
        // Kept for later: FrameBytes now answers 2, and the next Enable asks for 8-bit samples
        // straight away, until startup reads the setting again.
        sound8Bit = 1;
        std::printf("Warning: translating to 8 bit audio.\n");
        std::fflush(stdout);
        if (!device->SetFormat(&format))
            return fail("dsp_setfmt ioctl");
        if (format == asked)
            return true;
    }
    // The call itself succeeded, so errno holds no reason for this refusal; EINVAL supplies one
    // for perror.
    errno = EINVAL;
    return fail("dsp_setfmt ioctl");
}

// The fragments of one fifth of a second are kept for output; the rest are left free.
bool SoundManager::MeasureFragments()
{
    SoundSpace space;
    if (!device->GetOutputSpace(&space))
        return fail("dsp_getospace ioctl");
    // Converts bytes to sample frames: a 256-byte fragment holds 64 frames of 16-bit stereo. A
    // fragment smaller than one frame gives 0 and is refused below, before it can be used as a
    // divisor.
    fragSize = space.fragmentSize / FrameBytes();
    if (fragSize <= 0 || space.fragmentsTotal <= 0) {
        errno = EINVAL;
        return fail("dsp_getospace ioctl");
    }
    // Multiplying by 20 and dividing by 100 takes a fifth of a second in whole numbers. At a speed
    // of 22050 with 64-frame fragments, 441000 / 6400 gives 68.
    const int latency = speed * 20 / (fragSize * 100);
    // At least two fragments are kept, but never more than the device has, so numSlushFrags cannot
    // become negative.
    const int kept = std::min(std::max(latency, MIN_LATENCY_FRAGMENTS), space.fragmentsTotal);
    numSlushFrags = space.fragmentsTotal - kept;
    return true;
}

int SoundManager::ChooseStream()
{
    // The first free stream wins; when all are busy, the quietest is taken over, and on equal
    // volumes the one with the higher index. It reads the streams without locking, so the caller
    // must hold soundMutex, as PlaySound does.
    int quietest = 0;
    for (int i = 0; i < NUM_STREAMS; ++i) {
        if (streams[i].soundId == StreamBuf::FREE)
            return i;
        if (streams[i].volume <= streams[quietest].volume)
            quietest = i;
    }
    return quietest;
}

// A stereo sample frame: two samples of one or two bytes.
int SoundManager::FrameBytes()
{
    return sound8Bit != 0 ? 2 : 4;
}

// Plays a sound once, unforced, so an id that already has a stream is not started again. The
// stream index is dropped, so callers cannot tell whether it played.
void DoPlaySound(int id, int pan, int volume)
{
    if (SoundManager::isSoundOn)
        SoundManager::PlaySound(id, pan, volume, 0, 0, 0);
}
