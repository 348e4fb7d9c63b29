/*
 * Tests the platform layer: clocks, error messages, sleeping, the working directory, the time
 * zone, the main blit and the browser call. Much of it works through process-wide state, namely
 * the clock source, the TZ variable, the frame buffer pointers and platformHooks. The tests that
 * change this state set it, call the function and reset it, so that later tests do not inherit it.
 */
#include <gtest/gtest.h>

#include <sys/time.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <ctime>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "fakeframebuf.h"
#include "platform/framebuf.h"
#include "platform/platform.h"
#include "support/testsupport.h"

namespace {

TEST(GetTickCount, IsTheWallClockInMillisecondsCutTo32Bits)
{
    timeval now{};
    ::gettimeofday(&now, nullptr);
    const auto expected = static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                                     static_cast<std::uint64_t>(now.tv_usec) / 1000u);
    // The unsigned difference wraps, so the check holds even if the 32-bit count rolls over
    // between the two readings: 5 - 0xFFFFFFFE is 7.
    EXPECT_LT(GetTickCount() - expected, 1000u);
}

std::uint32_t fixedMilliseconds()
{
    return 0xFFFFFFFFu;
}

std::time_t fixedSeconds()
{
    return 1234;
}

TEST(GetTickCount, ReadsAnInstalledClockUntilTheSystemClockIsRestored)
{
    SetClockSource({fixedMilliseconds, fixedSeconds});
    EXPECT_EQ(GetTickCount(), 0xFFFFFFFFu);
    EXPECT_EQ(GetClockSeconds(), 1234);
    // Null functions bring the system clock back; without this the fixed values would reach the
    // tests that run later.
    SetClockSource({nullptr, nullptr});
    EXPECT_NE(GetTickCount(), 0xFFFFFFFFu);
    // The two readings may fall on either side of a second's edge, so a difference of 1 passes.
    EXPECT_LT(std::labs(static_cast<long>(GetClockSeconds() - std::time(nullptr))), 2);
}

