/*
 * Turns the "key=value" lines of a settings file into the program's global settings, and writes
 * single settings back to "ek.cfg". On reading, each line is split in place, its key is looked up
 * without regard to case, and setCfgDirective offers the value to the table-driven settings, then
 * to the popup-help group, then to the special cases. Saving changes only the file: it reads the
 * whole text, replaces the directive's last line or appends one, and writes everything back. Both
 * directions rest on CfgTable. Values are stored as their lines are read, so the order of lines
 * matters where two keys write one setting.
 */
#include "app/config.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <unordered_map>

#include "app/app.h"
#include "app/loginservers.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "foundation/textcopy.h"
#include "app/textlines.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/textcase.h"
#include "platform/keydispatch.h"
#include "platform/keymap.h"
#include "platform/pixellayout.h"
#include "platform/platform.h"
#include "platform/safefile.h"
#include "platform/soundmanager.h"

// The loops over this table stop at the null key, so that row must stay last. The spelling here is
// also the one written to the file when a setting is saved.
const CfgTableRow CfgTable[] = {
    {"CdRomDataPath", CFG_CDROM_DATA_PATH},
    {"CacheSize", CFG_CACHE_SIZE},
    {"HdUsage", CFG_HD_USAGE},
    {"PlayerName", CFG_PLAYER_NAME},
    {"Password", CFG_PASSWORD},
    {"Sound", CFG_SOUND},
    {"SoundVol", CFG_SOUND_VOL},
    {"Music", CFG_MUSIC},
    {"MusicVol", CFG_MUSIC_VOL},
    {"ObscenityFilter", CFG_OBSCENITY_FILTER},
    {"ObsceneWord", CFG_OBSCENE_WORD},
    {"FilterPassword", CFG_FILTER_PASSWORD},
    {"PageFlip", CFG_PAGE_FLIP},
    {"GDIFullScreen", CFG_GDI_FULL_SCREEN},
    {"FrameCounter", CFG_FRAME_COUNTER},
    {"SavePassword", CFG_SAVE_PASSWORD},
    {"FullScreen", CFG_FULL_SCREEN},
    {"FullScreenRes", CFG_FULL_SCREEN_RES},
    {"GamePlayWindowSize", CFG_GAME_PLAY_WINDOW_SIZE},
    {"UserLanguageCodeString", CFG_USER_LANGUAGE_CODE_STRING},
    {"UserCentral", CFG_USER_CENTRAL},
    {"ShowIntroAnim", CFG_SHOW_INTRO_ANIM},
    {"use565", CFG_USE_565},
    {"autoLogIn", CFG_AUTO_LOG_IN},
    {"OrderCache", CFG_ORDER_CACHE},
    {"OrderCacheOnStartup", CFG_ORDER_CACHE_ON_STARTUP},
    {"RememberAcctPW", CFG_REMEMBER_ACCT_PW},
    {"LoginServerFile", CFG_LOGIN_SERVER_FILE},
    {"LoginServer", CFG_LOGIN_SERVER},
    {"BackupLoginServer", CFG_BACKUP_LOGIN_SERVER},
    {"AcctID", CFG_ACCT_ID},
    {"AcctLastName", CFG_ACCT_LAST_NAME},
    {"AcctPassword", CFG_ACCT_PASSWORD},
    {"NextLoginKey", CFG_NEXT_LOGIN_KEY},
    {"DefaultChar", CFG_DEFAULT_CHAR},
    {"Mouse", CFG_MOUSE},
    {"MouseThread", CFG_MOUSE_THREAD},
    {"UseVerData", CFG_USE_VER_DATA},
    {"ChestOpening", CFG_CHEST_OPENING},
    {"SaveJournal", CFG_SAVE_JOURNAL},
    {"JournalSaveFile", CFG_JOURNAL_SAVE_FILE},
    {"JournalSaveUnicode", CFG_JOURNAL_SAVE_UNICODE},
    {"NotorietyQuery", CFG_NOTORIETY_QUERY},
    {"UseCircleTrans", CFG_USE_CIRCLE_TRANS},
    {"CircleTransRadius", CFG_CIRCLE_TRANS_RADIUS},
    {"CircleTransPos", CFG_CIRCLE_TRANS_POS},
    {"FilterPWOn", CFG_FILTER_PW_ON},
    {"Footsteps", CFG_FOOTSTEPS},
    {"ShowTips", CFG_SHOW_TIPS},
    {"LastTip", CFG_LAST_TIP},
    {"CurrentVer", CFG_CURRENT_VER},
    {"BarkTimeModifier", CFG_BARK_TIME_MODIFIER},
    {"ScaleBarkTimes", CFG_SCALE_BARK_TIMES},
    {"CombatHueColor", CFG_COMBAT_HUE_COLOR},
    {"FrameSkipping", CFG_FRAME_SKIPPING},
    {"AllowPathfind", CFG_ALLOW_PATHFIND},
    {"HoldTabForCombat", CFG_HOLD_TAB_FOR_COMBAT},
    {"OffsetGumps", CFG_OFFSET_GUMPS},
    {"AutoArrangeMinimized", CFG_AUTO_ARRANGE_MINIMIZED},
    {"UnicodeSpeech", CFG_UNICODE_SPEECH},
    {"AltKeyModNum", CFG_ALT_KEY_MOD_NUM},
    {"Sound8Bit", CFG_SOUND_8BIT},
    {"ReverseSpeakers", CFG_REVERSE_SPEAKERS},
    {"ChatColorSelfText", CFG_CHAT_COLOR_SELF_TEXT},
    {"ChatColorSelfName", CFG_CHAT_COLOR_SELF_NAME},
    {"ChatColorOpsText", CFG_CHAT_COLOR_OPS_TEXT},
    {"ChatColorOpsName", CFG_CHAT_COLOR_OPS_NAME},
    {"ChatColorMutedText", CFG_CHAT_COLOR_MUTED_TEXT},
    {"ChatColorMutedName", CFG_CHAT_COLOR_MUTED_NAME},
    {"ChatColorText", CFG_CHAT_COLOR_TEXT},
    {"ChatColorName", CFG_CHAT_COLOR_NAME},
    {"ChatColorMenuOption", CFG_CHAT_COLOR_MENU_OPTION},
    {"ChatColorInput", CFG_CHAT_COLOR_INPUT},
    {"ChatColorSystemMessage", CFG_CHAT_COLOR_SYSTEM_MESSAGE},
    {"ChatColorConferenceMenuBackground", CFG_CHAT_COLOR_CONFERENCE_MENU_BACKGROUND},
    {"ChatColorCommandMenuBackground", CFG_CHAT_COLOR_COMMAND_MENU_BACKGROUND},
    {"ChatColorUserListBackground", CFG_CHAT_COLOR_USER_LIST_BACKGROUND},
    {"ChatColorTextBackground", CFG_CHAT_COLOR_TEXT_BACKGROUND},
    {"ChatColorInputBackground", CFG_CHAT_COLOR_INPUT_BACKGROUND},
    {"ChatColorDialogBackground", CFG_CHAT_COLOR_DIALOG_BACKGROUND},
    {"ChatFontNumber", CFG_CHAT_FONT_NUMBER},
    {"ChatSpaceWidth", CFG_CHAT_SPACE_WIDTH},
    {"ChatAntiAlias", CFG_CHAT_ANTI_ALIAS},
    {"BarkFontNumber", CFG_BARK_FONT_NUMBER},
    {"ProfileColor1", CFG_PROFILE_COLOR1},
    {"ProfileColor2", CFG_PROFILE_COLOR2},
    {"HighlightColorInnocent", CFG_HIGHLIGHT_COLOR_INNOCENT},
    {"HighlightColorFriend", CFG_HIGHLIGHT_COLOR_FRIEND},
    {"HighlightColorCanAttack", CFG_HIGHLIGHT_COLOR_CAN_ATTACK},
    {"HighlightColorCriminal", CFG_HIGHLIGHT_COLOR_CRIMINAL},
    {"HighlightColorEnemy", CFG_HIGHLIGHT_COLOR_ENEMY},
    {"HighlightColorMurderer", CFG_HIGHLIGHT_COLOR_MURDERER},
    {"AssumePlayAsGhost", CFG_ASSUME_PLAY_AS_GHOST},
    {"UseToolTips", CFG_USE_TOOL_TIPS},
    {"ToolTipPreDelay", CFG_TOOL_TIP_PRE_DELAY},
    {"ToolTipFont", CFG_TOOL_TIP_FONT},
    {"ToolTipTextColor", CFG_TOOL_TIP_TEXT_COLOR},
    {"PopupHelpEnabled", CFG_POPUP_HELP_ENABLED},
    {"PopupHelpPreDelay", CFG_POPUP_HELP_PRE_DELAY},
    {"PopupHelpTextColor", CFG_POPUP_HELP_TEXT_COLOR},
    {"PopupHelpTextFont", CFG_POPUP_HELP_TEXT_FONT},
    {"PopupHelpSticky", CFG_POPUP_HELP_STICKY},
    {"PopupHelpPersistant", CFG_POPUP_HELP_PERSISTANT},
    {"CensorFlesh", CFG_CENSOR_FLESH},
    {"CensorBlood", CFG_CENSOR_BLOOD},
    {"CensoredBloodColor", CFG_CENSORED_BLOOD_COLOR},
    {"TranslationServer", CFG_TRANSLATION_SERVER},
    {"TranslationServerIPAddress", CFG_TRANSLATION_SERVER_IP_ADDRESS},
    {"TranslationServerTranslatorName", CFG_TRANSLATION_SERVER_TRANSLATOR_NAME},
    {"TranslationServerSystranNFWMarker", CFG_TRANSLATION_SERVER_SYSTRAN_NFW_MARKER},
    {"TranslationServerSystranTopicalGlossaries", CFG_TRANSLATION_SERVER_SYSTRAN_TOPICAL_GLOSSARIES},
    {"TranslationServerSystranDocumentType", CFG_TRANSLATION_SERVER_SYSTRAN_DOCUMENT_TYPE},
    {"TranslationServerAutomatic", CFG_TRANSLATION_SERVER_AUTOMATIC},
    {"AllowWindowResize", CFG_ALLOW_WINDOW_RESIZE},
    {"SpamLimit", CFG_SPAM_LIMIT},
    {"FileManagerAddSearchPath", CFG_FILE_MANAGER_ADD_SEARCH_PATH},
    {"GMHelpQueueLinesPerRequest", CFG_GM_HELP_QUEUE_LINES_PER_REQUEST},
    {"GMHelpQueueMaxCharactersPerLine", CFG_GM_HELP_QUEUE_MAX_CHARACTERS_PER_LINE},
    {nullptr, CFG_UNKNOWN},
};

