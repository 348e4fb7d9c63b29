/*
 * Looks up options by key and reads or changes the variables behind them. Each kind of option has
 * a matching set of functions: whether a key is known, its current value, its default, and a
 * setter. They find a row through FindRow or FindRestartRow and then work through its pointer, so
 * the running value stays in the program's own variable. The setters add what a plain store would
 * miss: side effects by key, limits and mirrors for numbers, and restartApply for changes that
 * wait for a restart. IsConfigOptionLine reuses the same key tests to recognise lines of the
 * settings file.
 */
#include "options/optionstore.h"

#include <cstring>
#include <iterator>
#include <string_view>

#include "app/app.h"
#include "app/config.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/textcase.h"
#include "foundation/usimstr.h"
#include "platform/keydispatch.h"
#include "platform/platform.h"
#include "platform/soundmanager.h"
#include "render/circtrans.h"
#include "render/huemanager.h"

// Each default is read from its variable before main, while every variable still holds the value
// it was defined with (they are all constant-initialized, which happens before any dynamic
// initialization such as these tables'): a default is written down once, where its variable is.
BOOL_CONFIG_OPTION boolConfigOptions[] = {
    {"Sound", &hackSoundOn, hackSoundOn, false},
    {"Music", &hackMusicOn, hackMusicOn, false},
    {"Footsteps", &glb_fPlayFootsteps, glb_fPlayFootsteps, false},
    {"AllowPathfind", &allowPathfind, allowPathfind, false},
    {"HoldTabForCombat", &holdTabForCombat, holdTabForCombat, false},
    {"OffsetGumps", &offsetGumps, offsetGumps, false},
    {"AutoArrangeMinimized", &autoArrangeMinimized, autoArrangeMinimized, false},
    {"AssumePlayAsGhost", &assumePlayAsGhost, assumePlayAsGhost, false},
    {"UseCircleTrans", &useCircleTrans, useCircleTrans, false},
    {"ScaleBarkTimes", &scaleBarkTimes, scaleBarkTimes, false},
    {"FrameSkipping", &frameSkipping, frameSkipping, false},
    {"NotorietyQuery", &bNotorietyQuery, bNotorietyQuery, false},
    {"ShowIntroAnim", &doShowIntro, doShowIntro, false},
    {"OrderCacheOnStartup", &cacheOrderOnStartup, cacheOrderOnStartup, false},
    {"ChestOpening", &bChestOpening, bChestOpening, false},
    {"SaveJournal", &saveJournal, saveJournal, false},
    {"JournalSaveUnicode", &journalSaveUnicode, journalSaveUnicode, false},
    {"RememberAcctPW", &skipAcctLogin, skipAcctLogin, false},
    {"FilterPWOn", &filterPWOn, filterPWOn, false},
    {"ObscenityFilter", &obsceneFilterOn, obsceneFilterOn, false},
    {"FullScreen", &fFullScrn, fFullScrn, false},
    {"UseToolTips", &useToolTips, useToolTips, false},
    {"PopupHelpEnabled", &popupHelpEnabled, popupHelpEnabled, true},
    {"PopupHelpSticky", &popupHelpSticky, popupHelpSticky, false},
    {"PopupHelpPersistant", &popupHelpPersistant, popupHelpPersistant, false},
    // Starts on while its default is off, and is always written: the file says what was shown.
    {"TranslationServer", &translationServer, false, true},
    {"TranslationServerAutomatic", &translationServerAutomatic, translationServerAutomatic, true},
};
// A row added to a table needs its count in the header raised with it.
static_assert(std::size(boolConfigOptions) == NUM_BOOL_CONFIG_OPTIONS);

// The two literals in each row are pendingSet and pendingValue; the default comes last.
// pendingValue means nothing until pendingSet is true.
RESTART_BOOL_CONFIG_OPTION restartBoolConfigOptions[] = {
    {"Sound8Bit", &hackSound8Bit, false, false, hackSound8Bit},
    {"ReverseSpeakers", &reverseSpeakers, false, false, reverseSpeakers},
    {"UnicodeSpeech", &unicodeSpeech, false, false, unicodeSpeech},
    {"MouseThread", &mouseThread, false, false, mouseThread},
    {"PageFlip", &doPageFlip, false, false, doPageFlip},
    {"GDIFullScreen", &useGDI, false, false, useGDI},
    {"Use565", &use565, false, false, use565},
};
static_assert(std::size(restartBoolConfigOptions) == NUM_RESTART_BOOL_CONFIG_OPTIONS);