TEST(ErrorMessage, WritesCaptionAndTextAndGoesOn)
{
    testing::internal::CaptureStderr();
    ErrorMessage("no art", "Drawing", 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Drawing: no art\n");
}

TEST(ErrorMessageDeathTest, FatalEndsTheProcessWithAFailureStatus)
{
    // EXPECT_EXIT runs the call in a child process, so the exit does not end the test run.
    EXPECT_EXIT(ErrorMessage("data file damaged", "Caching Error", 1), testing::ExitedWithCode(1),
                "Caching Error: data file damaged\n");
}

TEST(SleepMilliseconds, SleepsAtLeastTheTimeAsked)
{
    for (const std::uint32_t milliseconds : {0u, 1u, 30u}) {
        // The steady clock is not moved when the system time is set, so such a change cannot upset
        // the measured span.
        const auto start = std::chrono::steady_clock::now();
        SleepMilliseconds(milliseconds);
        EXPECT_GE(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(milliseconds));
    }
}

TEST(GetWorkingDirectory, IsTheAbsolutePathOrNullWhenItDoesNotFit)
{
    const ektest::TempDir dir;
    const ektest::ScopedChdir cwd(dir.path());
    // Read back from the system instead of taken from dir, because a temporary folder reached
    // through a symbolic link has a different absolute path.
    const std::string expected = std::filesystem::current_path().string();
    char buffer[4096];
    ASSERT_EQ(GetWorkingDirectory(buffer, sizeof buffer), buffer);
    EXPECT_EQ(std::string(buffer), expected);
    // Room for three characters and the terminator, too little for the folder's path, so the
    // answer must be null.
    char small[4];
    EXPECT_EQ(GetWorkingDirectory(small, sizeof small), nullptr);
}

TEST(GetDoubleClickTime, IsAQuarterSecond)
{
    EXPECT_EQ(GetDoubleClickTime(), 250u);
}

// A POSIX TZ string counts hours west of Greenwich, so its sign is the reverse of the expected
// value: "JST-9" is 9 hours east, "EST5" is -5.
struct TimeZoneCase {
    const char* tz;
    int hours;
    // GoogleTest finds this by argument-dependent lookup and prints the zone's text instead of the
    // struct's raw bytes.
    friend void PrintTo(const TimeZoneCase& zone, std::ostream* out) { *out << zone.tz; }
};

class LocalTimeZone : public testing::TestWithParam<TimeZoneCase> {};

// Hours east of Greenwich, as the game servers give their time zones.
TEST_P(LocalTimeZone, IsInHoursEast)
{
    ::setenv("TZ", GetParam().tz, 1);
    ::tzset();
    EXPECT_EQ(LocalTimeZoneHours(), GetParam().hours);
    ::unsetenv("TZ");
    ::tzset();
}

INSTANTIATE_TEST_SUITE_P(Zones, LocalTimeZone,
                         testing::Values(TimeZoneCase{"UTC0", 0}, TimeZoneCase{"JST-9", 9},
                                         TimeZoneCase{"EST5", -5}));

// Records every blit; the rest of the frame buffer does nothing.
class RecordingFrameBuf final : public FakeFrameBuf {
public:
    void BlitFrame4(int x, int y) override { blits.emplace_back(x, y); }

    std::vector<std::pair<int, int>> blits;
};

// The three globals that DoMainBlit reads, and the column and row it must pass to BlitFrame4.
struct BlitCase {
    int drawOffset;
    int screenLeft;
    int screenTop;
    int x;
    int y;
    friend void PrintTo(const BlitCase& blit, std::ostream* out)
    {
        *out << "offset " << blit.drawOffset << " left " << blit.screenLeft << " top " << blit.screenTop;
    }
};

class MainBlitTest : public testing::Test {
protected:
    // Four pixels are enough for a frame here, because the recorder notes the coordinates and
    // reads no pixels.
    MainBlitTest()
    {
        frameBuf = &recorder;
        mainBitmap = frame;
    }
    // The recorder and the frame die with the fixture, so the global pointers to them must go
    // first; the offsets return to zero for the next test.
    ~MainBlitTest() override
    {
        frameBuf = nullptr;
        mainBitmap = nullptr;
        drawOffset = screenLeft = screenTop = 0;
    }

    RecordingFrameBuf recorder;
    std::uint16_t frame[4] = {};
};

// Adds the parameter to the fixture; tests that need no BlitCase use MainBlitTest directly.
class MainBlit : public MainBlitTest, public testing::WithParamInterface<BlitCase> {};

// The picture starts at the ring offset moved back by the gameplay area's corner.
TEST_P(MainBlit, UnrollsTheRingFromThePictureStart)
{
    const BlitCase& blit = GetParam();
    drawOffset = blit.drawOffset;
    screenLeft = blit.screenLeft;
    screenTop = blit.screenTop;
    DoMainBlit();
    ASSERT_EQ(recorder.blits.size(), 1u);
    EXPECT_EQ(recorder.blits[0], std::make_pair(blit.x, blit.y));
}

// The start is drawOffset - screenTop * 640 - screenLeft, wrapped at 640 * 480 = 307200 pixels.
// With left 10 it is -10, which wraps to 307190, column 630 of row 479. Offset 6410 less 10 is
// 6400, column 0 of row 10.
INSTANTIATE_TEST_SUITE_P(Offsets, MainBlit,
                         testing::Values(BlitCase{0, 0, 0, 0, 0}, BlitCase{0, 10, 0, 630, 479},
                                         BlitCase{1000, 0, 0, 360, 1}, BlitCase{0, 0, 5, 0, 475},
                                         BlitCase{6410, 10, 0, 0, 10}));

TEST_F(MainBlitTest, ShowsNothingBeforeAFrameExists)
{
    mainBitmap = nullptr;
    DoMainBlit();
    EXPECT_TRUE(recorder.blits.empty());
}

// The blits each hook has seen when it runs.
std::vector<std::size_t> blitsSeenBefore;
std::vector<std::size_t> blitsSeenAfter;
// The hooks are lambdas without captures, so they reach the recorder and both lists through
// variables at file level.
RecordingFrameBuf* watchedFrame = nullptr;

// The cursor goes into the frame before the blit and comes out after it.
TEST_F(MainBlitTest, TheBlitHooksRunJustBeforeAndJustAfterTheBlit)
{
    watchedFrame = &recorder;
    blitsSeenBefore.clear();
    blitsSeenAfter.clear();
    platformHooks.beforeBlit = [] { blitsSeenBefore.push_back(watchedFrame->blits.size()); };
    platformHooks.afterBlit = [] { blitsSeenAfter.push_back(watchedFrame->blits.size()); };
    DoMainBlit();
    // The second call has no frame. Each list must still hold a single entry afterwards, which
    // shows that the hooks are skipped together with the blit.
    mainBitmap = nullptr;
    DoMainBlit();
    // Hooks left in place would later use watchedFrame after its recorder is gone.
    platformHooks = PLATFORM_HOOKS{};
    EXPECT_EQ(blitsSeenBefore, std::vector<std::size_t>{0});
    EXPECT_EQ(blitsSeenAfter, std::vector<std::size_t>{1});
}

std::string shownMessage;

TEST(OpenWebBrowser, TellsThePlayerThatThereIsNoBrowserAndAnswersZero)
{
    shownMessage.clear();
    // Called first with no showMessage hook set by this test, then with one: the answer must be 0
    // both times.
    EXPECT_EQ(OpenWebBrowser("http://example.invalid/"), 0);
    platformHooks.showMessage = [](const char* text) { shownMessage = text; };
    EXPECT_EQ(OpenWebBrowser("http://example.invalid/"), 0);
    platformHooks = PLATFORM_HOOKS{};
    EXPECT_EQ(shownMessage, "Web browser not found!");
}

}  // namespace