// Adding a row breaks the build until this number is raised with it.
static_assert(std::size(CfgTable) == 119, "one row per key and the end row");

namespace {

constexpr const char* CONFIG_FILE = "ek.cfg";

// The module's name in its log lines.
constexpr const char* MODULE_PATH = "shared/base/config";

// A key ends at one of these; a value only at the last four.
constexpr const char* KEY_DELIMITERS = " \t\n\r\f=";
constexpr const char* VALUE_DELIMITERS = "\t\n\r\f";

// Lower bound of both hover delays: a configured 0 is stored as 100.
constexpr std::int32_t MIN_DELAY_MS = 100;
// A flood limit below one character a second would divide by zero or never let speech through.
constexpr std::int32_t MIN_SPAM_LIMIT = 1;
// Highest font number for tool tips and popup help: 0, 1 and 2 are kept, 7 becomes 2.
constexpr std::int32_t MAX_FONT = 2;
constexpr int NUM_CHARACTER_SLOTS = CApp::NUM_CHARACTER_SLOTS;

// Set once GDIFullScreen was read, so that a later PageFlip "gdi" leaves useGDI alone.
bool gdiFullScreenGiven = false;

// A setting that is on for "on" or "yes" and off for any other word, "true" and "1" included.
struct SwitchSetting {
    Directive directive;
    bool* target;
};

// setCfgDirective stops at the first table that knows a directive, so a case for one of these in
// the later switches would not run.
constexpr SwitchSetting SWITCH_SETTINGS[] = {
    {CFG_SOUND, &hackSoundOn},
    {CFG_MUSIC, &hackMusicOn},
    {CFG_OBSCENITY_FILTER, &obsceneFilterOn},
    {CFG_FRAME_COUNTER, &frameCounter},
    {CFG_FULL_SCREEN, &fFullScrn},
    {CFG_SHOW_INTRO_ANIM, &doShowIntro},
    {CFG_AUTO_LOG_IN, &autoLogIn},
    {CFG_ORDER_CACHE_ON_STARTUP, &cacheOrderOnStartup},
    {CFG_REMEMBER_ACCT_PW, &skipAcctLogin},
    {CFG_USE_VER_DATA, &bUseVerData},
    {CFG_CHEST_OPENING, &bChestOpening},
    {CFG_SAVE_JOURNAL, &saveJournal},
    {CFG_JOURNAL_SAVE_UNICODE, &journalSaveUnicode},
    {CFG_NOTORIETY_QUERY, &bNotorietyQuery},
    {CFG_USE_CIRCLE_TRANS, &useCircleTrans},
    {CFG_FILTER_PW_ON, &filterPWOn},
    {CFG_FOOTSTEPS, &glb_fPlayFootsteps},
    {CFG_SHOW_TIPS, &glb_fShowTips},
    {CFG_SCALE_BARK_TIMES, &scaleBarkTimes},
    {CFG_FRAME_SKIPPING, &frameSkipping},
    {CFG_ALLOW_PATHFIND, &allowPathfind},
    {CFG_HOLD_TAB_FOR_COMBAT, &holdTabForCombat},
    {CFG_OFFSET_GUMPS, &offsetGumps},
    {CFG_AUTO_ARRANGE_MINIMIZED, &autoArrangeMinimized},
    {CFG_UNICODE_SPEECH, &unicodeSpeech},
    {CFG_SOUND_8BIT, &hackSound8Bit},
    {CFG_REVERSE_SPEAKERS, &reverseSpeakers},
    {CFG_CHAT_ANTI_ALIAS, &chatAntiAlias},
    {CFG_ASSUME_PLAY_AS_GHOST, &assumePlayAsGhost},
    {CFG_USE_TOOL_TIPS, &useToolTips},
    {CFG_CENSOR_FLESH, &censorFlesh},
    {CFG_CENSOR_BLOOD, &censorBlood},
};

// A number, limited to minimum-maximum.
struct NumberSetting {
    Directive directive;
    std::int32_t* target;
    // Both bounds are inclusive and go to std::clamp, which requires that the minimum is not above
    // the maximum.
    std::int32_t minimum;
    std::int32_t maximum;
};

// Rows with INT32_MIN and INT32_MAX take any number; the others are limited when read, for example
// a SpamLimit of 0 becomes 1.
constexpr NumberSetting NUMBER_SETTINGS[] = {
    {CFG_CACHE_SIZE, &CApp::cacheSize, INT32_MIN, INT32_MAX},
    {CFG_SOUND_VOL, &hackSoundVol, INT32_MIN, INT32_MAX},
    {CFG_MUSIC_VOL, &hackMusicVol, INT32_MIN, INT32_MAX},
    {CFG_LAST_TIP, &glb_LastTip, INT32_MIN, INT32_MAX},
    {CFG_CURRENT_VER, &glb_CurrentVer, INT32_MIN, INT32_MAX},
    {CFG_BARK_TIME_MODIFIER, &barkTimeModifier, INT32_MIN, INT32_MAX},
    {CFG_ALT_KEY_MOD_NUM, &altKeyModNum, INT32_MIN, INT32_MAX},
    {CFG_CHAT_FONT_NUMBER, &chatFontNumber, INT32_MIN, INT32_MAX},
    {CFG_CHAT_SPACE_WIDTH, &chatSpaceWidth, INT32_MIN, INT32_MAX},
    {CFG_BARK_FONT_NUMBER, &barkFontNumber, INT32_MIN, INT32_MAX},
    {CFG_SPAM_LIMIT, &spamLimit, MIN_SPAM_LIMIT, INT32_MAX},
    {CFG_CIRCLE_TRANS_RADIUS, &circTransRadius, INT32_MIN, INT32_MAX},
    {CFG_TOOL_TIP_PRE_DELAY, &toolTipPreDelay, MIN_DELAY_MS, INT32_MAX},
    {CFG_TOOL_TIP_FONT, &toolTipFont, 0, MAX_FONT},
    {CFG_POPUP_HELP_PRE_DELAY, &popupHelpPreDelay, MIN_DELAY_MS, INT32_MAX},
    {CFG_POPUP_HELP_TEXT_FONT, &popupHelpTextFont, 0, MAX_FONT},
};

// A setting whose text goes through GetColorVal, so the target receives either a 15-bit pixel or a
// negative number kept as given.
struct ColourSetting {
    Directive directive;
    std::int32_t* target;
};

constexpr ColourSetting COLOUR_SETTINGS[] = {
    {CFG_COMBAT_HUE_COLOR, &combatHueColor},
    {CFG_CHAT_COLOR_SELF_TEXT, &chatColorSelfText},
    {CFG_CHAT_COLOR_SELF_NAME, &chatColorSelfName},
    {CFG_CHAT_COLOR_OPS_TEXT, &chatColorOpsText},
    {CFG_CHAT_COLOR_OPS_NAME, &chatColorOpsName},
    {CFG_CHAT_COLOR_MUTED_TEXT, &chatColorMutedText},
    {CFG_CHAT_COLOR_MUTED_NAME, &chatColorMutedName},
    {CFG_CHAT_COLOR_TEXT, &chatColorText},
    {CFG_CHAT_COLOR_NAME, &chatColorName},
    {CFG_CHAT_COLOR_MENU_OPTION, &chatColorMenuOption},
    {CFG_CHAT_COLOR_INPUT, &chatColorInput},
    {CFG_CHAT_COLOR_SYSTEM_MESSAGE, &chatColorSystemMessage},
    {CFG_CHAT_COLOR_CONFERENCE_MENU_BACKGROUND, &chatColorConferenceMenuBackground},
    {CFG_CHAT_COLOR_COMMAND_MENU_BACKGROUND, &chatColorCommandMenuBackground},
    {CFG_CHAT_COLOR_USER_LIST_BACKGROUND, &chatColorUserListBackground},
    {CFG_CHAT_COLOR_TEXT_BACKGROUND, &chatColorTextBackground},
    {CFG_CHAT_COLOR_INPUT_BACKGROUND, &chatColorInputBackground},
    {CFG_CHAT_COLOR_DIALOG_BACKGROUND, &chatColorDialogBackground},
    {CFG_PROFILE_COLOR1, &profileColor1},
    {CFG_PROFILE_COLOR2, &profileColor2},
    {CFG_TOOL_TIP_TEXT_COLOR, &toolTipTextColor},
    {CFG_POPUP_HELP_TEXT_COLOR, &popupHelpTextColor},
    {CFG_CENSORED_BLOOD_COLOR, &censoredBloodColor},
};

// A text copied into a fixed array; `scrambled` texts are unscrambled first.
struct TextSetting {
    Directive directive;
    char* target;
    // Size of the array with its terminator: a longer value is cut to capacity - 1 characters.
    std::size_t capacity;
    bool scrambled;
};

// The capacities come from sizeof, which is right only while each target is a real array; for a
// pointer it would give the size of the pointer.
const TextSetting TEXT_SETTINGS[] = {
    {CFG_CDROM_DATA_PATH, CApp::CdRomPath, sizeof CApp::CdRomPath, false},
    {CFG_PLAYER_NAME, CApp::name, sizeof CApp::name, false},
    {CFG_PASSWORD, CApp::password, sizeof CApp::password, true},
    {CFG_FILTER_PASSWORD, CApp::filterPassword, sizeof CApp::filterPassword, true},
    {CFG_FULL_SCREEN_RES, fullScreenResStr, sizeof fullScreenResStr, false},
    {CFG_ACCT_ID, CApp::acctFirstName, sizeof CApp::acctFirstName, false},
    {CFG_ACCT_LAST_NAME, CApp::acctLastName, sizeof CApp::acctLastName, false},
    {CFG_ACCT_PASSWORD, CApp::acctPassword, sizeof CApp::acctPassword, true},
};

// The highlight colour of each notoriety level.
constexpr Directive HIGHLIGHT_SETTINGS[] = {
    CFG_HIGHLIGHT_COLOR_INNOCENT, CFG_HIGHLIGHT_COLOR_FRIEND, CFG_HIGHLIGHT_COLOR_CAN_ATTACK,
    CFG_HIGHLIGHT_COLOR_CRIMINAL, CFG_HIGHLIGHT_COLOR_ENEMY,  CFG_HIGHLIGHT_COLOR_MURDERER,
};

bool isSwitchOn(const char* value)
{
    return equalsIgnoringCase(value, "on") || equalsIgnoringCase(value, "yes");
}

// Accepts more words than isSwitchOn; the popup-help group and AllowWindowResize use it.
bool isTrueWord(const char* value)
{
    return isSwitchOn(value) || equalsIgnoringCase(value, "true") || equalsIgnoringCase(value, "1");
}

// Not the opposite of isTrueWord: a word such as "maybe" is neither true nor false, and the
// callers depend on that third case.
bool isFalseWord(const char* value)
{
    return equalsIgnoringCase(value, "no") || equalsIgnoringCase(value, "off") ||
           equalsIgnoringCase(value, "false") || equalsIgnoringCase(value, "0");
}

// Reading stops at the first character that is not part of a number: "12abc" gives 12, and a text
// without digits gives 0.
std::int32_t parseNumber(const char* value)
{
    return static_cast<std::int32_t>(std::strtol(value, nullptr, 10));
}

// The result is terminated even when the value is cut to fit.
void copyText(char* target, std::size_t capacity, const char* value)
{
    std::snprintf(target, capacity, "%s", value);
}

// The target owns its text, so it must be null or come from new[]. The old text is freed before
// the copy is made, therefore value must not point into it.
void replaceCopy(char*& target, const char* value)
{
    delete[] target;
    target = CopyText(value);
}

// The array is taken by reference so that its length is known here. Returns the first row with the
// directive, or null.
template <typename Setting, std::size_t N>
const Setting* findSetting(const Setting (&settings)[N], Directive dir)
{
    for (const Setting& setting : settings)
        if (setting.directive == dir)
            return &setting;
    return nullptr;
}

// The simple forms; false when the directive is not one of them.
bool setTableDirective(Directive dir, char* value)
{
    // The return value tells that the directive belongs to a table, not that its value made sense:
    // "Sound=maybe" returns true and turns sound off. No directive is in two tables, so the order
    // of these lookups does not affect the result.
    if (const SwitchSetting* setting = findSetting(SWITCH_SETTINGS, dir)) {
        *setting->target = isSwitchOn(value);
        return true;
    }
    // The limits are applied through LimitDirectiveNumber, so that a number from the file and one
    // from any other caller obey the same range.
    if (const NumberSetting* setting = findSetting(NUMBER_SETTINGS, dir)) {
        *setting->target = LimitDirectiveNumber(dir, parseNumber(value));
        return true;
    }
    if (const ColourSetting* setting = findSetting(COLOUR_SETTINGS, dir)) {
        *setting->target = GetColorVal(value);
        return true;
    }
    if (const TextSetting* setting = findSetting(TEXT_SETTINGS, dir)) {
        // The text is unscrambled in the caller's buffer before it is copied, so the target holds
        // the plain password and the buffer must be writable.
        if (setting->scrambled)
            UnEncryptROT13(value);
        copyText(setting->target, setting->capacity, value);
        return true;
    }
    // The levels are stored from index 1: innocent goes to entry 1 and murderer to entry 6. Entry
    // 0 is not written here.
    for (std::size_t level = 0; level < std::size(HIGHLIGHT_SETTINGS); ++level)
        if (HIGHLIGHT_SETTINGS[level] == dir) {
            // A hue number (negative) is kept as it is; a colour gets its lowest bit, which keeps a
            // configured black apart from "not given".
            const std::int32_t colour = GetColorVal(value);
            // "#000000" is pixel 0 and is stored as 1, "#0000FF" is 31 and stays 31, and "-5"
            // stays -5.
            HighlightColorFixup[level + 1] = colour < 0 ? colour : colour | 1;
            return true;
        }
    return false;
}

// Reads a comma-separated list, which strtok cuts up in place. The flag is cleared first, so a
// list without "startup" turns it off. OrderCacheOnStartup writes the same flag, and the later of
// the two lines decides.
void setOrderCache(char* value)
{
    cacheOrderOnStartup = false;
    for (char* item = std::strtok(value, ","); item != nullptr; item = std::strtok(nullptr, ","))
        if (equalsIgnoringCase(item, "startup"))
            cacheOrderOnStartup = true;
}

// Expects four numbers joined by dots, then a comma and the port. Unless all five are read, the
// address and the port both keep their former values.
void setUserCentral(const char* value)
{
    unsigned int a = 0, b = 0, c = 0, d = 0, port = 0;
    if (std::sscanf(value, "%u.%u.%u.%u,%u", &a, &b, &c, &d, &port) != 5)
        return;
    userCentralIP = PackAddress(a, b, c, d);
    userCentralPort = static_cast<std::uint16_t>(port);
}

void setDefaultChar(const char* value)
{
    char* end = nullptr;
    const long slot = std::strtol(value, &end, 10);
    // The end pointer tells a real 0 from a text without digits, which strtol also turns into 0. A
    // slot outside 0 to NUM_CHARACTER_SLOTS - 1 leaves the current one unchanged.
    if (end != value && slot >= 0 && slot < NUM_CHARACTER_SLOTS)
        CApp::currentChar = static_cast<std::int32_t>(slot);
}

// "320,200" sets x to 320 and y to 200. The comma must follow the first number directly, otherwise
// neither coordinate changes; a missing second number counts as 0.
void setCircleTransPos(const char* value)
{
    char* end = nullptr;
    const long x = std::strtol(value, &end, 10);
    if (end == value || *end != ',')
        return;
    const long y = std::strtol(end + 1, nullptr, 10);
    circTransCentreX = static_cast<std::int32_t>(x);
    circTransCentreY = static_cast<std::int32_t>(y);
}

// The directives whose effect is more than storing one value.
void setSpecialDirective(Directive dir, char* value)
{
    // Directives that neither the tables nor the popup-help group took arrive here; one without a
    // case is ignored.
    switch (dir) {
    case CFG_HD_USAGE:
        CApp::hdConfig = equalsIgnoringCase(value, "max") ? 1 : 0;
        break;
    case CFG_PAGE_FLIP:
        // "gdi" is not a switch word, so it turns page flipping off and selects GDI instead. With
        // the flag, an explicit GDIFullScreen wins in either order: a later one overwrites useGDI,
        // and an earlier one blocks this assignment.
        doPageFlip = isSwitchOn(value);
        if (equalsIgnoringCase(value, "gdi") && !gdiFullScreenGiven)
            useGDI = true;
        break;
    case CFG_GDI_FULL_SCREEN:
        useGDI = isSwitchOn(value);
        gdiFullScreenGiven = true;
        break;
    case CFG_SAVE_PASSWORD:
        CApp::fSavePW = isSwitchOn(value) ? 1 : 0;
        break;
    case CFG_USER_CENTRAL:
        setUserCentral(value);
        break;
    case CFG_USE_565:
        ResetPixelLayout555();
        use565 = isSwitchOn(value);
        break;
    case CFG_ORDER_CACHE:
        setOrderCache(value);
        break;
    case CFG_LOGIN_SERVER_FILE:
        replaceCopy(CApp::alternateLoginServerFilename, value);
        break;
    case CFG_LOGIN_SERVER:
    case CFG_BACKUP_LOGIN_SERVER:
        // Both kinds of server go through the same call; the second argument marks the backup.
        AddLoginServer(value, dir == CFG_BACKUP_LOGIN_SERVER);
        break;
    case CFG_NEXT_LOGIN_KEY:
        // Only the low byte is kept: 258 becomes 2.
        CApp::nextLoginKey = static_cast<std::uint8_t>(parseNumber(value));
        break;
    case CFG_DEFAULT_CHAR:
        setDefaultChar(value);
        break;
    case CFG_MOUSE:
        // Words other than "slow" and "fast" change nothing here, whereas MouseThread below treats
        // any word it does not know as off. Both write mouseThread, so the later line wins.
        if (equalsIgnoringCase(value, "slow"))
            mouseThread = false;
        else if (equalsIgnoringCase(value, "fast"))
            mouseThread = true;
        break;
    case CFG_MOUSE_THREAD:
        mouseThread = isSwitchOn(value) || equalsIgnoringCase(value, "fast");
        break;
    case CFG_CIRCLE_TRANS_POS:
        setCircleTransPos(value);
        break;
    case CFG_JOURNAL_SAVE_FILE:
        // Naming a journal file also turns saving on, even after an earlier "SaveJournal=off"; a
        // later one turns it off again.
        replaceCopy(journalFileName, value);
        saveJournal = true;
        break;
    default:
        break;
    }
}

// The popup-help words, whose true and false forms act differently.
bool setPopupHelpDirective(Directive dir, const char* value)
{
    // True means that the directive was handled here, whatever the value was; setCfgDirective then
    // stops.
    switch (dir) {
    case CFG_POPUP_HELP_ENABLED:
        popupHelpEnabled = isTrueWord(value);
        helpGumpSettings.enabled = popupHelpEnabled;
        // Set for any value, so a configured "off" can be told from a key that is absent.
        helpGumpSettings.configMentionedPopupHelpEnabled = true;
        return true;
    case CFG_POPUP_HELP_STICKY:
        popupHelpSticky = isTrueWord(value);
        // Only a true word is carried over to the help settings; any other leaves their sticky
        // flag as it was.
        if (popupHelpSticky)
            helpGumpSettings.sticky = true;
        return true;
    case CFG_POPUP_HELP_PERSISTANT:
        // The reverse of the sticky case: any word that is not false counts as on, and only a
        // false word is carried over.
        popupHelpPersistant = !isFalseWord(value);
        if (!popupHelpPersistant)
            helpGumpSettings.persistant = false;
        return true;
    case CFG_ALLOW_WINDOW_RESIZE:
        // A word that is neither true nor false leaves the present choice in place.
        if (isTrueWord(value))
            allowWindowResize = true;
        else if (isFalseWord(value))
            allowWindowResize = false;
        return true;
    case CFG_FILE_MANAGER_ADD_SEARCH_PATH:
        FileManager::addSearchPath(value, true, false);
        return true;
    default:
        return false;
    }
}

// Splits a line into key and value in place; false when either is missing.
bool splitLine(char* line, char*& key, char*& value)
{
    // Both results point into the line itself, which is cut with terminators. "  PlayerName=Bob
    // Smith\r\n" gives the key "PlayerName" and the value "Bob Smith".
    key = line + std::strspn(line, KEY_DELIMITERS);
    char* keyEnd = key + std::strcspn(key, KEY_DELIMITERS);
    if (keyEnd == key || *keyEnd == '\0')
        return false;
    *keyEnd = '\0';
    // The value starts after the one delimiter that ended the key: it may hold blanks and "=".
    value = keyEnd + 1;
    // Only tabs and line ends are skipped. A blank before "=" therefore ends the key and leaves
    // the sign in the value: "Sound = on" gives "= on".
    value += std::strspn(value, VALUE_DELIMITERS);
    value[std::strcspn(value, VALUE_DELIMITERS)] = '\0';
    // "Sound=" counts as a line without a value, so it reaches no setter and the earlier setting
    // stays.
    return *value != '\0';
}

// Where a setting's line lies in "ek.cfg": its start and the position past its line end.
struct LineSpan {
    // Needed because start 0 is a real position, that of the first line.
    bool found = false;
    std::size_t start = 0;
    std::size_t end = 0;
};

// Every line is examined, the last one included, and the last of the directive's is taken: a
// later line overrides an earlier one when the file is read.
LineSpan findDirectiveLine(std::string_view content, Directive dir)
{
    LineSpan found;
    for (std::size_t start = 0; start < content.size();) {
        const TextLine line = ReadLineAt(content, start);
        // A blank line yields CFG_UNKNOWN, which cannot match: saveConfigDirective has already
        // returned for a directive without a key. In "Sound=on\nSound=off\n" the second line is
        // taken, with the span 9 to 19.
        if (ConfigLineDirective(line.text) == dir)
            found = {true, start, line.next};
        start = line.next;
    }
    return found;
}

// A crash while the new file is written leaves the old one whole. A rewrite that cannot begin
// ends the program, as it always has; an append that cannot is an error.
void writeConfigFile(const std::string& content, bool appending)
{
    // The content is the complete new text in both modes; the appending flag decides only how a
    // file that cannot be created is reported.
    const FileWriteResult result = WriteConfigFile(content);
    if (result == FileWriteResult::NOT_CREATED && !appending)
        EKReport::fatal("saveConfigDirective: cannot open 'ek.cfg'. why? mode is 'wb'.\n");
    if (result == FileWriteResult::NOT_CREATED)
        EKReport::error("saveConfigDirective: cannot open 'ek.cfg'.\n");
    if (result == FileWriteResult::NOT_WRITTEN)
        EKReport::error("saveConfigDirective: cannot write 'ek.cfg'.\n");
}

}  // namespace

