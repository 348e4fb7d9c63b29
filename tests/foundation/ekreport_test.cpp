/*
 * Checks the logging service: which file a line lands in, what prefix it gets, what also reaches
 * standard error, and what happens when something else already stands at the log's name. Cases
 * that depend on starting, stopping or ending the service run a named scenario in a probe process
 * inside a temporary folder, and the files left there are read afterwards. Formatting and prefixes
 * are checked in the test process itself through a watch on its log.
 */
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "foundation/ekreport.h"
#include "support/testsupport.h"

namespace {

// The folder is kept with the result so that the log and the errata file can be read after the
// process has ended.
struct ProbeRun {
    ektest::TempDir dir;
    ektest::ProcessResult result;
    std::string log() const { return ektest::readFile(dir.file("EKReport0.log")); }
    std::string errata() const { return ektest::readFile(dir.file("EKErrata0.log")); }
};

// The prepare step runs after the folder is made and before the probe starts, so whatever it
// plants is already there when the log is opened. It is a plain function pointer, so a lambda
// passed here cannot capture anything.
ProbeRun runProbe(const std::string& scenario, void (*prepare)(const ektest::TempDir&) = nullptr)
{
    ProbeRun run;
    if (prepare != nullptr)
        prepare(run.dir);
    run.result = ektest::runProcess({FOUNDATION_PROBE, scenario}, run.dir.path());
    return run;
}

// A file outside the working folder that links planted at the log's name point to.
const ektest::TempDir& Outside()
{
    // Made on first use and shared from then on. The lambdas that plant links cannot capture a
    // folder, so they reach it through this function.
    static const ektest::TempDir outside;
    return outside;
}

const std::string START_LINES = "EKReport::message: EKReport: created file 'EKReport0.log' for writing.\n";

TEST(EKReport, LinesReachTheFileAtAnErrorAFlushAndTheEnd)
{
    const ProbeRun run = runProbe("buffered");
    ASSERT_EQ(run.result.exitCode, 0);
    // The log read after the exit shows the order of the lines but not when each one arrived, so
    // the probe has to report that itself while it runs.
    EXPECT_EQ(run.result.out, "0101");
    const std::string log = run.log();
    EXPECT_NE(log.find("EKReport::warning: held back\nEKReport::error: written out\nEKReport::message: later\nat "
                       "the end\n"),
              std::string::npos);
}

TEST(EKReport, LineBeforeStartOpensTheLogWithItsStartLines)
{
    const ProbeRun run = runProbe("log-before-start");
    ASSERT_EQ(run.result.exitCode, 0);
    // The whole log is compared: the service starts itself first, then notes that it had to, and
    // only then writes the line that caused it.
    EXPECT_EQ(run.log(),
              "EKReport::message: EKReport: created file 'EKReport0.log' for writing.\n"
              "EKReport::message: EKReport: starting up...\n"
              "EKReport::message: EKReport: started.\n"
              "EKReport::warning: EKReport::outputText: had to call 'start'\n"
              "EKReport::warning: first line\n");
    EXPECT_EQ(run.result.err, "");
}

TEST(EKReport, ErrorBeforeStartReachesStandardError)
{
    const ProbeRun run = runProbe("error-before-start");
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.err, "EKReport::error: to standard error\n");
    EXPECT_NE(run.log().find("EKReport::error: to standard error\n"), std::string::npos);
}

TEST(EKReport, LinesAfterStopGoToTheErrataFile)
{
    const ProbeRun run = runProbe("write-after-stop");
    ASSERT_EQ(run.result.exitCode, 0);
    const std::string log = run.log();
    EXPECT_NE(log.find("EKReport::message: EKReport: stopping...\n"), std::string::npos);
    EXPECT_EQ(log.find("after the stop"), std::string::npos);
    // A late line starts the service again under another file name, so the finished log gains
    // nothing. The stop that follows is answered with a warning, which lands in the errata file
    // too.
    EXPECT_EQ(run.errata(),
              "EKReport::message: EKReport: created file 'EKErrata0.log' for writing.\n"
              "EKReport::message: EKReport: started.\n"
              "EKReport::warning: EKReport::outputText: had to call 'start'\n"
              "EKReport::warning: after the stop\n"
              "EKReport::warning: EKReport::stop: already stopped!\n");
}

