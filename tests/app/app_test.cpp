/*
 * Tests the application object: its timed main-loop work, game clock, hooks, file paths, spam
 * budget, start-up and shutdown. The timing tests replace the clock with hand-set variables and
 * the tick's work with steps that note their number, so a test sets a time, calls TimerUpdate and
 * reads which steps ran. The start-up tests write small settings files into a test directory and
 * let CApp read them. CApp's state is global, so the fixtures and several tests put back or clear
 * what they changed.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <climits>
#include <cstdint>
#include <cstring>
#include <ctime>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/loginservers.h"
#include "app/settings.h"
#include "appfixture.h"
#include "foundation/memorymanager.h"
#include "platform/platform.h"

namespace {

// The clock the tests move by hand.
std::uint32_t nowMs = 0;
std::time_t nowSeconds = 0;

std::uint32_t testMilliseconds()
{
    return nowMs;
}

std::time_t testSeconds()
{
    return nowSeconds;
}

// The numbers of the steps that ran, in call order. Tests clear it just before the call they want
// to look at.
std::vector<int> ran;

// The step number is a template argument because the work table holds plain function pointers,
// which cannot carry data of their own.
template <int N>
void record()
{
    ran.push_back(N);
}

constexpr TickStep RECORDING_WORK[] = {
    {record<0>, TickStep::EVERY_TICK},
    {record<1>, TickStep::SECOND_TICK},
    {record<2>, TickStep::DRAWING_TICK},
    {record<3>, TickStep::EVERY_TICK},
};

// Every test starts far from the last tick of the one before, so the first call does its work.
std::uint32_t nextBase = 1000000;

// Puts the hand-moved clock and the recording steps in place for one test and takes them out again
// in the destructor. The base is read before nextBase moves on, so each fixture object gets its
// own stretch of 1000000 milliseconds.
class TimerUpdateTest : public testing::Test {
protected:
    TimerUpdateTest() : base(nextBase), savedWork(CApp::tickWork)
    {
        nextBase += 1000000;
        nowMs = base;
        nowSeconds = 100000;
        SetClockSource({testMilliseconds, testSeconds});
        // The work table is only viewed through a span, so the array behind it must outlive the
        // test; RECORDING_WORK has static storage.
        CApp::tickWork = RECORDING_WORK;
        ran.clear();
    }
    ~TimerUpdateTest() override
    {
        CApp::tickWork = savedWork;
        SetClockSource({nullptr, nullptr});
    }

    // The times, relative to the base, at which the tick's work ran.
    std::vector<std::uint32_t> workTimes(const std::vector<std::uint32_t>& calls)
    {
        std::vector<std::uint32_t> worked;
        for (const std::uint32_t at : calls) {
            nowMs = base + at;
            ran.clear();
            CApp::TimerUpdate(0);
            // The tick's notion of now must follow the clock on every call, including those on
            // which no work runs.
            EXPECT_EQ(mainLoopTime, base + at);
            if (!ran.empty())
                worked.push_back(at);
        }
        return worked;
    }

    const std::uint32_t base;
    const std::span<const TickStep> savedWork;
};

TEST_F(TimerUpdateTest, CalledEveryFiftyMillisecondsTheWorkRunsEveryHundred)
{
    EXPECT_EQ(workTimes({0, 50, 100, 150, 200}), (std::vector<std::uint32_t>{0, 100, 200}));
}

TEST_F(TimerUpdateTest, TheGateOpensOnlyAfterMoreThanSeventyFiveMilliseconds)
{
    // The gate is measured from the last call that worked, not from the last call. 75 is too early
    // and 76 opens it; 151 is again only 75 after 76, and 152 opens it once more.
    EXPECT_EQ(workTimes({0, 75, 76, 151, 152}), (std::vector<std::uint32_t>{0, 76, 152}));
}

TEST_F(TimerUpdateTest, ACallWithinTheGateOnlyUpdatesTheTicksNow)
{
    CApp::TimerUpdate(0);
    nowMs = base + 30;
    nowSeconds = 100007;
    ran.clear();
    CApp::TimerUpdate(0);
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(mainLoopTime, base + 30);
    EXPECT_EQ(mainLoopSecs, 100007);
}

// The steps differ in when they are due. At 100 ms the second-tick step is not due, and the
// argument 1 holds back the drawing step, leaving 0 and 3; at 1100 ms with argument 0 all four run
// again.
TEST_F(TimerUpdateTest, TheWorkRunsInOrderAndSkipsTheFrameWhenAskedTo)
{
    CApp::TimerUpdate(0);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));

    nowMs = base + 100;
    ran.clear();
    CApp::TimerUpdate(1);
    // No game second passed: the second-tick step waits; the frame is skipped.
    EXPECT_EQ(ran, (std::vector<int>{0, 3}));

    nowMs = base + 1100;
    ran.clear();
    CApp::TimerUpdate(0);
    EXPECT_EQ(ran, (std::vector<int>{0, 1, 2, 3}));
}

// A late pass with frame skipping calls the tick twice at once: the second call finds its gate
// closed, so that tick's frame is never drawn.
TEST_F(TimerUpdateTest, TheSecondCallOfALateSkippingPassDoesNothing)
{
    CApp::TimerUpdate(1);
    ran.clear();
    CApp::TimerUpdate(0);
    EXPECT_TRUE(ran.empty());
}

struct ClockCase {
    std::array<std::int32_t, 3> before;
    std::array<std::int32_t, 3> after;
    friend void PrintTo(const ClockCase& clock, std::ostream* out)
    {
        *out << clock.before[0] << ":" << clock.before[1] << " +" << clock.before[2];
    }
};

class GameClock : public TimerUpdateTest, public testing::WithParamInterface<ClockCase> {};

// One game minute is 20 real seconds.
TEST_P(GameClock, AdvancesOneRealSecondPerSecondTick)
{
    // The first call uses up the second that is already due, so the time copied in below is
    // advanced exactly once, by the call 1000 ms later. The recording steps leave gameTime alone,
    // so the advance comes from TimerUpdate itself.
    CApp::TimerUpdate(0);
    const ClockCase& clock = GetParam();
    std::copy(clock.before.begin(), clock.before.end(), CApp::gameTime);
    nowMs = base + 1000;
    CApp::TimerUpdate(0);
    EXPECT_EQ(std::vector<std::int32_t>(CApp::gameTime, CApp::gameTime + 3),
              std::vector<std::int32_t>(clock.after.begin(), clock.after.end()));
}

// The third number counts real seconds from 0 to 19, so 19 carries into the minute, minute 59 into
// the hour, and hour 23 goes round to 0.
INSTANTIATE_TEST_SUITE_P(Times, GameClock,
                         testing::Values(ClockCase{{5, 3, 7}, {5, 3, 8}}, ClockCase{{5, 3, 19}, {5, 4, 0}},
                                         ClockCase{{10, 59, 19}, {11, 0, 0}}, ClockCase{{23, 59, 19}, {0, 0, 0}}));

TEST_F(TimerUpdateTest, AGameSecondNeedsMoreThan999Milliseconds)
{
    CApp::TimerUpdate(0);
    CApp::gameTime[2] = 0;
    // The calls lie 76 ms or more apart, so the work gate is open every time and only the
    // one-second rule can hold the clock back: 999 is too early, 1075 is enough.
    for (const std::uint32_t at : {923u, 999u}) {
        nowMs = base + at;
        CApp::TimerUpdate(0);
        EXPECT_EQ(CApp::gameTime[2], 0) << at;
    }
    nowMs = base + 1075;
    CApp::TimerUpdate(0);
    EXPECT_EQ(CApp::gameTime[2], 1);
}

TEST_F(TimerUpdateTest, TheClockWrappingDoesNotStopTheWork)
{
    // From 0xFFFFFF00 to 0x00000010 is 0x110, or 272 ms, when subtracted as unsigned 32-bit
    // numbers, well past the gate. Comparing the two times directly would see the clock go
    // backwards and stall the work.
    nowMs = 0xFFFFFF00u;
    CApp::TimerUpdate(0);
    nowMs = 0x00000010u;
    ran.clear();
    CApp::TimerUpdate(0);
    EXPECT_FALSE(ran.empty());
}

// What the hooks of the application object were called with, by the recording hooks below.
std::vector<std::string> hooked;

void recordReset()
{
    hooked.push_back("reset");
}

void recordPlayer()
{
    hooked.push_back("player");
}

void recordChar(int ch)
{
    hooked.push_back("char " + std::to_string(ch));
}

void recordRedraw()
{
    hooked.push_back("redraw");
}

// The work that reaches the layers above goes through the hooks; without them nothing happens,
// and the speech line is redrawn only under the setting FrameCounter.
TEST(CAppHooks, TheCallsUpTheLayersRunTheirHooksAndNothingWithoutThem)
{
    const APP_HOOKS savedHooks = appHooks;
    const bool frameCounterWas = frameCounter;
    appHooks = APP_HOOKS{};
    hooked.clear();
    // The setting is on here, so the silence of FrameCounter can only come from the absent hook.
    frameCounter = true;
    CApp::ResetAll();
    CApp::LoadPlayerFile();
    CApp::HandleChar('a');
    CApp::FrameCounter();
    EXPECT_TRUE(hooked.empty());

    appHooks = APP_HOOKS{recordReset, recordPlayer, recordChar, recordRedraw};
    CApp::ResetAll();
    CApp::LoadPlayerFile();
    CApp::HandleChar(-3);
    CApp::FrameCounter();
    // With the hook present but the setting off, this call must add nothing: the expected list
    // holds a single redraw.
    frameCounter = false;
    CApp::FrameCounter();
    EXPECT_EQ(hooked, (std::vector<std::string>{"reset", "player", "char -3", "redraw"}));
    appHooks = savedHooks;
    frameCounter = frameCounterWas;
}

struct CdPathCase {
    const char* cdPath;
    const char* name;
    const char* expected;
    friend void PrintTo(const CdPathCase& path, std::ostream* out) { *out << '"' << path.cdPath << '"'; }
};

class CdPath : public testing::TestWithParam<CdPathCase> {};

// A path with a closing slash and one without must give the same result, so the slash is added
// only when it is missing.
TEST_P(CdPath, JoinsThePathAndTheNameWithOneSlash)
{
    std::strcpy(CApp::CdRomPath, GetParam().cdPath);
    EXPECT_STREQ(CApp::get_CDpath(GetParam().name), GetParam().expected);
    CApp::CdRomPath[0] = '\0';
}

INSTANTIATE_TEST_SUITE_P(Paths, CdPath,
                         testing::Values(CdPathCase{"/mnt/cd", "art.mul", "/mnt/cd/art.mul"},
                                         CdPathCase{"/mnt/cd/", "art.mul", "/mnt/cd/art.mul"},
                                         CdPathCase{"", "art.mul", "art.mul"}));

TEST(CAppDeathTest, AnEmptyCdPathLookupIsFatal)
{
    CApp::CdRomPath[0] = '\0';
    // EXPECT_EXIT runs the call in a child process, so the fatal exit does not end the test
    // program. The text is a pattern matched against the child's error output.
    EXPECT_EXIT(CApp::get_CDpath(""), testing::ExitedWithCode(1),
                "CApp::get_CDpath: currently no code support for this hardware version of the client.");
}

class HdPathTest : public InDirectoryTest {};

TEST_F(HdPathTest, FindsTheFileOnTheSearchPathsIgnoringCase)
{
    write("TileData.mul", "tiles");
    const ektest::LogWatch watch;
    // The answer carries the spelling found on disk, not the one asked for, because a
    // case-sensitive file system would not open the other.
    EXPECT_STREQ(CApp::get_HDpath("tiledata.mul"), "./TileData.mul");
    EXPECT_TRUE(watch.contains("CApp::get_HDpath: found './TileData.mul'.\n"));
}

TEST_F(HdPathTest, NoFileAnywhereIsFatal)
{
    EXPECT_EXIT(CApp::get_HDpath("nothing-here.mul"), testing::ExitedWithCode(1),
                "CApp::get_HDpath: currently no code support for this hardware version of the client. "
                "'nothing-here\\.mul' was not found on any search path\\.");
}

TEST(Random, ZeroAnswersZeroInsteadOfDividingByIt)
{
    EXPECT_EQ(random(0), 0);
    // The values vary, so the loop checks only the range: 0 to 6 for an argument of 7.
    for (int n = 0; n < 100; ++n) {
        const int value = random(7);
        EXPECT_GE(value, 0);
        EXPECT_LT(value, 7);
    }
}

// One second at a limit of 30 takes 100 down to 70. The next ten seconds would drain 300, more
// than is left, so the accumulator must stop at 0 instead of going negative.
TEST_F(TimerUpdateTest, SpamTickDrainsTheAccumulatorByTheBudgetPerSecond)
{
    spamLimit = 30;
    CApp::spamAccumulator = 100;
    CApp::spamLastTickCount = base;
    nowMs = base + 1000;
    CApp::SpamTick();
    EXPECT_EQ(CApp::spamAccumulator, 70);
    EXPECT_EQ(CApp::spamLastTickCount, base + 1000);
    nowMs = base + 11000;
    CApp::SpamTick();
    EXPECT_EQ(CApp::spamAccumulator, 0);
}

// The destructor calls shutdown after every test, even one that has already shut down or whose
// start ran only in a child process. shutdown must therefore accept a second call and an
// application that was never started.
class StartupTest : public InDirectoryTest {
protected:
    ~StartupTest() override
    {
        CApp::shutdown();
        ClearLoginServers();
    }
};

TEST_F(StartupTest, ReadsTheSettingsThenTheLoginServersOfTheChosenFile)
{
    write("version.dat", "1");
    // Both this file and login.cfg name a login server too, but LoginServerFile picks other.cfg,
    // so only the entries of that one may show up in the lists.
    write("ek.cfg", "PlayerName=Alice\r\nLoginServer=1.2.3.4,7775\r\nLoginServerFile=other.cfg\r\n");
    write("login.cfg", "LoginServer=10.0.0.1,7775\r\n");
    write("other.cfg", "LoginServer=127.0.0.1,2593\r\nBackupLoginServer=login.example.net,2593\r\n");
    CApp::startup();
    EXPECT_TRUE(CApp::started);
    EXPECT_STREQ(CApp::name, "Alice");
    // The settings file does not mention these four values, so they show what a start leaves when
    // nothing overrides them.
    EXPECT_EQ(CApp::FrameTime, 50u);
    EXPECT_EQ(CApp::speechHue, 946);
    EXPECT_EQ(CApp::emoteFont, 3);
    EXPECT_EQ(CApp::fightVal1, 4);
    ASSERT_EQ(numLoginServs, 1);
    // A numeric address is stored with its first part in the top byte, 127 becoming 0x7F, and has
    // no host text. The backup entry is a host name and is kept as text together with its port.
    EXPECT_EQ(loginServerIP[0], 0x7F000001u);
    EXPECT_EQ(loginServerPort[0], 2593);
    EXPECT_EQ(loginServerHost[0], nullptr);
    ASSERT_EQ(numBackupLoginServs, 1);
    EXPECT_STREQ(backupLoginServerHost[0], "login.example.net,2593");
    EXPECT_EQ(currentLoginServ, 0);
    EXPECT_EQ(currentBackupLoginServ, -1);
    char cwd[512];
    ASSERT_NE(::getcwd(cwd, sizeof cwd), nullptr);
    EXPECT_EQ(std::string(CApp::main_dir), std::string(cwd) + "/");
}

// The working directory is asked for with room for 382 characters; a deeper one is "./".
TEST_F(StartupTest, AWorkingDirectoryTooLongToAskForLeavesTheMainDirectoryDotSlash)
{
    std::string deep = dir.path();
    // Each round adds 61 characters and makes one directory, since mkdir creates a single level at
    // a time. The loop ends at 400 or more, safely past the 382 that fit.
    while (deep.size() < 400) {
        deep += "/" + std::string(60, 'd');
        ASSERT_EQ(::mkdir(deep.c_str(), 0700), 0);
    }
    const ektest::ScopedChdir intoDeep(deep);
    FileManager::shutdown();
    FileManager::startup();
    ektest::writeFile(deep + "/version.dat", "1");
    ektest::writeFile(deep + "/ek.cfg", "Sound=on\n");
    CApp::startup();
    EXPECT_STREQ(CApp::main_dir, "./");
}

TEST_F(StartupTest, ASecondStartChangesNothing)
{
    write("version.dat", "1");
    write("ek.cfg", "PlayerName=Alice\n");
    CApp::startup();
    // The name is changed by hand so that a second reading of the settings would show: it would
    // bring Alice back.
    std::strcpy(CApp::name, "Bob");
    CApp::startup();
    EXPECT_STREQ(CApp::name, "Bob");
}

TEST_F(StartupTest, AMissingVersionFileIsFatal)
{
    write("ek.cfg", "Sound=on\n");
    EXPECT_EXIT(CApp::startup(), testing::ExitedWithCode(1),
                "Solvan Online does not appear to be installed correctly on your system.\nPlease copy 'version.dat' "
                "to your hard disc and run again\n");
}

// Makes a heap copy that shutdown can free; a string literal could not be released. The extra byte
// holds the closing zero.
char* ownedText(const char* text)
{
    char* copy = EK_NEW char[std::strlen(text) + 1];
    std::strcpy(copy, text);
    return copy;
}

// The lists that the login road leaves in CApp are freed with it.
TEST_F(StartupTest, ShutdownFreesTheServerListsAndTheStartingPlaces)
{
    write("version.dat", "1");
    write("ek.cfg", "LoginServerFile=other.cfg\n");
    CApp::startup();
    // Counted after the start, so freeing only the lists made below would bring the figure back to
    // equal. It must fall lower, which needs some of the start's own blocks to go too.
    const std::size_t liveBefore = MemoryManager::figures().liveBlocks;
    CApp::numVeylmarchs = 2;
    // Of the two names that numVeylmarchs counts, the second is null, so the freeing has to cope
    // with an empty slot.
    CApp::VeylmarchList = EK_NEW char*[3]{ownedText("Veylmarch"), nullptr, nullptr};
    CApp::VeylmarchNums = EK_NEW std::uint16_t[3];
    CApp::percentFull = EK_NEW std::uint8_t[3];
    CApp::timeZone = EK_NEW std::int8_t[3];
    CApp::timeZoneDiffs = EK_NEW std::uint8_t[3];
    CApp::connection = EK_NEW std::uint16_t[3];
    CApp::serverIPs = EK_NEW std::uint32_t[3];
    CApp::numStartingPlaces = 1;
    CApp::PlaceNameList = EK_NEW char*[1]{ownedText("Duskmoor: Inn")};
    CApp::PlaceNameNum = EK_NEW std::uint32_t[1];

    CApp::shutdown();
    EXPECT_FALSE(CApp::started);
    EXPECT_EQ(CApp::numVeylmarchs, 0);
    EXPECT_EQ(CApp::VeylmarchList, nullptr);
    EXPECT_EQ(CApp::PlaceNameList, nullptr);
    EXPECT_EQ(CApp::alternateLoginServerFilename, nullptr);
    // Everything made after the start (the lists above) is gone, and what the start made too.
    EXPECT_LT(MemoryManager::figures().liveBlocks, liveBefore);
}

}  // namespace