namespace {

// Used for the table's keys and for the key looked up, so both sides are folded alike. The key
// must not be null.
std::string FoldedKey(const char* key)
{
    std::string folded(key);
    std::transform(folded.begin(), folded.end(), folded.begin(), asciiLower);
    return folded;
}

// The table's keys folded to lower case, each to the directive of the first row with it: saving
// the settings looks up the name of every option row and every line of the file.
const std::unordered_map<std::string, Directive>& DirectivesByKey()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid.
    static const auto byKey = [] {
        std::unordered_map<std::string, Directive> table;
        for (const CfgTableRow* row = CfgTable; row->key != nullptr; ++row)
            table.emplace(FoldedKey(row->key), row->directive);
        return table;
    }();
    return byKey;
}

}  // namespace

// "SOUND" and "sound" give the same directive. A key outside the table gives CFG_UNKNOWN, not an
// error.
Directive getDirType(const char* key)
{
    const auto& byKey = DirectivesByKey();
    const auto found = byKey.find(FoldedKey(key));
    return found != byKey.end() ? found->second : CFG_UNKNOWN;
}

// Returns null for CFG_UNKNOWN, because the loop ends before it compares the end row. The text
// belongs to the table and must not be freed.
const char* getDirKey(Directive dir)
{
    for (const CfgTableRow* row = CfgTable; row->key != nullptr; ++row)
        if (row->directive == dir)
            return row->key;
    return nullptr;
}