TEST(EKReport, SecondStartWarns)
{
    const ProbeRun run = runProbe("second-start");
    ASSERT_EQ(run.result.exitCode, 0);
    const std::string log = run.log();
    const std::string expectedTail = "EKReport::warning: EKReport::start: already started!\n"
                                     "EKReport::message: EKReport: started.\n";
    // Without this check a shorter log would make the subtraction below wrap around, and substr
    // would throw instead of the test failing cleanly.
    ASSERT_GE(log.size(), expectedTail.size());
    EXPECT_EQ(log.substr(log.size() - expectedTail.size()), expectedTail);
}

TEST(EKReport, RawLineHasNoPrefix)
{
    const ProbeRun run = runProbe("raw-line");
    const std::string log = run.log();
    ASSERT_GE(log.size(), 2u);
    // The line end in front of the "x" is the proof that no prefix precedes it.
    EXPECT_EQ(log.substr(log.size() - 3), "\nx\n");
}

TEST(EKReport, LongTextIsCutTo2046Characters)
{
    const ProbeRun run = runProbe("long-line");
    const std::string log = run.log();
    const std::string cut(2046, 'a');
    ASSERT_GE(log.size(), cut.size() + 1);
    // The line end before the text fixes the length: with 2047 characters kept, an "a" would stand
    // in its place. The log ends right after the text because the cut took the line's own end with
    // it.
    EXPECT_EQ(log.substr(log.size() - cut.size() - 1), "\n" + cut);
}

TEST(EKReport, FatalEndsWithoutTheShutdownChain)
{
    const ProbeRun run = runProbe("fatal");
    EXPECT_NE(run.result.exitCode, 0);
    // Signal 0 with a nonzero exit code means that the process exited by itself and was not
    // killed, as it would be by an abort.
    EXPECT_EQ(run.result.signal, 0);
    EXPECT_EQ(run.result.err, "EKReport::fatal: the end 7\n");
    EXPECT_NE(run.log().find("EKReport::fatal: the end 7\n"), std::string::npos);
    EXPECT_EQ(run.log().find("atexit chain ran"), std::string::npos);
}

TEST(EKReport, LevelsWriteTheirPrefixesAndOnlyErrorsReachStandardError)
{
    struct Case {
        void (*write)(const char*, ...);
        const char* prefix;
        bool toStderr;
    };
    const Case cases[] = {
        {EKReport::error, "EKReport::error: ", true},
        {EKReport::warning, "EKReport::warning: ", false},
        {EKReport::notice, "EKReport::notice: ", false},
        {EKReport::message, "EKReport::message: ", false},
        {EKReport::rawMessage, "", false},
    };
    for (const Case& level : cases) {
        // Each level gets a watch of its own, so the text compared below holds that level's line
        // alone.
        const ektest::LogWatch watch;
        testing::internal::CaptureStderr();
        level.write("level %s\n", "line");
        // Read the log before the capture ends: ending it allocates, and an empty capture makes
        // a zero-sized request that the heap remarks on in the log.
        const std::string logged = watch.text();
        const std::string err = testing::internal::GetCapturedStderr();
        const std::string line = std::string(level.prefix) + "level line\n";
        EXPECT_EQ(logged, line);
        EXPECT_EQ(err, level.toStderr ? line : "");
    }
}

TEST(EKReport, OutsideTextAsArgumentIsNotInterpreted)
{
    const ektest::LogWatch watch;
    // If the finished line were formatted a second time, "%s" and "%d" would read arguments that
    // do not exist and "%n" would write to memory.
    EKReport::warning("Test::name: '%s'\n", "%s%n%d");
    EXPECT_EQ(watch.text(), "EKReport::warning: Test::name: '%s%n%d'\n");
}

