// The credits roll on an X server of the test's own: a key pressed with xdotool while the roll
// runs ends it at the next check, long before its last line would have left the top.

#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "app/app.h"
#include "foundation/filemanager.h"
#include "foundation/pointermanager.h"
#include "frontend/credithandler.h"
#include "gui/gumpmanager.h"
#include "gui/mousemanager.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "platform/xframebuf.h"
#include "platform/recordingtargets.h"
#include "render/graphicmanager.h"
#include "world/datafiles.h"
#include "xvfbserver.h"

namespace {

TEST(CreditsOnXServer, AKeyFromXdotoolEndsTheRoll)
{
    const ektest::XvfbServer xvfb(ektest::XvfbOptions{});
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    const datatest::OpenDataFiles files(datatest::SharedSample().path(), {});
    if (PointerManager == nullptr)
        CreatePointerManager();
    RecordingTargets targets;
    X_FrameBuf frame(targets);
    ASSERT_NE(frame.OpenDisplay(640, 480, DEPTH_565), 0);
    frameBuf = &frame;
    screenWidth = 640;
    screenHeight = 480;
    CGumpManager::startup();
    CGumpManager::ResizeWindow();
    const std::string window = std::to_string(frame.GetWindowId());
    ektest::BackgroundProcess key({"sh", "-c", "sleep 1; xdotool key --window " + window + " space"}, ".");
    CreditHandler roll;
    const auto start = std::chrono::steady_clock::now();
    EXPECT_TRUE(roll.ShowCredits());
    const auto seconds = std::chrono::duration_cast<std::chrono::seconds>(std::chrono::steady_clock::now() - start);
    EXPECT_TRUE(roll.done);
    // The sample roll lasts some 25 seconds; the key ended it after one.
    EXPECT_LT(seconds.count(), 10);
    EXPECT_GT(roll.scrollPos, -30);
    EXPECT_EQ(key.wait(10), 0);
    CGumpManager::shutdown();
    frameBuf = nullptr;
    frame.CloseDisplay();
    GraphicManager::pMainBitmap = nullptr;
}

}  // namespace
