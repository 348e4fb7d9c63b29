#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "datagen/dataset.h"
#include "platform/programlog.h"
#include "support/testsupport.h"

namespace {

struct ProgramRun {
    ektest::TempDir dir;
    ektest::ProcessResult result;
    std::string log() const { return ektest::readFile(dir.file("EKReport0.log")); }
};

// The number written after `label` in the probe's output, -1 when the label is missing.
int numberAfter(const std::string& out, const std::string& label)
{
    const std::size_t at = out.find(label);
    return at == std::string::npos ? -1 : std::atoi(out.c_str() + at + label.size());
}

const std::map<std::string, std::string> INSTALLED = {{"ek.cfg", "Sound=on\r\n"}, {"version.dat", "1\n"}};
const std::map<std::string, std::string> WITH_LOGIN_SERVER = {
    {"ek.cfg", "Sound=on\r\n"}, {"version.dat", "1\n"}, {"login.cfg", "LoginServer=127.0.0.1,2593\r\n"}};

// The client opens the display named by DISPLAY; these runs must find none.
class NoDisplay {
public:
    NoDisplay()
    {
        const char* display = std::getenv("DISPLAY");
        if (display != nullptr)
            saved = display;
        ::unsetenv("DISPLAY");
    }
    ~NoDisplay()
    {
        if (!saved.empty())
            ::setenv("DISPLAY", saved.c_str(), 1);
    }
    NoDisplay(const NoDisplay&) = delete;
    NoDisplay& operator=(const NoDisplay&) = delete;

private:
    std::string saved;
};

// Runs the program in a directory of the sample data files, with the settings files of the test
// (and only those) beside them.
ProgramRun runIn(const std::map<std::string, std::string>& files, const std::vector<std::string>& argv)
{
    const NoDisplay noDisplay;
    ProgramRun run;
    std::string error;
    EXPECT_TRUE(datagen::WriteDataSet(run.dir.path(), {}, error)) << error;
    for (const char* settings : {"ek.cfg", "login.cfg", "version.dat"})
        std::remove(run.dir.file(settings).c_str());
    for (const auto& [name, bytes] : files)
        ektest::writeFile(run.dir.file(name), bytes);
    run.result = ektest::runProcess(argv, run.dir.path());
    return run;
}

// The log lines of the start-up up to the display, in the order they must come.
const std::vector<std::string> START_UP = {
    "EKReport::error: reached main!\n",
    "MemoryManager::started\n",
    "FileManager::startup: starting...\n",
    "ConfigurationManager::loadFromFile: begin. file is 'ek.cfg'\n",
    "EKReport::message: MouseManager::startup: begin.\n",
    "EKReport::message: GraphicManager::startup: begin.\n",
    "EKReport::message: DrawManager::startup: begin.\n",
    "EKReport::message: TextManager::startup: begin.\n",
    "EKReport::message: MapManager::startup: begin.\n",
    "EKReport::message: SkipDrawHandler::startup: begin.\n",
    "EKReport::message: CVersionManager::startup: begin.\n",
    "EKReport::message: HueManager::startup: begin.",
    "FontManager::startup: starting...\n",
    "FontManager::startup: started.\n",
    "EKReport::message: CObjectManager::startup: begin.\n",
    "EKReport::message: CGumpManager::startup(): begin.\n",
    "EKReport::message: PacketManager::startup: begin.\n",
    "FileManager::open: begin. filename='version.dat'\n",
    "FileManager::open: begin. filename='login.cfg'\n",
    "CApp::LoadCharData: cannot open file 'chardata.mul'.\n",
    "EKReport::message: CDHDCache::startup(): begin.\n",
    "EKReport::message: MusicManager::startup: begin.\n",
    "EKReport::message: SoundManager::CSoundManager(): begin.\n",
    "EKReport::message: PathManager::startup: begin.\n",
    "EKReport::message: MzudeRinager::startup: begin.\n",
    "EKReport::message: WeatherManager::startup: begin.\n",
    "thelightthingie::startup:",
    "FileManager::open: begin. filename='ekbscene.lst'\n",
    "FileManager::open: begin. filename='ignore.lst'\n",
};

std::vector<std::string> concat(std::vector<std::string> first, const std::vector<std::string>& second)
{
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

TEST(ClientProgram, StartsEveryServiceInOrderAndEndsWhenNoDisplayOpens)
{
    const ProgramRun run = runIn(INSTALLED, {CLIENT_PROGRAM});
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.err.find("linstuff,main: Failed to initialize 640x480x16 display.\n"), std::string::npos);
    expectInOrder(run.log(), concat(START_UP, SHUT_DOWN));
}

TEST(ClientProgram, NamesTheOtherDepthWhenTheFirstWas565)
{
    const ProgramRun run = runIn({{"ek.cfg", "use565=on\n"}, {"version.dat", "1\n"}}, {CLIENT_PROGRAM});
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.err.find("linstuff,main: Failed to initialize 640x480x15 display.\n"), std::string::npos);
}

