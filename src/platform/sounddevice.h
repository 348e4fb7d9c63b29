#pragma once
// The sound device as the sound manager sees it: open it for writing, set its fragments, stereo,
// sample format and rate, ask the room left in its output, write and close. Each setting call
// passes the value asked for and receives the value the device took; false means the device
// refused the call (errno tells why).

#include <cstddef>
#include <cstdint>

// Sample formats, with the values the Open Sound System gives them.
constexpr int SOUND_FORMAT_U8 = 0x08;
constexpr int SOUND_FORMAT_S16_LE = 0x10;

// The room left in the device's output.
struct SoundSpace {
    int fragments = 0;       // whole fragments free
    int fragmentsTotal = 0;  // fragments of the whole buffer
    int fragmentSize = 0;    // bytes per fragment
    int bytes = 0;           // bytes free
};

class SoundDevice {
public:
    virtual ~SoundDevice() = default;
    // A handle (0 or more) of the device opened write-only, or -1.
    virtual int Open(const char* path) = 0;
    // 0xMMMMSSSS: at most MMMM fragments of 2^SSSS bytes.
    virtual bool SetFragment(int request) = 0;
    virtual bool SetStereo(int* stereo) = 0;
    virtual bool SetFormat(int* format) = 0;
    virtual bool SetSpeed(int* speed) = 0;
    virtual bool GetOutputSpace(SoundSpace* space) = 0;
    // Bytes written, or -1.
    virtual long Write(const void* bytes, std::size_t count) = 0;
    virtual void Close() = 0;
};