// The six highlight rows are hue numbers held in entries 1 to 6 of one array; entry 0 has no key
// here.
COLOR_CONFIG_OPTION colorConfigOptions[] = {
    {"ChatColorInput", &chatColorInput, chatColorInput, false},
    {"ChatColorMenuOption", &chatColorMenuOption, chatColorMenuOption, false},
    {"ChatColorName", &chatColorName, chatColorName, false},
    {"ChatColorText", &chatColorText, chatColorText, false},
    {"ChatColorMutedName", &chatColorMutedName, chatColorMutedName, false},
    {"ChatColorMutedText", &chatColorMutedText, chatColorMutedText, false},
    {"ChatColorOpsName", &chatColorOpsName, chatColorOpsName, false},
    {"ChatColorOpsText", &chatColorOpsText, chatColorOpsText, false},
    {"ChatColorSelfName", &chatColorSelfName, chatColorSelfName, false},
    {"ChatColorSelfText", &chatColorSelfText, chatColorSelfText, false},
    {"ChatColorSystemMessage", &chatColorSystemMessage, chatColorSystemMessage, false},
    {"ChatColorTextBackground", &chatColorTextBackground, chatColorTextBackground, false},
    {"ChatColorInputBackground", &chatColorInputBackground, chatColorInputBackground, false},
    {"ChatColorUserListBackground", &chatColorUserListBackground, chatColorUserListBackground, false},
    {"ChatColorConferenceMenuBackground", &chatColorConferenceMenuBackground, chatColorConferenceMenuBackground,
     false},
    {"ChatColorCommandMenuBackground", &chatColorCommandMenuBackground, chatColorCommandMenuBackground, false},
    {"ChatColorDialogBackground", &chatColorDialogBackground, chatColorDialogBackground, false},
    {"ToolTipTextColor", &toolTipTextColor, toolTipTextColor, false},
    {"HighlightColorInnocent", &HighlightColorArray[1], HighlightColorArray[1], true},
    {"HighlightColorFriend", &HighlightColorArray[2], HighlightColorArray[2], true},
    {"HighlightColorCanAttack", &HighlightColorArray[3], HighlightColorArray[3], true},
    {"HighlightColorCriminal", &HighlightColorArray[4], HighlightColorArray[4], true},
    {"HighlightColorEnemy", &HighlightColorArray[5], HighlightColorArray[5], true},
    {"HighlightColorMurderer", &HighlightColorArray[6], HighlightColorArray[6], true},
    {"PopupHelpTextColor", &popupHelpTextColor, popupHelpTextColor, false},
};
static_assert(std::size(colorConfigOptions) == NUM_COLOR_CONFIG_OPTIONS);

NUMBER_CONFIG_OPTION sliderConfigOptions[] = {
    {"SoundVol", &hackSoundVol, hackSoundVol},
    {"MusicVol", &hackMusicVol, hackMusicVol},
    {"BarkTimeModifier", &barkTimeModifier, barkTimeModifier},
    {"CircleTransRadius", &circTransRadius, circTransRadius},
    {"ToolTipPreDelay", &toolTipPreDelay, toolTipPreDelay},
    {"PopupHelpPreDelay", &popupHelpPreDelay, popupHelpPreDelay},
};
static_assert(std::size(sliderConfigOptions) == NUM_SLIDER_CONFIG_OPTIONS);

// These rows have the same type as the sliders but a table of their own, so a font key is unknown
// to the slider functions and a slider key to these.
NUMBER_CONFIG_OPTION unifontConfigOptions[] = {
    {"ChatFontNumber", &chatFontNumber, chatFontNumber},
    {"BarkFontNumber", &barkFontNumber, barkFontNumber},
    {"PopupHelpTextFont", &popupHelpTextFont, popupHelpTextFont},
    {"ToolTipFont", &toolTipFont, toolTipFont},
};
static_assert(std::size(unifontConfigOptions) == NUM_UNIFONT_CONFIG_OPTIONS);

