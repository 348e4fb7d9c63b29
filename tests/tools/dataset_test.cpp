/*
 * Checks the generated data set as a whole, then the small settings files and the command line
 * program that writes them. Library tests call WriteDataSet into a temporary directory and compare
 * the result with the shared sample set, which they only read. The command test runs the program
 * as a separate process and judges it by its exit code, its error text and the files it leaves
 * behind.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "datagen/dataset.h"
#include "support/testsupport.h"
#include "tools/sampledata.h"

namespace {

using namespace sampletest;

std::vector<std::string> FileNames(const std::string& directory)
{
    // Paths are kept relative to the directory so that two sets in different places compare equal.
    // The sort is needed because directory iteration has no defined order.
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(directory))
        if (entry.is_regular_file())
            names.push_back(std::filesystem::relative(entry.path(), directory).string());
    std::sort(names.begin(), names.end());
    return names;
}

TEST(DataSet, WritesEveryFileTheClientOpens)
{
    // Only presence is checked here, and a missing name does not stop the loop, so one run lists
    // all the gaps.
    const char* required[] = {
        "map0.mul", "staidx0.mul", "statics0.mul", "verdata.mul", "regions.mul", "tiledata.mul",
        "multi.idx", "multi.mul", "animdata.mul", "artidx.mul", "art.mul", "anim.idx", "anim.mul",
        "soundidx.mul", "sound.mul", "texidx.mul", "texmaps.mul", "gumpidx.mul", "gumpart.mul",
        "skills.idx", "skills.mul", "hues.mul", "palette.mul", "animinfo.mul", "light.mul",
        "lightidx.mul", "radarcol.mul",
        "version.dat", "ek.cfg", "login.cfg", "keynames.txt", "macros.txt", "ignore.lst", "ekbscene.lst",
    };
    for (const char* name : required)
        EXPECT_TRUE(ektest::fileExists(SampleDir() + "/" + name)) << name;
}

TEST(DataSet, TheSameOptionsGiveTheSameBytes)
{
    // The names are compared before the contents, so a file that exists in only one of the sets
    // ends the test there. The bytes are compared inside EXPECT_TRUE, so a difference prints the
    // file's name and not its binary contents.
    const ektest::TempDir again;
    std::string error;
    ASSERT_TRUE(datagen::WriteDataSet(again.path(), {}, error)) << error;
    const std::vector<std::string> names = FileNames(SampleDir());
    ASSERT_EQ(FileNames(again.path()), names);
    for (const std::string& name : names)
        EXPECT_TRUE(ektest::readFile(again.file(name)) == SampleFile(name)) << name;
}

TEST(DataSet, AnUnwritableDirectoryIsReported)
{
    const ektest::TempDir dir;
    // A regular file stands where a parent directory is needed, so creating "plain/set" fails
    // whatever the user's permissions are. The error text must contain the path's name.
    ektest::writeFile(dir.file("plain"), "not a directory");
    std::string error;
    EXPECT_FALSE(datagen::WriteDataSet(dir.file("plain") + "/set", {}, error));
    EXPECT_NE(error.find("plain"), std::string::npos) << error;
}

TEST(SettingsWriter, LoginServerIsTheLoopbackAddressWithTheGivenPort)
{
    // The sample set shows the default port, and the second set shows that the first option
    // replaces it.
    EXPECT_EQ(SampleFile("login.cfg"), "LoginServer=127.0.0.1,2593\n");
    const ektest::TempDir dir;
    std::string error;
    ASSERT_TRUE(datagen::WriteDataSet(dir.path(), {7775}, error)) << error;
    EXPECT_EQ(ektest::readFile(dir.file("login.cfg")), "LoginServer=127.0.0.1,7775\n");
}

TEST(SettingsWriter, SettingsUseTheMaximumInstallAndThePatchFile)
{
    const std::string& settings = SampleFile("ek.cfg");
    EXPECT_NE(settings.find("HdUsage=max\n"), std::string::npos);
    EXPECT_NE(settings.find("UseVerData=on\n"), std::string::npos);
    // This line does not upset the search for "LoginServer=" below, since "File" stands between
    // the name and the equals sign.
    EXPECT_NE(settings.find("LoginServerFile=login.cfg\n"), std::string::npos);
    // Login servers belong in login.cfg; the client ignores them in ek.cfg.
    EXPECT_EQ(settings.find("LoginServer="), std::string::npos);
    EXPECT_FALSE(SampleFile("version.dat").empty());
}

TEST(MkdataCommand, WritesTheSetAndChecksItsArguments)
{
    const ektest::TempDir dir;
    // The target does not exist yet, so the run also has to create it.
    const std::string target = dir.file("set");
    ektest::ProcessResult run = ektest::runProcess({MKDATA_PROGRAM, target, "--port", "2600"}, dir.path());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    EXPECT_EQ(ektest::readFile(target + "/login.cfg"), "LoginServer=127.0.0.1,2600\n");
    // For the large map only the sizes are compared.
    EXPECT_TRUE(ektest::readFile(target + "/map0.mul").size() == SampleFile("map0.mul").size());
    // The layout of the run's character: its serial, then the combat style window minimized.
    EXPECT_EQ(ektest::readFile(target + "/desktop.ek3"),
              std::string("\x00\x01\x00\x00\x07\x68\x02\x00\x00\xc8\x01\x00\x00\x01", 14));

    // In turn: no directory, a port of 0, a port above 65535, a number with a letter after it, and
    // an unknown option. They must all give exit code 2 and the usage text.
    for (const std::vector<std::string>& bad : std::vector<std::vector<std::string>>{
             {MKDATA_PROGRAM}, {MKDATA_PROGRAM, target, "--port", "0"}, {MKDATA_PROGRAM, target, "--port", "70000"},
             {MKDATA_PROGRAM, target, "--port", "12x"}, {MKDATA_PROGRAM, target, "--speed", "1"}}) {
        run = ektest::runProcess(bad, dir.path());
        EXPECT_EQ(run.exitCode, 2) << bad.size();
        EXPECT_NE(run.err.find("usage: mkdata DIR"), std::string::npos);
    }
}

}  // namespace
