#pragma once
// A sound device that writes down every call with the value it was given, and answers as told:
// a call can be refused, or can take another value than the one asked for.

#include <cerrno>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/sounddevice.h"

class RecordingSoundDevice : public SoundDevice {
public:
    std::vector<std::string> calls;
    bool opens = true;
    bool refuseFragment = false;
    bool refuseStereo = false;
    bool refuseSpeed = false;
    bool refuseSpace = false;
    // The format the device takes for each asked one (0: the asked one); -1 refuses the call.
    int formatFor16Bit = 0;
    int formatFor8Bit = 0;
    SoundSpace space{16, 16, 1024, 16384};

    int Open(const char* path) override
    {
        calls.push_back(std::string("Open ") + path);
        return opens ? 5 : fail();
    }
    bool SetFragment(int request) override
    {
        calls.push_back("Fragment " + hex(request));
        return answer(refuseFragment);
    }
    bool SetStereo(int* stereo) override
    {
        calls.push_back("Stereo " + std::to_string(*stereo));
        return answer(refuseStereo);
    }
    bool SetFormat(int* format) override
    {
        calls.push_back("Format " + hex(*format));
        const int taken = *format == SOUND_FORMAT_S16_LE ? formatFor16Bit : formatFor8Bit;
        if (taken == -1)
            return answer(true);
        if (taken != 0)
            *format = taken;
        return true;
    }
    bool SetSpeed(int* speed) override
    {
        calls.push_back("Speed " + std::to_string(*speed));
        return answer(refuseSpeed);
    }
    bool GetOutputSpace(SoundSpace* answerSpace) override
    {
        calls.push_back("Space");
        *answerSpace = space;
        return answer(refuseSpace);
    }
    long Write(const void*, std::size_t count) override
    {
        calls.push_back("Write " + std::to_string(count));
        return static_cast<long>(count);
    }
    void Close() override { calls.push_back("Close"); }

private:
    static int fail()
    {
        errno = ENOENT;
        return -1;
    }
    static bool answer(bool refuse)
    {
        if (refuse)
            errno = EINVAL;
        return !refuse;
    }
    static std::string hex(int value)
    {
        char text[16];
        std::snprintf(text, sizeof text, "0x%X", static_cast<unsigned>(value));
        return text;
    }
};