TEST(ClientProgram, AMissingVersionFileIsFatal)
{
    const ProgramRun run = runIn({{"ek.cfg", "Sound=on\n"}}, {CLIENT_PROGRAM});
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.err.find("EKReport::fatal: Solvan Online does not appear to be installed correctly on your "
                                  "system.\nPlease copy 'version.dat' to your hard disc and run again\n"),
              std::string::npos);
    // A fatal end runs no shut-down chain.
    EXPECT_EQ(run.log().find("CApp::shutdown: begin."), std::string::npos);
}

TEST(ClientProgram, AMissingSettingsFileIsFatal)
{
    const ProgramRun run = runIn({{"version.dat", "1\n"}}, {CLIENT_PROGRAM});
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.err.find("ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'"), std::string::npos);
}

// Settings files that are no files stop the start at once, with the missing file's text and a
// line that names the fault: no spinning on a folder, no wait for a FIFO, no endless read.
TEST(ClientProgram, ASettingsFileThatIsNoFileIsFatalAndNamed)
{
    struct Case {
        const char* what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    const Case cases[] = {
        {"a folder", ektest::makeFolder, "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"},
        {"a FIFO", ektest::makeFifo, "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"},
        {"a sparse file of 4 GiB",
         [](const std::string& path) { ektest::writeSparseFile(path, std::uintmax_t{1} << 32); },
         "FileManager::openText: './ek.cfg' is larger than 1048576 bytes"},
    };
    for (const Case& c : cases) {
        const NoDisplay noDisplay;
        ProgramRun run;
        ektest::writeFile(run.dir.file("version.dat"), "1\n");
        c.make(run.dir.file("ek.cfg"));
        run.result = ektest::runProcess({CLIENT_PROGRAM}, run.dir.path());
        EXPECT_EQ(run.result.exitCode, 1) << c.what;
        EXPECT_NE(run.result.err.find("EKReport::fatal: ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'"),
                  std::string::npos)
            << c.what;
        EXPECT_NE(run.log().find(c.reason), std::string::npos) << c.what;
    }
}

// Links and special files planted at the names the client reads and writes: the start goes on
// to the display, each is named in the log, and nothing outside the working folder changes.
TEST(ClientProgram, PlantedLinksAndSpecialFilesChangeNothingOutsideTheWorkingFolder)
{
    const ektest::TempDir outside;
    ektest::writeFile(outside.file("victim"), "keep me");
    const NoDisplay noDisplay;
    ProgramRun run;
    std::string error;
    ASSERT_TRUE(datagen::WriteDataSet(run.dir.path(), {}, error)) << error;
    ektest::writeFile(run.dir.file("ek.cfg"), "Sound=on\r\nHdUsage=min\r\nCacheSize=1\r\nCdRomDataPath=" +
                                                  run.dir.path() + "\r\n");
    ektest::writeFile(run.dir.file("version.dat"), "1\n");
    std::remove(run.dir.file("login.cfg").c_str());
    ektest::makeFifo(run.dir.file("login.cfg"));
    for (const char* list : {"ekbscene.lst", "ignore.lst"})
        std::remove(run.dir.file(list).c_str());
    ektest::makeFolder(run.dir.file("ekbscene.lst"));
    ektest::makeLink("/dev/zero", run.dir.file("ignore.lst"));
    for (const char* name : {"EKReport0.log", "cache0.ek", "chardata.mul"})
        ektest::makeLink(outside.file("victim"), run.dir.file(name));
    run.result = ektest::runProcess({CLIENT_PROGRAM}, run.dir.path());
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.err.find("linstuff,main: Failed to initialize 640x480x16 display.\n"), std::string::npos)
        << run.result.err;
    EXPECT_EQ(ektest::readFile(outside.file("victim")), "keep me");
    EXPECT_EQ(std::vector<std::string>{"victim"}, [&] {
        std::vector<std::string> names;
        for (const auto& entry : std::filesystem::directory_iterator(outside.path()))
            names.push_back(entry.path().filename().string());
        return names;
    }());
    const std::string log = run.log();
    for (const char* line : {"EKReport: 'EKReport0.log' was a link; replaced it by a file of its own",
                             "FileManager::open: './login.cfg' is not a regular file; not opened.\n",
                             "FileManager::open: './ekbscene.lst' is not a regular file; not opened.\n",
                             "FileManager::open: './ignore.lst' is not a regular file; not opened.\n",
                             "CMMF_Wr::Create(): removing './cache0.ek' left by an earlier run.\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
}

TEST(ClientProgram, AMissingLightFileIsFatalAndNamed)
{
    for (const char* missing : {"lightidx.mul", "light.mul"}) {
        const NoDisplay noDisplay;
        ProgramRun run;
        std::string error;
        ASSERT_TRUE(datagen::WriteDataSet(run.dir.path(), {}, error)) << error;
        ektest::writeFile(run.dir.file("ek.cfg"), "Sound=on\r\n");
        ektest::writeFile(run.dir.file("version.dat"), "1\n");
        ASSERT_EQ(std::remove(run.dir.file(missing).c_str()), 0) << missing;
        run.result = ektest::runProcess({CLIENT_PROGRAM}, run.dir.path());
        EXPECT_EQ(run.result.exitCode, 1) << missing;
        EXPECT_NE(run.result.err.find(std::string("EKReport::fatal: CApp::get_HDpath: currently no code support for "
                                                  "this hardware version of the client. '") +
                                      missing + "' was not found on any search path.\n"),
                  std::string::npos)
            << run.result.err;
    }
}

TEST(ClientEntry, RunsTheLoopUntilTheWindowClosesAndCleansUpInOrder)
{
    const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, "run"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    expectInOrder(run.result.out, {"OpenDisplay 640x480x15\n", "frame buffer deleted after", "speech line deleted, "
                                                                                               "socket deleted\n",
                                   "returned 0\n"});
    EXPECT_EQ(run.result.out.find("OpenDisplay 640x480x16"), std::string::npos);
    EXPECT_GE(numberAfter(run.result.out, "ticks "), 2);
    // Idle, the loop sleeps from tick to tick: about one pass per 50 ms tick in the 300 ms run,
    // not thousands of passes.
    const int passes = numberAfter(run.result.out, "frame buffer deleted after ");
    EXPECT_GE(passes, 4);
    EXPECT_LE(passes, 40);
    EXPECT_NE(run.result.out.find("repaint hook installed\n"), std::string::npos);

    const std::vector<std::string> run_and_stop = {
        "EKReport::message: CNetInfo::CNetInfo(): begin.\n",
        "EKReport::message: CInputWindow::CInputWindow(): begin.\n",
        "EKReport::message: LanguageManager::startup: begin.\n",
        "LanguageManager::startup: user language set to 'enu'.\n",
        "Main Program Loop. Start.\n",
        "Main Program Loop. Start.\n",
    };
    expectInOrder(run.log(), concat(concat(START_UP, run_and_stop), SHUT_DOWN));
}

TEST(ClientEntry, InputOnTheWindowsConnectionWakesTheSleepingLoopAtOnce)
{
    const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, "wake"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    // Twenty events 7 ms apart: a loop woken only by its 50 ms ticks would take them in three or
    // four passes; woken by the descriptor, it takes each in a pass of its own.
    EXPECT_GE(numberAfter(run.result.out, "passes with events "), 15) << run.result.out;
}

TEST(ClientEntry, FallsBackToTheOtherDepthWithoutAMessage)
{
    const ProgramRun run = runIn({{"ek.cfg", "use565=on\n"}, {"version.dat", "1\n"}}, {ENTRY_PROBE, "refuse-16"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    expectInOrder(run.result.out, {"OpenDisplay 640x480x16\n", "OpenDisplay 640x480x15\n", "returned 0\n"});
    EXPECT_EQ(run.result.err.find("Failed to initialize"), std::string::npos);
}

TEST(ClientEntry, BothDepthsRefusedEndsWithOneAfterDeletingTheFrameBuffer)
{
    const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, "refuse-all"});
    EXPECT_EQ(run.result.exitCode, 1);
    expectInOrder(run.result.out, {"OpenDisplay 640x480x15\n", "OpenDisplay 640x480x16\n", "frame buffer deleted",
                                   "returned 1\n"});
    EXPECT_NE(run.result.err.find("linstuff,main: Failed to initialize 640x480x16 display.\n"), std::string::npos);
    expectInOrder(run.log(), SHUT_DOWN);
}

TEST(ClientEntry, NoFrameBufferEndsWithOneAndNoMessage)
{
    const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, "no-frame-buffer"});
    EXPECT_EQ(run.result.exitCode, 1);
    EXPECT_NE(run.result.out.find("returned 1\n"), std::string::npos);
    EXPECT_EQ(run.result.err.find("Failed to initialize"), std::string::npos);
}

