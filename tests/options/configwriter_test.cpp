// The settings file's whole-file writer: the lines it keeps byte for byte, the option lines in
// their forms, saving twice, the account password, missing, unreadable and unwritable files, the
// file's mode, and a round trip of every row through the reader as start-up reads the file.

#include <gtest/gtest.h>

#include <unistd.h>

#include <sys/resource.h>
#include <sys/stat.h>

#include <csignal>
#include <cstring>
#include <set>
#include <string>

#include "app/app.h"
#include "app/appfixture.h"
#include "app/config.h"
#include "app/settings.h"
#include "optionsnapshot.h"
#include "options/configwriter.h"
#include "options/optionstore.h"
#include "platform/soundmanager.h"
#include "recordingsounddevice.h"
#include "render/huemanager.h"

namespace {

using optionstest::Key;

constexpr const char* SEPARATOR = ";------------------------------\r\n";
// What every file holds below the separator while every row is at its default.
constexpr const char* ALWAYS_WRITTEN = "PopupHelpEnabled=on\r\nTranslationServer=on\r\nTranslationServerAutomatic=on\r\n";

class ConfigWriter : public InDirectoryTest {
protected:
    ConfigWriter()
    {
        optionstest::OptionSnapshot::AllDefaults();
        SoundManager::UseDevice(&device);
    }
    ~ConfigWriter() override
    {
        SoundManager::Disable();
        SoundManager::UseDevice(nullptr);
    }

    // Saves, then checks that the file is private.
    std::string Save()
    {
        SaveConfigOptions();
        struct stat status {};
        EXPECT_EQ(::stat(dir.file("ek.cfg").c_str(), &status), 0);
        EXPECT_EQ(status.st_mode & 0777, 0600u);
        return read("ek.cfg");
    }

    optionstest::OptionSnapshot snapshot;
    RecordingSoundDevice device;
};

TEST_F(ConfigWriter, KeepsEveryOtherLineWholeAndWritesTheOptionsBelowTheSeparator)
{
    const std::string longLine = "; " + std::string(400, 'x');
    write("ek.cfg", "; my settings\nAcctID=bob\r\nsound=on\r\nMouse=slow\r\n" + longLine +
                        "\r\nMusic=on\r\nSoundVol=255\r\n" + SEPARATOR + "Footsteps=off\r\n\r\n\r\n");
    // "sound=on" and "Mouse=slow" set Sound and MouseThread when the file is read: the rows follow
    // them, so that the later line holds what was applied.
    const std::string expected = "; my settings\r\nAcctID=bob\r\nsound=on\r\nMouse=slow\r\n" + longLine + "\r\n" +
                                 SEPARATOR + "Sound=on\r\n" + ALWAYS_WRITTEN + "MouseThread=on\r\n";
    EXPECT_EQ(Save(), expected);
    EXPECT_EQ(Save(), expected);
}

TEST_F(ConfigWriter, WritesChangedRowsInTheirForms)
{
    hackMusicOn = false;
    chatColorText = 0x7FFF;
    chatColorName = 0x7C00;
    HighlightColorArray[4] = 33;
    hackSoundVol = 100;
    chatFontNumber = 0;
    std::strcpy(languageStr, "Deutsch");
    SetSavedBoolConfigOption(Key("MouseThread$").chars(), false);
    SetSavedBoolConfigOption(Key("ReverseSpeakers$").chars(), true);
    EXPECT_EQ(Save(), std::string(SEPARATOR) + "Music=off\r\n" + ALWAYS_WRITTEN +
                          "ReverseSpeakers=on\r\nMouseThread=off\r\n"
                          "ChatColorName=#f80000\r\nChatColorText=#f8f8f8\r\nHighlightColorCriminal=-33\r\n"
                          "SoundVol=100\r\nChatFontNumber=0\r\nLanguage=Deutsch\r\n");
}

// A choice's text ends at its first line end, tab or form feed: it cannot add settings.
TEST_F(ConfigWriter, AChoiceCannotAddLines)
{
    std::strcpy(languageStr, "Deutsch\r\nSound=off");
    EXPECT_EQ(Save(), std::string(SEPARATOR) + ALWAYS_WRITTEN + "Language=Deutsch\r\n");
    std::strcpy(languageStr, "Deutsch\tSound=off");
    EXPECT_EQ(Save(), std::string(SEPARATOR) + ALWAYS_WRITTEN + "Language=Deutsch\r\n");
}

TEST_F(ConfigWriter, ARestartRowChangedBackIsWrittenNoMore)
{
    SetSavedBoolConfigOption(Key("UnicodeSpeech$").chars(), true);
    EXPECT_NE(Save().find("UnicodeSpeech=on\r\n"), std::string::npos);
    SetSavedBoolConfigOption(Key("UnicodeSpeech$").chars(), false);
    EXPECT_EQ(Save(), std::string(SEPARATOR) + ALWAYS_WRITTEN);
}

TEST_F(ConfigWriter, TheAccountPasswordStaysOnlyWhileItIsRemembered)
{
    write("ek.cfg", "AcctID=bob\r\nAcctPassword=scrambled\r\n");
    skipAcctLogin = true;
    EXPECT_EQ(Save(), std::string("AcctID=bob\r\nAcctPassword=scrambled\r\n") + SEPARATOR +
                          "RememberAcctPW=on\r\n" + ALWAYS_WRITTEN);
    skipAcctLogin = false;
    EXPECT_EQ(Save(), std::string("AcctID=bob\r\n") + SEPARATOR + ALWAYS_WRITTEN);
}

TEST_F(ConfigWriter, ALargerGameAreaWritesBothSizes)
{
    SetSavedRadioConfigOption(Key("GamePlayWindowSize").chars(), Key("800x600").chars());
    EXPECT_EQ(Save(), std::string(SEPARATOR) + ALWAYS_WRITTEN + "FullScreenRes=800x600\r\nGamePlayWindowSize=800x600\r\n");
}

TEST_F(ConfigWriter, AMissingFileIsWrittenWithTheOptionsAlone)
{
    hackMusicOn = false;
    ektest::LogWatch log;
    EXPECT_EQ(Save(), std::string(SEPARATOR) + "Music=off\r\n" + ALWAYS_WRITTEN);
    EXPECT_TRUE(log.contains("is missing; it is written with the options alone."));
    EXPECT_TRUE(log.contains("SaveConfigOptions: save character specific info.\n"));
    EXPECT_TRUE(ektest::fileExists(dir.file("chardata.mul")));
}

TEST_F(ConfigWriter, AFileThatCannotBeReadStaysAsItIs)
{
    ektest::makeFolder(dir.file("ek.cfg"));
    ektest::LogWatch log;
    SaveConfigOptions();
    struct stat status {};
    ASSERT_EQ(::stat(dir.file("ek.cfg").c_str(), &status), 0);
    EXPECT_TRUE(S_ISDIR(status.st_mode));
    EXPECT_TRUE(log.contains("SaveConfigOptions: cannot read"));
}

TEST_F(ConfigWriter, AFileWithoutReadPermissionStaysAsItIs)
{
    if (::geteuid() == 0)
        GTEST_SKIP() << "permissions do not bind the superuser";
    write("ek.cfg", "Sound=off\r\n");
    ::chmod(dir.file("ek.cfg").c_str(), 0);
    SaveConfigOptions();
    ::chmod(dir.file("ek.cfg").c_str(), 0600);
    EXPECT_EQ(read("ek.cfg"), "Sound=off\r\n");
}

// A write stopped before the new file is whole (the file-size limit) leaves the old one.
TEST_F(ConfigWriter, AFailedWriteLeavesTheOldFileWhole)
{
    const std::string old = "AcctID=bob\r\n";
    write("ek.cfg", old);
    hackMusicOn = false;
    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    const auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved;
    small.rlim_cur = 40;
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    SaveConfigOptions();
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);
    EXPECT_EQ(read("ek.cfg"), old);
}

