// The option store: keys matched unit by character, the restart rows' pending values, the side
// effects of setting, the limits the reader applies, the choice texts and the 800x600 rule, and
// which settings lines are the store's own.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "app/settings.h"
#include "optionsnapshot.h"
#include "options/optionstore.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "recordingsounddevice.h"
#include "render/circtrans.h"
#include "support/testsupport.h"

namespace {

using optionstest::Key;

// Starts each test from the defaults with a recording device in place of a real one. Member order
// matters: snapshot is built first and destroyed last, so the option values go back after
// everything else has been undone.
class OptionStore : public testing::Test {
protected:
    OptionStore()
    {
        // The snapshot member was built before this body ran, so it holds the values from before
        // the defaults were written.
        optionstest::OptionSnapshot::AllDefaults();
        SoundManager::UseDevice(&device);
    }
    ~OptionStore() override
    {
        // The device member still exists while this body runs. The manager has to let go of it
        // here, before it is destroyed and the pointer is left dangling.
        SoundManager::Disable();
        SoundManager::UseDevice(nullptr);
        helpGumpSettings = savedHelp;
        toolTipGumpFontNumber = savedToolTipFont;
        circTrans.SetRadius(savedRadius);
    }

    optionstest::OptionSnapshot snapshot;
    RecordingSoundDevice device;
    // Setting an option also changes these three values outside the tables, which the snapshot
    // does not cover. Their initialisers copy them before a test can change them.
    HELP_GUMP_SETTINGS savedHelp = helpGumpSettings;
    std::int32_t savedToolTipFont = toolTipGumpFontNumber;
    std::int32_t savedRadius = circTrans.radius;
};

// A key and the answer expected from each of the five IsValid functions, one per kind of option;
// restart rows count as onOff.
struct KeyCase {
    const char* key;
    bool onOff, colour, number, font, choice;
};

class KeyKinds : public OptionStore, public testing::WithParamInterface<KeyCase> {};

TEST_P(KeyKinds, AKeyNamesARowOnlyWhenEveryCharacterMatches)
{
    const KeyCase& c = GetParam();
    const USimStr key = Key(c.key);
    EXPECT_EQ(IsValidBoolConfigOption(key.chars()), c.onOff);
    EXPECT_EQ(IsValidColorConfigOption(key.chars()), c.colour);
    EXPECT_EQ(IsValidSliderConfigOption(key.chars()), c.number);
    EXPECT_EQ(IsValidUnifontConfigOption(key.chars()), c.font);
    EXPECT_EQ(IsValidRadioConfigOption(key.chars()), c.choice);
}

// Near misses surround each good key: another case, one character short, one too many. The $ is
// part of a restart row's key, so MouseThread$ is found and MouseThread is not, while an ordinary
// row such as Sound gains nothing from it. The % of %SpeechHue is needed in the same way. No row
// matches the empty key.
INSTANTIATE_TEST_SUITE_P(Keys, KeyKinds,
                         testing::Values(KeyCase{"Sound", true, false, false, false, false},
                                         KeyCase{"sound", false, false, false, false, false},
                                         KeyCase{"Soun", false, false, false, false, false},
                                         KeyCase{"SoundX", false, false, false, false, false},
                                         KeyCase{"MouseThread", false, false, false, false, false},
                                         KeyCase{"MouseThread$", true, false, false, false, false},
                                         KeyCase{"MouseThread$$", false, false, false, false, false},
                                         KeyCase{"Sound$", false, false, false, false, false},
                                         KeyCase{"%SpeechHue", false, true, false, false, false},
                                         KeyCase{"SpeechHue", false, false, false, false, false},
                                         KeyCase{"HighlightColorCriminal", false, true, false, false, false},
                                         KeyCase{"SoundVol", false, false, true, false, false},
                                         KeyCase{"ChatFontNumber", false, false, false, true, false},
                                         KeyCase{"Language", false, false, false, false, true},
                                         KeyCase{"", false, false, false, false, false}));

// An unknown key gives false, 0 or an empty text according to the kind, never a null text, and
// setting one does not ask for a restart.
TEST_F(OptionStore, UnknownKeysReadAsNothingAndSetNothing)
{
    const USimStr key = Key("Bogus");
    EXPECT_FALSE(GetSavedBoolConfigOption(key.chars()));
    EXPECT_EQ(GetSavedColorConfigOption(key.chars()), 0);
    EXPECT_EQ(GetDefaultSliderConfigOption(key.chars()), 0);
    EXPECT_STREQ(GetSavedRadioConfigOption(key.chars()), "");
    EXPECT_STREQ(GetDefaultRadioConfigOption(key.chars()), "");
    SetSavedBoolConfigOption(key.chars(), false);
    SetSavedSliderConfigOption(key.chars(), 5);
    EXPECT_FALSE(restartApply);
}

TEST_F(OptionStore, TheTablesHoldTheirRowsAndDefaults)
{
    EXPECT_EQ(std::string(boolConfigOptions[0].name), "Sound");
    EXPECT_TRUE(GetDefaultBoolConfigOption(Key("PopupHelpPersistant").chars()));
    // The table default and the value after AllDefaults differ for this one row: the default is
    // false, but AllDefaults then sets the variable to true. The next line therefore reads true.
    EXPECT_FALSE(GetDefaultBoolConfigOption(Key("TranslationServer").chars()));
    EXPECT_TRUE(GetSavedBoolConfigOption(Key("TranslationServer").chars()));
    EXPECT_TRUE(GetDefaultBoolConfigOption(Key("MouseThread$").chars()));
    EXPECT_EQ(GetDefaultColorConfigOption(Key("ChatColorConferenceMenuBackground").chars()), 0x0C63);
    EXPECT_EQ(GetDefaultColorConfigOption(Key("HighlightColorCanAttack").chars()), 946);
    EXPECT_EQ(GetDefaultSliderConfigOption(Key("ToolTipPreDelay").chars()), 1000);
    EXPECT_EQ(GetDefaultUnifontConfigOption(Key("ChatFontNumber").chars()), 2);
    EXPECT_STREQ(GetDefaultRadioConfigOption(Key("Language").chars()), "English");
}

TEST_F(OptionStore, ARestartRowKeepsItsFlagAndWritesDownWhatIsPending)
{
    const USimStr key = Key("MouseThread$");
    SetSavedBoolConfigOption(key.chars(), false);
    EXPECT_TRUE(restartApply);
    // The running flag stays as it was and only the pending value changes. The getter on the next
    // line answers with the pending value, so the two disagree until a restart.
    EXPECT_TRUE(mouseThread);
    EXPECT_FALSE(GetSavedBoolConfigOption(key.chars()));
    // Back to the start value: a change against what was pending, so a restart again.
    restartApply = false;
    SetSavedBoolConfigOption(key.chars(), true);
    EXPECT_TRUE(restartApply);
    EXPECT_TRUE(GetSavedBoolConfigOption(key.chars()));
    restartApply = false;
    // The pending value is already true, so this is no change and the restart flag stays clear.
    SetSavedBoolConfigOption(key.chars(), true);
    EXPECT_FALSE(restartApply);
}

TEST_F(OptionStore, SettingsTakeEffectAtOnce)
{
    // Sound is switched on first so that the false seen afterwards can only come from setting the
    // option.
    SoundManager::SetSoundOn(true);
    SetSavedBoolConfigOption(Key("Sound").chars(), false);
    EXPECT_FALSE(hackSoundOn);
    EXPECT_FALSE(SoundManager::isSoundOn);
    // Only the low byte reaches the sound manager: 0x1A0 is 416, and 416 - 256 leaves 160, or
    // 0xA0.
    SetSavedSliderConfigOption(Key("SoundVol").chars(), 0x1A0);
    EXPECT_EQ(SoundManager::soundVol, 0xA0);
    SetSavedBoolConfigOption(Key("PopupHelpSticky").chars(), true);
    EXPECT_TRUE(helpGumpSettings.sticky);
    SetSavedColorConfigOption(Key("PopupHelpTextColor").chars(), 0x1234);
    EXPECT_EQ(helpGumpSettings.helpTextColor, 0x1234);
    SetSavedSliderConfigOption(Key("CircleTransRadius").chars(), 100);
    EXPECT_EQ(circTrans.radius, 100);
    SetSavedUnifontConfigOption(Key("ToolTipFont").chars(), 2);
    EXPECT_EQ(toolTipGumpFontNumber, 2);
}

// The limited number has to land in two places, the option's own variable and the help settings
// copied from it. A delay of 5 becomes 100 and a font number of 9 becomes 2 in both.
TEST_F(OptionStore, NumbersAreLimitedAsTheReaderLimitsThem)
{
    SetSavedSliderConfigOption(Key("PopupHelpPreDelay").chars(), 5);
    EXPECT_EQ(popupHelpPreDelay, 100);
    EXPECT_EQ(helpGumpSettings.preDelay, 100u);
    SetSavedUnifontConfigOption(Key("PopupHelpTextFont").chars(), 9);
    EXPECT_EQ(popupHelpTextFont, 2);
    EXPECT_EQ(helpGumpSettings.helpTextFontNumber, 2);
}

TEST_F(OptionStore, TheCharacterHuesGoToTheCurrentSlotOnlyWhenItIsOne)
{
    CApp::currentChar = 2;
    // The hue is kept in 16 bits, so 0x10037 loses its top bit and 0x37 is stored in the current
    // hue, in slot 2 and in what the getter returns.
    SetSavedColorConfigOption(Key("%SpeechHue").chars(), 0x10037);
    EXPECT_EQ(CApp::speechHue, 0x37);
    EXPECT_EQ(CApp::speechHueList[2], 0x37);
    EXPECT_EQ(GetSavedColorConfigOption(Key("%SpeechHue").chars()), 0x37);
    // 7 is no slot of the list. The current hue still changes, but the list must not be written at
    // all, which the loop checks by looking for 44 in every slot.
    CApp::currentChar = 7;
    SetSavedColorConfigOption(Key("%EmoteHue").chars(), 44);
    EXPECT_EQ(CApp::emoteHue, 44);
    for (const std::uint16_t hue : CApp::emoteHueList)
        EXPECT_NE(hue, 44);
}

// The default is drawn afresh at each call, so no exact value can be expected. The range is
// checked on 50 draws, and differed stays false only if all of them equal the first one.
TEST_F(OptionStore, TheHueDefaultsAreRandomHuesOfOneToAThousand)
{
    bool differed = false;
    const int first = GetDefaultColorConfigOption(Key("%EmoteHue").chars());
    for (int i = 0; i < 50; ++i) {
        const int hue = GetDefaultColorConfigOption(Key("%EmoteHue").chars());
        EXPECT_GE(hue, 1);
        EXPECT_LE(hue, 1000);
        differed = differed || hue != first;
    }
    EXPECT_TRUE(differed);
}

TEST_F(OptionStore, AChoiceIsNarrowedAndCutToItsBuffer)
{
    // The literal is in two pieces because a hex escape runs on through every hex digit after it,
    // and would swallow the 800. Narrowing keeps the low byte of each unit, so the text comes out
    // as 1800x600.
    std::u16string wide = u"\x0131" u"800x600";  // the low byte of U+0131 is "1"
    SetSavedRadioConfigOption(Key("Language").chars(), reinterpret_cast<const std::uint16_t*>(wide.c_str()));
    EXPECT_STREQ(languageStr, "1800x600");
    // 700 characters are more than the buffer holds. The last byte is kept for the terminating
    // zero, so RADIO_TEXT_BYTES - 1 characters remain.
    const std::string longText(700, 'x');
    SetSavedRadioConfigOption(Key("Language").chars(), Key(longText.c_str()).chars());
    EXPECT_EQ(std::string(languageStr), std::string(RADIO_TEXT_BYTES - 1, 'x'));
    EXPECT_FALSE(restartApply);
}

TEST_F(OptionStore, ALargerGameAreaAsksForALargerScreen)
{
    ektest::LogWatch log;
    // The capital X shows two things at once: the size is recognised whatever the case, and the
    // text is stored as it was given. The screen size is raised with the store's own spelling,
    // 800x600.
    SetSavedRadioConfigOption(Key("GamePlayWindowSize").chars(), Key("800X600").chars());
    EXPECT_TRUE(restartApply);
    EXPECT_STREQ(gamePlayWindowSizeStr, "800X600");
    EXPECT_STREQ(fullScreenResStr, "800x600");
    EXPECT_TRUE(log.contains("SetSavedRadioConfigOption: cannot set 'GamePlayWindowSize' to '800x600' unless "
                             "'FullScreenRes' is at least '800x600'. Setting 'FullScreenRes=800x600'\n"));
    // The same size in another case is no change.
    restartApply = false;
    SetSavedRadioConfigOption(Key("GamePlayWindowSize").chars(), Key("800x600").chars());
    EXPECT_FALSE(restartApply);
    // Changing the screen size by itself asks for no restart, unlike the change of the game area
    // above.
    SetSavedRadioConfigOption(Key("FullScreenRes").chars(), Key("1024x768").chars());
    EXPECT_STREQ(fullScreenResStr, "1024x768");
    EXPECT_FALSE(restartApply);
}

// A line of the settings file and whether the store counts it as one of its own.
struct LineCase {
    const char* line;
    bool option;
};

class OptionLines : public testing::TestWithParam<LineCase> {};

TEST_P(OptionLines, AreTheSeparatorAndLinesWhoseKeyTheStoreWrites)
{
    EXPECT_EQ(IsConfigOptionLine(GetParam().line), GetParam().option) << GetParam().line;
}

// Blanks before the key are skipped, and a blank, a tab or = ends it. The key has to match in full
// and in case, so sound and Mouse are refused. What follows the key plays no part, as the negative
// hue shows. MouseThread is accepted with and without its $, although only the form with it is a
// valid key to the getters. The separator has to match exactly: a shorter one or one with a
// trailing blank is not the store's, and neither is a line with no key.
INSTANTIATE_TEST_SUITE_P(Lines, OptionLines,
                         testing::Values(LineCase{";------------------------------", true},
                                         LineCase{";------------------------------ ", false},
                                         LineCase{";-----", false},
                                         LineCase{"Sound=on", true},
                                         LineCase{"  Sound on", true},
                                         LineCase{"\tMusicVol\t=\t4", true},
                                         LineCase{"sound=on", false},
                                         LineCase{"Mouse=slow", false},
                                         LineCase{"OrderCache=on", false},
                                         LineCase{"MouseThread=off", true},
                                         LineCase{"MouseThread$=off", true},
                                         LineCase{"HighlightColorEnemy=-5", true},
                                         LineCase{"%SpeechHue=5", true},
                                         LineCase{"GamePlayWindowSize=800x600", true},
                                         LineCase{"AcctID=bob", false},
                                         LineCase{"; Sound=on", false},
                                         LineCase{"", false},
                                         LineCase{" = ", false}));

}  // namespace
