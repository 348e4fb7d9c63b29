// The drawn world shown through the X11 frame buffer on an X server of the test's own: the
// picture of the window is kept in the build folder (artifacts/world-x11.png) for a person to
// look at.

#include <gtest/gtest.h>

#include <string>

#include "platform/xframebuf.h"
#include "platform/recordingtargets.h"
#include "platform/xvfbserver.h"
#include "support/testsupport.h"
#include "worldframe.h"

namespace {

using namespace rendertest;

class WorldOnScreen : public WorldFrame {
protected:
    WorldOnScreen() : WorldFrame(640, 480) {}
};

TEST_F(WorldOnScreen, TheWalkedWorldIsShownInTheWindow)
{
    ektest::XvfbServer xvfb({24, true, false, 800, 600});
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    RecordingTargets targets;
    X_FrameBuf window(targets);
    ASSERT_EQ(window.OpenDisplay(640, 480, DEPTH_555), 1);
    frameBuf = &window;
    GraphicManager::pMainBitmap = window.GetFramePtr();

    darkness = 6;
    EnterAt(sample::HOUSE_X1 + 3, sample::HOUSE_Y1 + 1, 0);
    Step(1, 0);
    Step(0, 1);
    EXPECT_NE(drawOffset, 0);
    DoMainBlit();
    window.HandleEvents();

    const std::string picture = std::string(RENDER_ARTIFACT_DIR) + "/world-x11.png";
    const int status = ektest::runShell("xwd -display " + xvfb.name() + " -id " +
                                        std::to_string(window.GetWindowId()) + " -silent | convert xwd:- '" +
                                        picture + "'");
    EXPECT_EQ(status, 0);
    EXPECT_GT(ektest::readFile(picture).size(), 1000u);
    frameBuf = nullptr;
    GraphicManager::pMainBitmap = frame.data();
    window.CloseDisplay();
}

}  // namespace