// The second and third columns name the same buffer, but defaultText is a std::string and so takes
// a copy. Later writes to the buffer leave the default alone.
RADIO_CONFIG_OPTION radioConfigOptions[] = {
    {"FullScreenRes", fullScreenResStr, fullScreenResStr},
    {"GamePlayWindowSize", gamePlayWindowSizeStr, gamePlayWindowSizeStr},
    {"Language", languageStr, languageStr},
};
static_assert(std::size(radioConfigOptions) == NUM_RADIO_CONFIG_OPTIONS);

// The setters only ever raise this flag. Turning a restart row on and then off again leaves it
// true until the caller clears it.
bool restartApply = false;

namespace {

constexpr int HUE_CHOICES = 1000;
constexpr std::uint16_t RESTART_MARK = '$';
constexpr const char* FULL_SCREEN_RES = "FullScreenRes";
constexpr const char* GAME_PLAY_WINDOW_SIZE = "GamePlayWindowSize";
constexpr const char* SMALLEST_SCREEN = "640x480";
constexpr const char* LARGER_WINDOW = "800x600";

// The first `length` units of `key`, against the whole name, unit by character.
bool NameIs(const char* name, const std::uint16_t* key, std::size_t length)
{
    // Comparing lengths first means that a mere prefix never matches, and that the loop below
    // stays within both texts.
    if (key == nullptr || std::strlen(name) != length)
        return false;
    // The cast matters where char is signed: a name byte of 0x80 or above would otherwise turn
    // negative and equal no 16-bit unit.
    for (std::size_t i = 0; i < length; ++i)
        if (key[i] != static_cast<unsigned char>(name[i]))
            return false;
    return true;
}

std::size_t KeyLength(const std::uint16_t* key)
{
    std::size_t length = 0;
    // A null key counts as empty, so the lookups accept one and find nothing.
    while (key != nullptr && key[length] != 0)
        ++length;
    return length;
}

// Taking the table by reference keeps its size N, so one search serves each row type. The result
// points into the table itself, which lets setters change the row, and is null when no name
// matches.
template <typename Row, std::size_t N>
Row* FindRow(Row (&rows)[N], const std::uint16_t* key)
{
    const std::size_t length = KeyLength(key);
    for (Row& row : rows)
        if (NameIs(row.name, key, length))
            return &row;
    return nullptr;
}

// A restart row, named by its key followed by one "$".
RESTART_BOOL_CONFIG_OPTION* FindRestartRow(const std::uint16_t* key)
{
    const std::size_t length = KeyLength(key);
    // The test for an empty key must come first, since length - 1 would wrap round to a huge
    // index. For "Use565$" the length is 7, the mark is unit 6, and the first 6 units are compared
    // with "Use565". With "Use565$$" one mark is left over and nothing matches.
    if (length == 0 || key[length - 1] != RESTART_MARK)
        return nullptr;
    for (RESTART_BOOL_CONFIG_OPTION& row : restartBoolConfigOptions)
        if (NameIs(row.name, key, length - 1))
            return &row;
    return nullptr;
}

bool IsKey(const std::uint16_t* key, const char* name)
{
    return NameIs(name, key, KeyLength(key));
}

// The immediate effects of settings beyond their variable, by key; a key has at most one.
struct SideEffect {
    const char* key;
    // A plain function pointer is enough because the lambdas in the table capture nothing, which
    // also allows the table to be constexpr.
    void (*apply)(int value);
};

constexpr SideEffect SIDE_EFFECTS[] = {
    {"FullScreen", [](int value) { SetFullScreenMode(value); }},
    {"PopupHelpEnabled", [](int value) { helpGumpSettings.enabled = value != 0; }},
    {"PopupHelpSticky", [](int value) { helpGumpSettings.sticky = value != 0; }},
    {"PopupHelpPersistant", [](int value) { helpGumpSettings.persistant = value != 0; }},
    {"Sound", [](int value) { SoundManager::SetSoundOn(value != 0); }},
    {"CircleTransRadius", [](int value) { circTrans.SetRadius(value); }},
    {"SoundVol", [](int value) { SoundManager::SetSoundVol(static_cast<unsigned char>(value & 0xFF)); }},
};

// Keys are compared as 8-bit text because callers pass the row's own name, not the 16-bit key they
// were given. A name without an entry has no effect beyond its variable, and nothing happens here.
void ApplySideEffect(const char* key, int value)
{
    for (const SideEffect& effect : SIDE_EFFECTS)
        if (std::strcmp(effect.key, key) == 0) {
            effect.apply(value);
            return;
        }
}

// A number as the reader would store it, its mirrors (the popup help's and the tool tips' live
// settings) following it.
void SetNumberRow(const NUMBER_CONFIG_OPTION& row, int value)
{
    // The row's name is also the name of its directive, which selects the limits and the mirror.
    const Directive dir = getDirType(row.name);
    const std::int32_t limited = LimitDirectiveNumber(dir, value);
    // The side effect receives the limited number, so what takes effect and what is stored agree.
    ApplySideEffect(row.name, limited);
    *row.value = limited;
    // The mirror is told only which directive changed, not the new number, so this has to follow
    // the store.
    mirrorDirective(dir);
}

// The low byte of each unit, up to the buffer's room; a unit whose low byte is 0 ends the text.
std::string Narrowed(const std::uint16_t* value)
{
    std::string text;
    // Stopping at RADIO_TEXT_BYTES - 1 characters leaves room for the terminator that the setter
    // copies along. A null value gives the empty text. Narrowing drops the high byte, so unit
    // 0x0141 becomes 0x41, the letter A.
    for (std::size_t i = 0; value != nullptr && text.size() < RADIO_TEXT_BYTES - 1; ++i) {
        const auto c = static_cast<char>(value[i] & 0xFF);
        if (c == '\0')
            break;
        text += c;
    }
    return text;
}

// Returns the live buffer, so a caller sees a choice that was stored a moment ago. The empty text
// for an unknown name spares the comparisons a null pointer.
const char* RadioText(const char* name)
{
    for (const RADIO_CONFIG_OPTION& row : radioConfigOptions)
        if (std::strcmp(row.name, name) == 0)
            return row.text;
    return "";
}

// "800x600" is shown only on a screen of at least that size.
void KeepWindowWithinScreen()
{
    // Only this exact pair is corrected; other combinations of the two sizes pass unchanged. Both
    // comparisons ignore case.
    if (!equalsIgnoringCase(RadioText(FULL_SCREEN_RES), SMALLEST_SCREEN) ||
        !equalsIgnoringCase(RadioText(GAME_PLAY_WINDOW_SIZE), LARGER_WINDOW))
        return;
    EKReport::warning("SetSavedRadioConfigOption: cannot set 'GamePlayWindowSize' to '800x600' unless "
                      "'FullScreenRes' is at least '800x600'. Setting 'FullScreenRes=800x600'\n");
    // The setter takes 16-bit texts, so both constants are widened first. The two objects must
    // outlive the call that uses their characters.
    const USimStr screenKey(FULL_SCREEN_RES), larger(LARGER_WINDOW);
    // This calls back into the setter that called here. The nested call stores "800x600" as the
    // screen size and runs this check again, which then finds no "640x480" and returns, so the
    // recursion ends after one round.
    SetSavedRadioConfigOption(screenKey.chars(), larger.chars());
}

}  // namespace