// The value must be in writable memory, since unscrambling and list splitting change it in place.
// A nonzero skipLoginServers applies a file's other settings without adding to the server list.
void setCfgDirective(Directive dir, char* value, int skipLoginServers)
{
    if (skipLoginServers != 0 && (dir == CFG_LOGIN_SERVER || dir == CFG_BACKUP_LOGIN_SERVER))
        return;
    if (setTableDirective(dir, value)) {
        // Only table settings need this step; the popup-help cases update their second copies
        // themselves.
        mirrorDirective(dir);
        return;
    }
    if (setPopupHelpDirective(dir, value))
        return;
    setSpecialDirective(dir, value);
}

void CApp::readConfig(const char* fileName, bool skipLoginServers)
{
    std::FILE* file = FileManager::openText(fileName, "rb");
    if (file == nullptr) {
        EKReport::error("File:%s, Function:CApp::readConfig: cannot open file ''.\n", MODULE_PATH);
        return;
    }
    // Each line takes effect before the next is read. Lines without a value and unknown keys are
    // passed over silently, so "; sound off" acts as a comment, because ";" is no key.
    while (MoreToRead(file)) {
        char* key = nullptr;
        char* value = nullptr;
        if (!splitLine(ReadLine(file), key, value))
            continue;
        const Directive dir = getDirType(key);
        if (dir != CFG_UNKNOWN)
            setCfgDirective(dir, value, skipLoginServers ? 1 : 0);
    }
    // The loop can also end on a read error; settings applied up to that point stay in force.
    if (std::ferror(file))
        EKReport::error("CApp::readConfig: cannot read '%s' to its end; the rest of it is not read.\n", fileName);
    FileManager::close(file);
}

