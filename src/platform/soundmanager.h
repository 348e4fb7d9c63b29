#pragma once
// The sound-effect service: holds the sound device open and configured and keeps the state of
// eight sound channels. A request to play a sound number takes a channel and records in it where
// the sound's samples lie, its volume, pan and looping. Nothing mixes the channels or writes
// samples, so the client is silent, and a channel stays busy until it is taken over or the
// channels are freed. A device that cannot be opened or configured leaves the client running
// without it.
//
// Volumes run from -10000 (silent) to 0 (full), in hundredths of a decibel; pans from -10000
// (left) to 10000 (right).

#include <cstdint>
#include <mutex>

class SoundDevice;

// The sound and music settings (see the configuration directives); startup reads the sound ones.
extern bool hackSoundOn;
extern std::int32_t hackSoundVol;  // 0-255
extern bool hackMusicOn;
extern std::int32_t hackMusicVol;
extern bool hackSound8Bit;
extern bool reverseSpeakers;

// One sound channel.
struct StreamBuf {
    static constexpr std::int32_t FREE = 65535;  // soundId of a free channel
    static constexpr std::int32_t SAMPLES_START = 40;  // the samples begin this far into a record

    std::int32_t position = 0;  // read offset into the sound's record
    std::int32_t remaining = 0;
    std::int32_t soundId = FREE;
    std::int32_t dataOffset = 0;  // of the record in the sound data file
    std::int32_t dataLength = 0;
    std::int32_t loop = 0;
    std::int32_t loopStart = SAMPLES_START;
    std::int32_t loopEnd = 0;
    float attenuation = 1.0f;  // the effect volume / 255
    std::int32_t frequency = 0;
    std::int32_t pan = 0;
    std::int32_t volume = 0;
};

// What the service reads of the world, which lives in the layers above it: the composition root
// installs the lookups of the data cache, the player and the map; tests install their own. A
// null member means that there is nothing to read yet.
struct SoundWorld {
    // The 12-byte entry of sound `id` in the sound index (little-endian offset, length and extra
    // word), or null when there is none.
    const std::uint8_t* (*soundIndexEntry)(int id);
    // The player's map position; false while the player is not in the world.
    bool (*playerPosition)(int* x, int* y);
    // The tile distance between two map positions by the map's wrapping rule.
    int (*mapDistance)(int x1, int y1, int x2, int y2);
};

class SoundManager {
public:
    static constexpr int NUM_STREAMS = 8;
    static constexpr int MAX_SOUND_ID = 653;
    static constexpr int SAMPLE_RATE = 22048;

    // Takes the sound settings and frees every channel; opens nothing yet.
    static void startup();
    // Closes the device when sound is on.
    static void shutdown();
    // Opens the device when sound is on; called once the display is open.
    static void Init();
    // Called twice per pass of the main loop and once per tick.
    static void Update();
    // Opens and configures the device (closing it first when open) with every channel freed.
    // Failures are reported with perror and leave the device closed, sound still on.
    static void Enable();
    // Frees the channels and closes the device.
    static void Disable();
    // The options window's switch: on enables, off disables.
    static void SetSoundOn(bool on);
    // The effect volume 0-255; every channel's volume is scaled to it.
    static void SetSoundVol(unsigned char volume);

    // Starts sound `id` (0-653) on a channel and returns the channel, or -1 when sound is off, the
    // number is out of range or the sound has no samples. Without `force` a sound already playing
    // keeps its channel, which is returned. With every channel busy the quietest is taken over.
    static int PlaySound(int id, int pan, int volume, int loop, int randomize, int force);
    // A sound at map position (x, y): quieter with distance from the player (silent by `factor`
    // at 18 cells and beyond) and panned by its screen offset from the player.
    static int PlayLocalizedSound(int id, int x, int y, float factor, int loop, int randomize, int force);

    // The looping ambient sound becomes `id` (0-653; other numbers are ignored): the one before
    // it is kept as the old ambient sound and the new one starts looping on a channel.
    static void SetAmbient(int id);

    // The device Enable opens; null means the system's. Not owned.
    static void UseDevice(SoundDevice* device);
    static SoundWorld world;

    static bool isSoundOn;
    static std::uint8_t soundVol;
    static std::uint8_t masterVol;
    static int sound8Bit;
    static int dspFd;  // the open device's handle, -1 when closed
    static int speed;
    static int fragSize;  // device fragment size in sample frames
    static int numSlushFrags;
    static std::uint8_t* fragBuf;  // one fragment of sample bytes while the device is open
    static int isFirstPoll;
    static StreamBuf streams[NUM_STREAMS];
    // The ambient sounds and their channels (-1 for none).
    static int idCurAmbient;
    static int streamCurAmbient;
    static int volCurAmbient;
    static int idOldAmbient;
    static int streamOldAmbient;
    static int volOldAmbient;
    static std::mutex soundMutex;  // guards the channels

private:
    static void FreeStreams();
    static bool ConfigureDevice();
    static bool SetSampleFormat();
    static bool MeasureFragments();
    static int ChooseStream();
    static int FrameBytes();
};

// PlaySound(id, pan, volume, 0, 0, 0) when sound is on.
void DoPlaySound(int id, int pan, int volume);
