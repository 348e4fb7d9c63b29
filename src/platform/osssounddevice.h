/*
 * Declares a sound device that owns one descriptor, -1 while closed; Open must succeed before
 * settings or writes can, and destroying the object closes the device.
 */
#pragma once
// The Open Sound System device ("/dev/dsp" and its ioctls).

#include "platform/sounddevice.h"

class OssSoundDevice final : public SoundDevice {
public:
    ~OssSoundDevice() override;
    int Open(const char* path) override;
    bool SetFragment(int request) override;
    bool SetStereo(int* stereo) override;
    bool SetFormat(int* format) override;
    bool SetSpeed(int* speed) override;
    bool GetOutputSpace(SoundSpace* space) override;
    long Write(const void* bytes, std::size_t count) override;
    void Close() override;

private:
    int fd = -1;
};