// Only the file changes, not the running setting. The value is written as given, so a password
// must arrive already scrambled, because reading unscrambles it.
void saveConfigDirective(Directive dir, const char* value)
{
    const char* key = getDirKey(dir);
    if (key == nullptr) {
        EKReport::error("saveConfigDirective: no key for directive %d.\n", static_cast<int>(dir));
        return;
    }
    // A value received from a server must not be able to add settings of its own.
    const std::string safeValue(ConfigValueText(value));

    // The file is read whole, then rewritten whole: a folder, a special file or a file over the
    // limit at the name is neither read nor replaced.
    std::string content;
    // Only a refusal stops the save. Otherwise the work goes on with the content as it is, and an
    // empty one leads to a file that holds just this setting.
    if (ReadConfigFile(content) == FileReadResult::REFUSED) {
        EKReport::error("saveConfigDirective: cannot open 'ek.cfg'.\n");
        return;
    }
    // The key is written in the table's spelling, so an old "sound=off" is replaced by "Sound=on".
    const std::string line = std::string(key) + "=" + safeValue;
    const LineSpan span = findDirectiveLine(content, dir);
    if (!span.found) {
        // A last line without its line end would otherwise run into the new one.
        const bool endsOpen = !content.empty() && content.back() != '\n' && content.back() != '\r';
        // Content "Music=on" without a line end becomes "Music=on\nSound=off\n".
        writeConfigFile(content + (endsOpen ? "\n" : "") + line + "\n", true);
        return;
    }
    // The text before and after the span is kept byte for byte. Earlier lines of the same
    // directive stay too, but the rewritten one comes after them.
    writeConfigFile(content.substr(0, span.start) + line + "\r\n" + content.substr(span.end), false);
}