// A link or a hard link planted at the log's name is replaced by a log of the run's own; the
// file it named, outside the working folder, keeps its bytes.
TEST(EKReport, ALinkAtTheLogsNameIsReplacedAndItsTargetKept)
{
    // The warning is expected for symbolic links only; a hard link is a regular file like any
    // other and is replaced without one.
    struct Case {
        const char* what;
        void (*plant)(const ektest::TempDir&);
        bool warned;
    };
    const Case cases[] = {
        {"a symbolic link",
         [](const ektest::TempDir& dir) {
             // A fatal assertion leaves only the function it stands in, so if planting fails the
             // failure is recorded and the probe still runs.
             ASSERT_EQ(::symlink(Outside().file("victim").c_str(), dir.file("EKReport0.log").c_str()), 0);
         },
         true},
        {"a dangling symbolic link",
         [](const ektest::TempDir& dir) {
             ASSERT_EQ(::symlink(Outside().file("never-made").c_str(), dir.file("EKReport0.log").c_str()), 0);
         },
         true},
        {"a hard link",
         [](const ektest::TempDir& dir) {
             // A hard link can be made only within one file system, so both temporary folders must
             // lie on the same one.
             ASSERT_EQ(::link(Outside().file("victim").c_str(), dir.file("EKReport0.log").c_str()), 0);
         },
         false},
    };
    for (const Case& c : cases) {
        // The victim is written afresh for each case, so damage done in one case cannot show up in
        // the next.
        ektest::writeFile(Outside().file("victim"), "keep me");
        const ProbeRun run = runProbe("log-before-start", c.plant);
        ASSERT_EQ(run.result.exitCode, 0) << c.what;
        EXPECT_EQ(ektest::readFile(Outside().file("victim")), "keep me") << c.what;
        EXPECT_FALSE(ektest::fileExists(Outside().file("never-made"))) << c.what;
        struct stat status {};
        // lstat looks at the name itself; stat would follow a link left in place and report a
        // regular file.
        ASSERT_EQ(::lstat(run.dir.file("EKReport0.log").c_str(), &status), 0) << c.what;
        EXPECT_TRUE(S_ISREG(status.st_mode)) << c.what;
        // A count of 1 means that no other name shares the file. This is the check that catches a
        // hard link left in place, whose count would be 2.
        EXPECT_EQ(status.st_nlink, 1u) << c.what;
        const std::string log = run.log();
        // rfind with position 0 can match only at the very start, so the log must begin with the
        // creation line, with nothing of an older file before it.
        EXPECT_EQ(log.rfind(START_LINES, 0), 0u) << c.what;
        EXPECT_EQ(log.find("EKReport::warning: EKReport: 'EKReport0.log' was a link; replaced it by a file of its "
                           "own, the link's target untouched.\n") != std::string::npos,
                  c.warned)
            << c.what;
        EXPECT_NE(log.find("EKReport::warning: first line\n"), std::string::npos) << c.what;
    }
}

TEST(EKReport, TheLogIsWritableByItsOwnerOnlyWhateverTheUmask)
{
    // The umask belongs to the whole process and is inherited by the probe. At 0 it removes no
    // permission bits, so the mode seen below is the one the log was created with. It is put back
    // before the first assertion, which could leave the test early.
    const mode_t previous = ::umask(0);
    const ProbeRun run = runProbe("log-before-start");
    ::umask(previous);
    struct stat status {};
    ASSERT_EQ(::stat(run.dir.file("EKReport0.log").c_str(), &status), 0);
    // 0644 lets the owner write and everyone read; a file created with the usual 0666 would show
    // up here as writable by all.
    EXPECT_EQ(status.st_mode & 0777, 0644u);
}

TEST(EKReport, AFolderAtTheLogsNameIsLeftAloneAndErrorsStillReachStandardError)
{
    const ProbeRun run = runProbe("error-before-start", [](const ektest::TempDir& dir) {
        ASSERT_EQ(::mkdir(dir.file("EKReport0.log").c_str(), 0700), 0);
        // The file inside shows that the folder was neither emptied nor replaced.
        ektest::writeFile(dir.file("EKReport0.log") + "/inside", "kept");
    });
    ASSERT_EQ(run.result.exitCode, 0);
    EXPECT_EQ(run.result.err, "EKReport::error: to standard error\n");
    EXPECT_EQ(ektest::readFile(run.dir.file("EKReport0.log") + "/inside"), "kept");
}

}  // namespace