// Every hook, opener and interface table that the lower layers leave to the composition root is
// filled once the program runs, but for those listed as empty until their windows exist.
TEST(ClientEntry, FillsEveryHookOfTheLowerLayers)
{
    const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, "hooks"});
    ASSERT_EQ(run.result.exitCode, 0) << run.result.err;
    EXPECT_EQ(run.result.out.find("hook fault: "), std::string::npos) << run.result.out;
    EXPECT_GT(numberAfter(run.result.out, "hook tables checked "), 10);
}

// Closing the window, or quitting from the main menu, with windows open that show world objects
// or own effect sequences: every window goes before what it points at, nothing reads the data
// cache after it stopped, and the sanitizers find nothing.
TEST(ClientEntry, WindowsCloseBeforeWhatTheyShowAtTheEnd)
{
    for (const char* scenario : {"chest", "own-container", "sequence"}) {
        for (const char* end : {"close", "quit"}) {
            const ProgramRun run = runIn(WITH_LOGIN_SERVER, {ENTRY_PROBE, scenario, end});
            const std::string what = std::string(scenario) + " " + end;
            EXPECT_EQ(run.result.exitCode, 0) << what << "\n" << run.result.err;
            // The start's own line is the only error.
            EXPECT_EQ(run.result.err.find("EKReport::error", run.result.err.find("reached main!")), std::string::npos)
                << what << "\n" << run.result.err;
            EXPECT_EQ(run.result.err.find("Sanitizer"), std::string::npos) << what << "\n" << run.result.err;
            EXPECT_EQ(run.result.err.find("runtime error"), std::string::npos) << what << "\n" << run.result.err;
            expectInOrder(run.log(), SHUT_DOWN);
        }
    }
}

// A stop signal ends the run as the window's close does: the loop ends at once, the objects of the
// run are deleted and the exit chain stops every service, the log to its last line.
TEST(ClientEntry, StopSignalsCloseTheProgramInItsNormalOrder)
{
    for (const char* signal : {"SIGTERM", "SIGINT", "SIGHUP"}) {
        const ProgramRun run = runIn(INSTALLED, {ENTRY_PROBE, signal});
        EXPECT_EQ(run.result.exitCode, 0) << signal << run.result.err;
        EXPECT_LE(numberAfter(run.result.out, "frame buffer deleted after "), 2) << signal;
        expectInOrder(run.result.out, {"speech line deleted, socket deleted\n", "returned 0\n"});
        expectInOrder(run.log(), SHUT_DOWN);
    }
}

}  // namespace