// Some settings are held twice, in a global and in the tool tip or help data. This copies the
// global over, so it must run after the global has been written; code that sets one of these
// globals directly has to call it as well.
void mirrorDirective(Directive dir)
{
    switch (dir) {
    case CFG_TOOL_TIP_FONT:
        toolTipGumpFontNumber = toolTipFont;
        break;
    case CFG_POPUP_HELP_PRE_DELAY:
        // The conversion to unsigned cannot meet a negative number read from the file, since the
        // delay was limited to at least 100.
        helpGumpSettings.preDelay = static_cast<std::uint32_t>(popupHelpPreDelay);
        break;
    case CFG_POPUP_HELP_TEXT_COLOR:
        helpGumpSettings.helpTextColor = popupHelpTextColor;
        break;
    case CFG_POPUP_HELP_TEXT_FONT:
        helpGumpSettings.helpTextFontNumber = popupHelpTextFont;
        break;
    default:
        break;
    }
}

// A directive without a row among the number settings gets its value back unchanged. For the tool
// tip font, 7 gives 2 and -1 gives 0.
std::int32_t LimitDirectiveNumber(Directive dir, std::int32_t value)
{
    const NumberSetting* setting = findSetting(NUMBER_SETTINGS, dir);
    return setting != nullptr ? std::clamp(value, setting->minimum, setting->maximum) : value;
}