bool IsValidBoolConfigOption(const std::uint16_t* key)
{
    // The two spellings do not overlap: "Sound" is found in the first table, while "Use565"
    // without its mark is found in neither.
    return FindRow(boolConfigOptions, key) != nullptr || FindRestartRow(key) != nullptr;
}

bool GetSavedBoolConfigOption(const std::uint16_t* key)
{
    if (const BOOL_CONFIG_OPTION* row = FindRow(boolConfigOptions, key))
        return *row->flag;
    // Once a value is pending, the options window sees the requested setting, although the flag
    // still shows what this run uses.
    if (const RESTART_BOOL_CONFIG_OPTION* row = FindRestartRow(key))
        return row->pendingSet ? row->pendingValue : *row->flag;
    // False is also a genuine setting. A caller that must tell it from an unknown key has to ask
    // IsValidBoolConfigOption.
    return false;
}

bool GetDefaultBoolConfigOption(const std::uint16_t* key)
{
    if (const BOOL_CONFIG_OPTION* row = FindRow(boolConfigOptions, key))
        return row->defaultValue;
    if (const RESTART_BOOL_CONFIG_OPTION* row = FindRestartRow(key))
        return row->defaultValue;
    return false;
}

void SetSavedBoolConfigOption(const std::uint16_t* key, bool value)
{
    if (BOOL_CONFIG_OPTION* row = FindRow(boolConfigOptions, key)) {
        // The effect runs while the flag still holds its former value, and runs even when the new
        // value is the same.
        ApplySideEffect(row->name, value ? 1 : 0);
        *row->flag = value;
        return;
    }
    RESTART_BOOL_CONFIG_OPTION* row = FindRestartRow(key);
    if (row == nullptr)
        return;
    // Compares with the latest request, not just the flag. With the flag off, a first request for
    // on raises restartApply; a second request for on matches the pending value and does not raise
    // it.
    const bool standing = row->pendingSet ? row->pendingValue : *row->flag;
    if (value != standing)
        restartApply = true;
    row->pendingSet = true;
    row->pendingValue = value;
}

