/*
 * Tests OssSoundDevice without sound hardware: an ordinary file stands where the device node
 * would, and a machine without /dev/dsp shows how SoundManager carries on when the open fails.
 */
#include <gtest/gtest.h>

#include <cerrno>
#include <sys/stat.h>

#include "platform/osssounddevice.h"
#include "platform/soundmanager.h"
#include "support/testsupport.h"

namespace {

// An ordinary file opens like the device but refuses every device setting.
TEST(OssSoundDevice, OpensWritesAndClosesAFileThatRefusesTheDeviceSettings)
{
    const ektest::TempDir dir;
    const std::string path = dir.file("dsp");
    ektest::writeFile(path, "");
    OssSoundDevice device;
    ASSERT_GE(device.Open(path.c_str()), 0);
    // Cleared first, so the ENOTTY below must come from this call: an ordinary file opens and
    // takes writes but knows no sound ioctl.
    errno = 0;
    EXPECT_FALSE(device.SetFragment(0x7FFF0008));
    EXPECT_EQ(errno, ENOTTY);
    int format = SOUND_FORMAT_S16_LE;
    EXPECT_FALSE(device.SetFormat(&format));
    SoundSpace space;
    EXPECT_FALSE(device.GetOutputSpace(&space));
    EXPECT_EQ(device.Write("abcd", 4), 4);
    device.Close();
    EXPECT_EQ(ektest::readFile(path), "abcd");
    // Close gives up the descriptor, so the write answers -1 and the setting call now ends in
    // EBADF instead of ENOTTY.
    EXPECT_EQ(device.Write("x", 1), -1);
    int stereo = 1;
    EXPECT_FALSE(device.SetStereo(&stereo));
    EXPECT_EQ(errno, EBADF);
    EXPECT_EQ(device.Open(dir.file("missing").c_str()), -1);
}

TEST(OssSoundDevice, WithoutADeviceTheClientStaysSilentAndRunning)
{
    struct stat info {};
    // The expected message needs the device node to be absent, so a machine that has one skips the
    // test.
    if (::stat("/dev/dsp", &info) == 0)
        GTEST_SKIP() << "this machine has a sound device";
    SoundManager::UseDevice(nullptr);
    SoundManager::startup();
    SoundManager::isSoundOn = true;
    ::testing::internal::CaptureStderr();
    SoundManager::Enable();
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "/dev/dsp open: No such file or directory\n");
    EXPECT_EQ(SoundManager::dspFd, -1);
    SoundManager::Disable();
}

}  // namespace