// The result is a view into the line and lives no longer than its text. A blank line gives an
// empty view.
std::string_view ConfigLineKey(std::string_view line)
{
    const std::size_t start = line.find_first_not_of(KEY_DELIMITERS);
    if (start == std::string_view::npos)
        return {};
    // Unlike splitLine, this accepts a key with nothing after it. A bare "Sound" line, ignored on
    // reading, is thus still found and replaced on saving.
    const std::size_t end = line.find_first_of(KEY_DELIMITERS, start);
    return line.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

Directive ConfigLineDirective(std::string_view line)
{
    const std::string_view key = ConfigLineKey(line);
    // The view has no terminator of its own, so the key is copied into a string before the lookup.
    return key.empty() ? CFG_UNKNOWN : getDirType(std::string(key).c_str());
}

// Cuts the value where splitLine would end it: "on\nMusic=off" becomes "on". Blanks and "=" stay,
// and a value without a delimiter is returned whole.
std::string_view ConfigValueText(std::string_view value)
{
    return value.substr(0, value.find_first_of(VALUE_DELIMITERS));
}

std::string ConfigFilePath()
{
    const char* found = FileManager::foundPath(CONFIG_FILE);
    // When the file manager finds no such file, the bare name is used, which is relative to the
    // working directory.
    return found != nullptr ? found : CONFIG_FILE;
}

FileReadResult ReadConfigFile(std::string& content)
{
    // Text above the byte limit is refused rather than cut, because saving writes back all that
    // was read and would lose the rest.
    return ReadWholeFile(ConfigFilePath().c_str(), FileManager::MAX_TEXT_FILE_BYTES, content);
}

// Uses the same path lookup as the reading side. The file can hold passwords, hence the private
// file mode.
FileWriteResult WriteConfigFile(std::string_view content)
{
    return WriteWholeFile(ConfigFilePath().c_str(), content, PRIVATE_FILE_MODE);
}

// Finds control characters, tab and line ends included, so a caller can reject a value as a whole
// where ConfigValueText would shorten it. An empty value passes.
bool IsSafeSettingValue(const char* value)
{
    // Without the cast, bytes from 0x80 up would be negative where char is signed, and accented
    // letters would count as control characters.
    for (const char* c = value; *c != '\0'; ++c)
        if (static_cast<unsigned char>(*c) < 0x20 || *c == 0x7F)
            return false;
    return true;
}

namespace {

constexpr int HEX_COLOUR_DIGITS = 6;

// A character that is no hex digit counts as 0, and so does the zero byte that stands for a
// missing digit in GetColorVal.
int hexDigit(char c)
{
    if (c >= '0' && c <= '9')
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return 0;
}

// Reads two characters, the high digit first: "7F" gives 7 * 16 + 15 = 127.
std::uint32_t hexByte(const char* digits)
{
    return static_cast<std::uint32_t>(hexDigit(digits[0]) * 16 + hexDigit(digits[1]));
}

// Keeps the top five bits of each part, with red highest. For 255, 128 and 0 they are 31, 16 and
// 0, giving 31 * 1024 + 16 * 32 = 32256. The masks let a caller pass a shifted number without
// removing its higher bits.
std::int32_t pixel555(std::uint32_t red, std::uint32_t green, std::uint32_t blue)
{
    return static_cast<std::int32_t>(((red & 0xFFu) >> 3) << 10 | ((green & 0xFFu) >> 3) << 5 | (blue & 0xFFu) >> 3);
}

}  // namespace

// Takes three forms: "#" with hex digits, a negative number returned as it is, or a decimal RGB
// number. "#FF8000" and "16744448" both give 32256. Pixels lie between 0 and 32767, so a negative
// result cannot be mistaken for a colour. An empty text gives 0.
std::int32_t GetColorVal(const char* text)
{
    if (text[0] == '#') {
        // The digits that are missing after a short text count as 0.
        char digits[HEX_COLOUR_DIGITS] = {};
        // Stops at the terminator, so a short text is not read past its end: "#FF8" is taken as
        // "#FF8000".
        for (int i = 0; i < HEX_COLOUR_DIGITS && text[1 + i] != '\0'; ++i)
            digits[i] = text[1 + i];
        return pixel555(hexByte(digits), hexByte(digits + 2), hexByte(digits + 4));
    }
    if (text[0] == '-')
        return static_cast<std::int32_t>(std::strtol(text, nullptr, 10));
    const std::uint32_t rgb = static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
    return pixel555(rgb >> 16, rgb >> 8, rgb);
}