bool IsValidColorConfigOption(const std::uint16_t* key)
{
    return FindRow(colorConfigOptions, key) != nullptr || IsKey(key, SPEECH_HUE_KEY) || IsKey(key, EMOTE_HUE_KEY);
}

int GetSavedColorConfigOption(const std::uint16_t* key)
{
    if (const COLOR_CONFIG_OPTION* row = FindRow(colorConfigOptions, key))
        return *row->value;
    if (IsKey(key, SPEECH_HUE_KEY))
        return CApp::speechHue;
    if (IsKey(key, EMOTE_HUE_KEY))
        return CApp::emoteHue;
    return 0;
}

int GetDefaultColorConfigOption(const std::uint16_t* key)
{
    if (const COLOR_CONFIG_OPTION* row = FindRow(colorConfigOptions, key))
        return row->defaultValue;
    if (IsKey(key, SPEECH_HUE_KEY) || IsKey(key, EMOTE_HUE_KEY))
        return random(HUE_CHOICES) + 1;
    return 0;
}

void SetSavedColorConfigOption(const std::uint16_t* key, int value)
{
    if (COLOR_CONFIG_OPTION* row = FindRow(colorConfigOptions, key)) {
        *row->value = value;
        // Unlike a number, a colour is stored as given, without limits, before its mirror is
        // updated.
        mirrorDirective(getDirType(row->name));
        return;
    }
    // Past the next check the key is one of the two hue keys, so speech being false means emote.
    const bool speech = IsKey(key, SPEECH_HUE_KEY);
    if (!speech && !IsKey(key, EMOTE_HUE_KEY))
        return;
    // Keeps the low 16 bits, so 65537 is stored as 1.
    const auto hue = static_cast<std::uint16_t>(value & 0xFFFF);
    (speech ? CApp::speechHue : CApp::emoteHue) = hue;
    // The slot comes from the settings file; one outside the five lists keeps the running hue only.
    if (CApp::currentChar >= 0 && CApp::currentChar < CApp::NUM_CHARACTER_SLOTS)
        (speech ? CApp::speechHueList : CApp::emoteHueList)[CApp::currentChar] = hue;
}

bool IsValidSliderConfigOption(const std::uint16_t* key)
{
    return FindRow(sliderConfigOptions, key) != nullptr;
}

int GetSavedSliderConfigOption(const std::uint16_t* key)
{
    const NUMBER_CONFIG_OPTION* row = FindRow(sliderConfigOptions, key);
    // An unknown key reads as 0, which does not by itself tell it from a stored 0.
    return row != nullptr ? *row->value : 0;
}

