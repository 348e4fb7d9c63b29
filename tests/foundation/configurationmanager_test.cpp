#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "support/testsupport.h"

namespace {

// Each case loads its own "ek.cfg" into an empty store in a fresh process.
struct Loaded {
    ektest::TempDir dir;
    ektest::ProcessResult result;
    std::string log() const { return ektest::readFile(dir.file("EKReport0.log")); }
};

Loaded load(const std::string& file, const std::string& lookups)
{
    Loaded loaded;
    ektest::writeFile(loaded.dir.file("ek.cfg"), file);
    loaded.result = ektest::runProcess({FOUNDATION_PROBE, "config", lookups}, loaded.dir.path());
    return loaded;
}

TEST(ConfigurationManager, LineRules)
{
    struct Case {
        const char* file;
        const char* lookups;
        const char* answers;
    };
    const Case cases[] = {
        {"UserLanguageCodeString=deu\n", "userlanguagecodestring", "userlanguagecodestring=deu\n"},
        {"UserLanguageCodeString = deu\n", "UserLanguageCodeString,UserLanguageCodeString ",
         "UserLanguageCodeString=(null)\nUserLanguageCodeString = deu\n"},
        {"Volume=1\tthe remark\n", "volume", "volume=1\n"},
        {"Server=a=b\r\n", "server", "server=a=b\n"},
        {"Name=first\nNAME=second\n", "name", "name=first\n"},
        {"Last=line", "last", "last=line\n"},
        {"Empty=\n=nameless\n", "empty,", "empty=\n"},
        {";Hidden=1\n", "hidden,;Hidden", "hidden=(null)\n;Hidden=(null)\n"},
    };
    for (const Case& c : cases) {
        const Loaded loaded = load(c.file, c.lookups);
        EXPECT_EQ(loaded.result.exitCode, 0) << c.file;
        EXPECT_EQ(loaded.result.out, c.answers) << c.file;
    }
}

TEST(ConfigurationManager, DuplicateNameIsLoggedAndTheFirstValueStays)
{
    const Loaded loaded = load("Name=first\nname=second\n", "Name");
    EXPECT_EQ(loaded.result.out, "Name=first\n");
    EXPECT_NE(loaded.log().find("EKReport::warning: ConfigurationManager::addToList: 'name' already in list. will not "
                                "add.\n"),
              std::string::npos);
}

TEST(ConfigurationManager, CommentsAndEmptyLinesOnly)
{
    const Loaded loaded = load(";one\n\n;two\n\n", "");
    EXPECT_EQ(loaded.result.exitCode, 0);
    const std::string log = loaded.log();
    const std::string parseError = "EKReport::error: ConfigurationManager::Configuration::parseAndSet: cannot parse "
                                   "line ''\n";
    const std::size_t first = log.find(parseError);
    ASSERT_NE(first, std::string::npos);
    EXPECT_NE(log.find(parseError, first + 1), std::string::npos);
    EXPECT_NE(log.find("ConfigurationManager::report: no configurations are set.\n"), std::string::npos);
}

TEST(ConfigurationManager, ReportListsEntriesInFileOrder)
{
    const Loaded loaded = load("B=2\nA=1\n", "");
    EXPECT_NE(loaded.log().find("ConfigurationManager::report: the following configurations are set:\n"
                                " B = 2\n"
                                " A = 1\n"),
              std::string::npos);
}

TEST(ConfigurationManager, PasswordValuesNeverReachTheLog)
{
    const Loaded loaded = load("Password=hunter2\nacctpassword=swordfish\nFilterPassword=letmein\nAcctID=bob\n",
                               "Password,AcctPassword,FilterPassword");
    EXPECT_EQ(loaded.result.out, "Password=hunter2\nAcctPassword=swordfish\nFilterPassword=letmein\n");
    const std::string log = loaded.log();
    for (const char* secret : {"hunter2", "swordfish", "letmein"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    EXPECT_NE(log.find(" Password=***\n"), std::string::npos);
    EXPECT_NE(log.find(" acctpassword = ***\n"), std::string::npos);
    EXPECT_NE(log.find(" AcctID=bob\n"), std::string::npos);
}

TEST(ConfigurationManager, LoadingBeforeTheStartOrWithoutTheFileIsFatal)
{
    const ektest::TempDir dir;
    ektest::writeFile(dir.file("ek.cfg"), "A=1\n");
    const ektest::ProcessResult early = ektest::runProcess({FOUNDATION_PROBE, "config-before-start"}, dir.path());
    EXPECT_NE(early.exitCode, 0);
    EXPECT_EQ(early.err, "EKReport::fatal: ConfigurationManager::loadFromFile: !started\n");

    const ektest::TempDir empty;
    const ektest::ProcessResult missing = ektest::runProcess({FOUNDATION_PROBE, "config", "A"}, empty.path());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(missing.err, "EKReport::fatal: ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'\n");
}

// What stands at "ek.cfg" instead of a settings file, and the line that names the fault. Each
// ends the start with the missing file's fatal text at once: no spinning on a folder's read
// error, no wait for a FIFO's writer, no endless read of a device or of a 4 GiB file.
struct DamagedSettings {
    const char* what;
    void (*make)(const std::string& path);
    const char* reason;
};

const DamagedSettings DAMAGED_SETTINGS[] = {
    {"a folder", [](const std::string& path) { ASSERT_EQ(::mkdir(path.c_str(), 0700), 0); },
     "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"},
    {"a FIFO", [](const std::string& path) { ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0); },
     "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"},
    {"a link to /dev/zero", [](const std::string& path) { ASSERT_EQ(::symlink("/dev/zero", path.c_str()), 0); },
     "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"},
    {"a sparse file of 4 GiB",
     [](const std::string& path) {
         ektest::writeFile(path, "");
         std::filesystem::resize_file(path, std::uintmax_t{1} << 32);
     },
     "FileManager::openText: './ek.cfg' is larger than 1048576 bytes"},
};

TEST(ConfigurationManager, ASettingsFileThatIsNoFileIsFatalAndNamed)
{
    for (const DamagedSettings& damaged : DAMAGED_SETTINGS) {
        const ektest::TempDir dir;
        damaged.make(dir.file("ek.cfg"));
        const ektest::ProcessResult run = ektest::runProcess({FOUNDATION_PROBE, "config", "A"}, dir.path());
        EXPECT_NE(run.exitCode, 0) << damaged.what;
        EXPECT_NE(run.err.find("EKReport::fatal: ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'\n"),
                  std::string::npos)
            << damaged.what << ": " << run.err;
        EXPECT_NE(ektest::readFile(dir.file("EKReport0.log")).find(damaged.reason), std::string::npos)
            << damaged.what;
    }
}

}  // namespace