// Every row at a value other than its default, saved, reset and read as start-up reads the file.
TEST_F(ConfigWriter, EveryRowReadsBackAsItWasApplied)
{
    for (const BOOL_CONFIG_OPTION& row : boolConfigOptions)
        *row.flag = !row.defaultValue;
    for (RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions) {
        row.pendingSet = true;
        row.pendingValue = !row.defaultValue;
    }
    for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
        *row.value = row.isHue ? row.defaultValue + 1 : row.defaultValue ^ 0x0421;
    for (const NUMBER_CONFIG_OPTION& row : sliderConfigOptions)
        *row.value = row.defaultValue + 1;
    for (const NUMBER_CONFIG_OPTION& row : unifontConfigOptions)
        *row.value = (row.defaultValue + 1) % 3;
    std::strcpy(fullScreenResStr, "1024x768");
    Save();

    optionstest::OptionSnapshot::AllDefaults();
    CApp::readConfig("ek.cfg", true);
    HueManager::ResolveHighlightColours();

    // What the program shows and writes but never reads back.
    const std::set<std::string> unread = {"TranslationServer", "TranslationServerAutomatic"};
    for (const BOOL_CONFIG_OPTION& row : boolConfigOptions) {
        if (!unread.contains(row.name)) {
            EXPECT_NE(*row.flag, row.defaultValue) << row.name;
        }
    }
    for (const RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions)
        EXPECT_NE(*row.flag, row.defaultValue) << row.name;
    for (const COLOR_CONFIG_OPTION& row : colorConfigOptions)
        EXPECT_EQ(*row.value, row.isHue ? row.defaultValue + 1 : row.defaultValue ^ 0x0421) << row.name;
    for (const NUMBER_CONFIG_OPTION& row : sliderConfigOptions)
        EXPECT_EQ(*row.value, row.defaultValue + 1) << row.name;
    for (const NUMBER_CONFIG_OPTION& row : unifontConfigOptions)
        EXPECT_EQ(*row.value, (row.defaultValue + 1) % 3) << row.name;
    EXPECT_STREQ(fullScreenResStr, "1024x768");
}

}  // namespace