int GetDefaultSliderConfigOption(const std::uint16_t* key)
{
    const NUMBER_CONFIG_OPTION* row = FindRow(sliderConfigOptions, key);
    return row != nullptr ? row->defaultValue : 0;
}

void SetSavedSliderConfigOption(const std::uint16_t* key, int value)
{
    // The row is const, but the variable its pointer leads to is not, so SetNumberRow can still
    // write the number.
    if (const NUMBER_CONFIG_OPTION* row = FindRow(sliderConfigOptions, key))
        SetNumberRow(*row, value);
}

bool IsValidUnifontConfigOption(const std::uint16_t* key)
{
    return FindRow(unifontConfigOptions, key) != nullptr;
}

int GetSavedUnifontConfigOption(const std::uint16_t* key)
{
    const NUMBER_CONFIG_OPTION* row = FindRow(unifontConfigOptions, key);
    return row != nullptr ? *row->value : 0;
}

int GetDefaultUnifontConfigOption(const std::uint16_t* key)
{
    const NUMBER_CONFIG_OPTION* row = FindRow(unifontConfigOptions, key);
    return row != nullptr ? row->defaultValue : 0;
}

void SetSavedUnifontConfigOption(const std::uint16_t* key, int value)
{
    // Fonts share the sliders' path. No font key has an entry in SIDE_EFFECTS, so only the limit,
    // the store and the mirror apply.
    if (const NUMBER_CONFIG_OPTION* row = FindRow(unifontConfigOptions, key))
        SetNumberRow(*row, value);
}

bool IsValidRadioConfigOption(const std::uint16_t* key)
{
    return FindRow(radioConfigOptions, key) != nullptr;
}

const char* GetSavedRadioConfigOption(const std::uint16_t* key)
{
    const RADIO_CONFIG_OPTION* row = FindRow(radioConfigOptions, key);
    return row != nullptr ? row->text : "";
}

const char* GetDefaultRadioConfigOption(const std::uint16_t* key)
{
    const RADIO_CONFIG_OPTION* row = FindRow(radioConfigOptions, key);
    return row != nullptr ? row->defaultText.c_str() : "";
}

void SetSavedRadioConfigOption(const std::uint16_t* key, const std::uint16_t* value)
{
    // An own 8-bit copy is made first, so its length is known to fit before the row's buffer is
    // touched.
    const std::string text = Narrowed(value);
    RADIO_CONFIG_OPTION* row = FindRow(radioConfigOptions, key);
    if (row != nullptr) {
        // Must come before the copy below, while the buffer still holds the old choice. A change
        // of case alone, such as "800X600" for "800x600", does not ask for a restart.
        if (IsKey(key, GAME_PLAY_WINDOW_SIZE) && !equalsIgnoringCase(text.c_str(), row->text))
            restartApply = true;
        // Copies the terminator too: at most 511 characters and one more byte, which exactly fills
        // a buffer of RADIO_TEXT_BYTES.
        std::memcpy(row->text, text.c_str(), text.size() + 1);
    }
    // Either choice can complete the forbidden pair, so the check follows both. Setting the screen
    // back to "640x480" under an "800x600" window is undone here at once.
    KeepWindowWithinScreen();
}

bool IsConfigOptionLine(const char* line)
{
    // The separator has no key, so the whole line is compared before any token is taken.
    if (std::strcmp(line, OPTIONS_SEPARATOR) == 0)
        return true;
    const std::string_view token = ConfigLineKey(line);
    if (token.empty())
        return false;
    // A string_view need not end in a 0, so the token is copied into a string before it is
    // widened.
    USimStr key(std::string(token).c_str());
    const std::uint16_t* const units = key.chars();
    if (IsValidBoolConfigOption(units) || IsValidColorConfigOption(units) || IsValidSliderConfigOption(units) ||
        IsValidUnifontConfigOption(units) || IsValidRadioConfigOption(units))
        return true;
    // Restart rows appear in the file without their mark but are looked up with it: "Use565" fails
    // the tests above and is found as "Use565$". The characters are asked for again after the
    // append, since units was taken from the shorter text.
    key += RESTART_MARK;
    return IsValidBoolConfigOption(key.chars());
}
