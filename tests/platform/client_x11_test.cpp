/*
 * Runs the real client against a virtual X server, once for each colour depth. Each run makes its
 * data in a temporary folder, starts the client there, waits until its window exists and its main
 * loop is logged, then asks the window to close. The exit code and the order of the log lines
 * decide whether start and shutdown went as they should.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "programlog.h"
#include "support/testsupport.h"
#include "xvfbserver.h"

// Xlib last: its macros must not meet the headers above.
#include "xtestdisplay.h"

namespace {

// Asks the condition every 50 ms. It is asked before the clock is looked at, so it runs at least
// once, even with a limit of 0 seconds.
template <typename Condition>
bool waitFor(Condition condition, int seconds)
{
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(seconds);
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}

// The loop line stands twice because one pass would not show that the loop goes round.
const std::vector<std::string> START_AND_RUN = {
    "EKReport::error: reached main!\n",
    "EKReport::message: SoundManager::CSoundManager(): begin.\n",
    "EKReport::message: X_FrameBuf::X_FrameBuf: begin.\n",
    "X_FrameBuf::OpenDisplay: create window.\n",
    "X_FrameBuf::OpenDisplay: wait for the window to show up.\n",
    "Main Program Loop. Start.\n",
    "Main Program Loop. Start.\n",
};

class ClientWindow : public ::testing::TestWithParam<int> {};

TEST_P(ClientWindow, OpensOnTheServerAndEndsCleanlyWhenTheWindowManagerClosesIt)
{
    ektest::XvfbOptions options;
    options.depth = GetParam();
    // Declared before the client and the tester, so it is running when they connect and is
    // destroyed after both.
    const ektest::XvfbServer xvfb(options);
    ASSERT_TRUE(xvfb.running()) << xvfb.error();
    const ektest::TempDir dir;
    ASSERT_EQ(ektest::runShell(std::string(MKDATA_PROGRAM) + " '" + dir.path() + "' > /dev/null"), 0);

    ektest::BackgroundProcess client({CLIENT_PROGRAM}, dir.path());
    const XTestDisplay tester;
    ASSERT_TRUE(tester.connected());
    const std::string log = dir.file("EKReport0.log");
    Window window = 0;
    // The window can appear before the main loop runs, so both are waited for; the close request
    // is then sent to a client that is already looping.
    ASSERT_TRUE(waitFor(
        [&] {
            window = tester.FindWindow("Solvan Online");
            return window != 0 && ektest::readFile(log).find("Main Program Loop. Start.\n") != std::string::npos;
        },
        60))
        << ektest::readFile(log) << client.err();
    XWindowAttributes attributes{};
    ASSERT_NE(XGetWindowAttributes(tester.display(), window, &attributes), 0);
    EXPECT_EQ(attributes.depth, GetParam());
    EXPECT_EQ(attributes.width, 640);
    EXPECT_EQ(attributes.height, 480);

    tester.SendCloseRequest(window);
    EXPECT_EQ(client.wait(60), 0) << client.err();
    // The log is read only after the client has ended, so the shutdown lines are in it and can be
    // expected after the start lines.
    std::vector<std::string> expected = START_AND_RUN;
    expected.insert(expected.end(), SHUT_DOWN.begin(), SHUT_DOWN.end());
    EXPECT_TRUE(inOrder(ektest::readFile(log), expected));
}

INSTANTIATE_TEST_SUITE_P(Depths, ClientWindow, ::testing::Values(16, 15, 24),
                         [](const auto& info) { return "depth" + std::to_string(info.param); });

}  // namespace
