/*
 * Checks how the settings file "ek.cfg" is parsed, looked up, logged and refused. Each run writes
 * a file into a temporary folder, starts a separate probe process there with a comma-separated
 * list of names, and compares the exit code, the two output streams and the log left in the
 * folder. A process per run is needed because a failed load ends the program.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/testsupport.h"

namespace {

// Each case loads its own "ek.cfg" into an empty store in a fresh process.
struct Loaded {
    // The folder is kept beside the result because log() reads the file from it after load() has
    // returned.
    ektest::TempDir dir;
    ektest::ProcessResult result;
    std::string log() const { return ektest::readFile(dir.file("EKReport0.log")); }
};

// Each name in lookups is answered on standard output as "name=value", spelt as it was asked for,
// with "(null)" for a name that is not set.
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
    // Only the first "=" splits a line, and the spaces around it belong to the name and the value:
    // "UserLanguageCodeString = deu" is found only under the name with its trailing space, and its
    // value is " deu". A tab ends the value, a carriage return before the line end is dropped, and
    // the last line needs no line end. A line starting with ";" sets nothing, with or without the
    // semicolon in the name.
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
    // An empty line is reported as an error but does not end the program, while a comment line is
    // passed over. The file has two empty lines, so the message must occur twice; the second
    // search starts one character past the first hit so as not to find it again.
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
    // Masking applies to the log alone: a lookup still answers the real value.
    EXPECT_EQ(loaded.result.out, "Password=hunter2\nAcctPassword=swordfish\nFilterPassword=letmein\n");
    const std::string log = loaded.log();
    for (const char* secret : {"hunter2", "swordfish", "letmein"})
        EXPECT_EQ(log.find(secret), std::string::npos) << secret;
    // The log shows entries in two shapes, "name=value" and "name = value", and both must be
    // masked. The AcctID line shows that other values stay readable.
    EXPECT_NE(log.find(" Password=***\n"), std::string::npos);
    EXPECT_NE(log.find(" acctpassword = ***\n"), std::string::npos);
    EXPECT_NE(log.find(" AcctID=bob\n"), std::string::npos);
}

// Every form that the program takes as a password, however it is spaced, is masked in the log
// and on standard error (where a line without "=" is reported).
TEST(ConfigurationManager, EveryFormOfAPasswordLineIsMasked)
{
    for (const char* line : {"AcctPassword hunter2\n", " AcctPassword=hunter2\n", "AcctPassword = hunter2\n",
                             "=acctpassword=hunter2\n", "\fPassword hunter2 = more\n"}) {
        const Loaded loaded = load(line, "");
        EXPECT_EQ(loaded.result.exitCode, 0) << line;
        EXPECT_EQ(loaded.log().find("hunter2"), std::string::npos) << line << loaded.log();
        EXPECT_EQ(loaded.result.err.find("hunter2"), std::string::npos) << line << loaded.result.err;
        // The first letter is left out so that "Password" and "acctpassword" both match. Finding
        // the mask also proves that the line was logged at all, and that the secret is not missing
        // merely because nothing was written.
        EXPECT_NE(loaded.log().find("assword=***"), std::string::npos) << line;
    }
}

// Names are looked up and refused as duplicates by an index: a file of many keys loads whole and in
// its order, the first of two names differing in case winning.
TEST(ConfigurationManager, ManyKeysLoadInTheirOrderAndTheFirstOfEachNameWins)
{
    std::string file;
    for (int n = 0; n < 5000; ++n)
        file += "K" + std::to_string(n) + "=" + std::to_string(n) + "\n";
    // "k17" repeats K17 in another case, so it must be refused and the value stay 17.
    file += "k17=again\nLAST=1\n";
    const Loaded loaded = load(file, "k0,K4999,k17,last,K5000");
    EXPECT_EQ(loaded.result.exitCode, 0);
    EXPECT_EQ(loaded.result.out, "k0=0\nK4999=4999\nk17=17\nlast=1\nK5000=(null)\n");
    // LAST follows K4999 directly, so the refused "k17" left no entry between them.
    EXPECT_NE(loaded.log().find(" K4998 = 4998\n K4999 = 4999\n LAST = 1\n"), std::string::npos);
}

TEST(ConfigurationManager, LoadingBeforeTheStartOrWithoutTheFileIsFatal)
{
    const ektest::TempDir dir;
    // The file is present and readable here, so the missing start is the only cause left for the
    // failure.
    ektest::writeFile(dir.file("ek.cfg"), "A=1\n");
    const ektest::ProcessResult early = ektest::runProcess({FOUNDATION_PROBE, "config-before-start"}, dir.path());
    EXPECT_NE(early.exitCode, 0);
    EXPECT_EQ(early.err, "EKReport::fatal: ConfigurationManager::loadFromFile: !started\n");

    const ektest::TempDir empty;
    const ektest::ProcessResult missing = ektest::runProcess({FOUNDATION_PROBE, "config", "A"}, empty.path());
    EXPECT_NE(missing.exitCode, 0);
    EXPECT_EQ(missing.err, "EKReport::fatal: ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'\n");
}

// Each of these at "ek.cfg" ends the start with the missing file's fatal text at once, the
// fault named in the log: no spinning on a folder's read error, no wait for a FIFO's writer, no
// endless read of a device or of a 4 GiB file.
TEST(ConfigurationManager, ASettingsFileThatIsNoFileIsFatalAndNamed)
{
    struct Case {
        std::string what;
        void (*make)(const std::string& path);
        const char* reason;
    };
    // The reasons name "./ek.cfg", the path as joined with the search path, while the fatal text
    // names the bare "ek.cfg".
    std::vector<Case> cases;
    for (const ektest::NotAFile& entry : ektest::NOT_A_FILE)
        cases.push_back({entry.what, entry.make, "FileManager::open: './ek.cfg' is not a regular file; not opened.\n"});
    // The size is shifted as a uintmax_t because 1 << 32 does not fit an int. Cut to 32 bits it
    // would be 0, so a size check done in an int would take this file for an empty one.
    cases.push_back({"a sparse file of 4 GiB",
                     [](const std::string& path) { ektest::writeSparseFile(path, std::uintmax_t{1} << 32); },
                     "FileManager::openText: './ek.cfg' is larger than 1048576 bytes"});
    for (const Case& damaged : cases) {
        const ektest::TempDir dir;
        damaged.make(dir.file("ek.cfg"));
        const ektest::ProcessResult run = ektest::runProcess({FOUNDATION_PROBE, "config", "A"}, dir.path());
        EXPECT_NE(run.exitCode, 0) << damaged.what;
        // The text is searched for rather than compared whole, because the refusal of a file that
        // is too large writes a line of its own to standard error first.
        EXPECT_NE(run.err.find("EKReport::fatal: ConfigurationManager::loadFromFile: cannot open file 'ek.cfg'\n"),
                  std::string::npos)
            << damaged.what << ": " << run.err;
        EXPECT_NE(ektest::readFile(dir.file("EKReport0.log")).find(damaged.reason), std::string::npos)
            << damaged.what;
    }
}

}  // namespace
