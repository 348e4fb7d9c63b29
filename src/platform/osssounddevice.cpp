/*
 * Passes sound settings and sample data to an OSS device through one write-only descriptor. Open
 * closes any earlier device first, and on a closed device the settings and Write fail with EBADF.
 */
#include "platform/osssounddevice.h"

#include <fcntl.h>
#include <linux/soundcard.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>

// Callers' format numbers go to the driver untranslated, so they must equal its own.
static_assert(SOUND_FORMAT_U8 == AFMT_U8 && SOUND_FORMAT_S16_LE == AFMT_S16_LE);

namespace {

// The driver may write the setting it really chose back through `value`, so callers should read it
// after success.
bool control(int fd, unsigned long request, int* value)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    return ::ioctl(fd, request, value) != -1;
}

}  // namespace

OssSoundDevice::~OssSoundDevice()
{
    Close();
}

int OssSoundDevice::Open(const char* path)
{
    Close();
    fd = ::open(path, O_WRONLY);
    return fd;
}

bool OssSoundDevice::SetFragment(int request)
{
    // Passes the address of the by-value parameter, so whatever the driver writes back is dropped.
    return control(fd, SNDCTL_DSP_SETFRAGMENT, &request);
}

bool OssSoundDevice::SetStereo(int* stereo)
{
    return control(fd, SNDCTL_DSP_STEREO, stereo);
}

bool OssSoundDevice::SetFormat(int* format)
{
    return control(fd, SNDCTL_DSP_SETFMT, format);
}

bool OssSoundDevice::SetSpeed(int* speed)
{
    return control(fd, SNDCTL_DSP_SPEED, speed);
}

bool OssSoundDevice::GetOutputSpace(SoundSpace* space)
{
    if (fd < 0) {
        errno = EBADF;
        return false;
    }
    audio_buf_info info{};
    if (::ioctl(fd, SNDCTL_DSP_GETOSPACE, &info) == -1)
        return false;
    space->fragments = info.fragments;
    space->fragmentsTotal = info.fragstotal;
    space->fragmentSize = info.fragsize;
    space->bytes = info.bytes;
    return true;
}

long OssSoundDevice::Write(const void* bytes, std::size_t count)
{
    if (fd < 0) {
        errno = EBADF;
        return -1;
    }
    // May accept fewer bytes than `count`; the caller gets the number taken, or -1.
    return ::write(fd, bytes, count);
}

void OssSoundDevice::Close()
{
    if (fd >= 0)
        ::close(fd);
    fd = -1;
}
