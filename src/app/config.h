#pragma once
// The configuration directives: the keys of "ek.cfg" and of the login-server file, and the
// function that stores each value in the global or CApp member that the rest of the client reads.
//
// A value form per key: a switch is true only for "on" or "yes" (any case); a true word also for
// "true" and "1", a false word for "no", "off", "false" and "0"; a number is read as strtol in
// base 10; a colour through GetColorVal; an address as "%d.%d.%d.%d,%d"; a scrambled text is
// unscrambled before it is stored. Text values are cut to their arrays.

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/safefile.h"

// The settings, numbered as in the file format's key table; CFG_UNKNOWN is a key not in it.
enum Directive : std::int32_t {
    CFG_CDROM_DATA_PATH = 0,
    CFG_CACHE_SIZE = 1,
    CFG_HD_USAGE = 2,
    CFG_PLAYER_NAME = 3,
    CFG_PASSWORD = 4,
    CFG_SOUND = 5,
    CFG_SOUND_VOL = 6,
    CFG_MUSIC = 7,
    CFG_MUSIC_VOL = 8,
    CFG_OBSCENITY_FILTER = 9,
    CFG_OBSCENE_WORD = 10,
    CFG_FILTER_PASSWORD = 11,
    CFG_PAGE_FLIP = 12,
    CFG_GDI_FULL_SCREEN = 13,
    CFG_FRAME_COUNTER = 14,
    CFG_SAVE_PASSWORD = 15,
    CFG_FULL_SCREEN = 16,
    CFG_FULL_SCREEN_RES = 17,
    CFG_GAME_PLAY_WINDOW_SIZE = 18,
    CFG_USER_LANGUAGE_CODE_STRING = 19,
    CFG_USER_CENTRAL = 20,
    CFG_SHOW_INTRO_ANIM = 22,
    CFG_USE_565 = 23,
    CFG_AUTO_LOG_IN = 24,
    CFG_ORDER_CACHE_ON_STARTUP = 25,
    CFG_ORDER_CACHE = 26,
    CFG_REMEMBER_ACCT_PW = 27,
    CFG_LOGIN_SERVER_FILE = 28,
    CFG_LOGIN_SERVER = 29,
    CFG_BACKUP_LOGIN_SERVER = 30,
    CFG_ACCT_ID = 31,
    CFG_ACCT_LAST_NAME = 32,
    CFG_ACCT_PASSWORD = 33,
    CFG_NEXT_LOGIN_KEY = 34,
    CFG_DEFAULT_CHAR = 35,
    CFG_MOUSE_THREAD = 36,
    CFG_MOUSE = 37,
    CFG_USE_VER_DATA = 38,
    CFG_CHEST_OPENING = 39,
    CFG_SAVE_JOURNAL = 40,
    CFG_JOURNAL_SAVE_FILE = 41,
    CFG_JOURNAL_SAVE_UNICODE = 42,
    CFG_NOTORIETY_QUERY = 43,
    CFG_USE_CIRCLE_TRANS = 44,
    CFG_CIRCLE_TRANS_RADIUS = 45,
    CFG_CIRCLE_TRANS_POS = 46,
    CFG_FILTER_PW_ON = 47,
    CFG_FOOTSTEPS = 48,
    CFG_SHOW_TIPS = 49,
    CFG_LAST_TIP = 50,
    CFG_CURRENT_VER = 51,
    CFG_BARK_TIME_MODIFIER = 52,
    CFG_SCALE_BARK_TIMES = 53,
    CFG_COMBAT_HUE_COLOR = 54,
    CFG_FRAME_SKIPPING = 55,
    CFG_ALLOW_PATHFIND = 56,
    CFG_HOLD_TAB_FOR_COMBAT = 57,
    CFG_OFFSET_GUMPS = 58,
    CFG_AUTO_ARRANGE_MINIMIZED = 59,
    CFG_UNICODE_SPEECH = 60,
    CFG_ALT_KEY_MOD_NUM = 61,
    CFG_SOUND_8BIT = 62,
    CFG_REVERSE_SPEAKERS = 63,
    CFG_CHAT_COLOR_SELF_TEXT = 64,
    CFG_CHAT_COLOR_SELF_NAME = 65,
    CFG_CHAT_COLOR_OPS_TEXT = 66,
    CFG_CHAT_COLOR_OPS_NAME = 67,
    CFG_CHAT_COLOR_MUTED_TEXT = 68,
    CFG_CHAT_COLOR_MUTED_NAME = 69,
    CFG_CHAT_COLOR_TEXT = 70,
    CFG_CHAT_COLOR_NAME = 71,
    CFG_CHAT_COLOR_MENU_OPTION = 72,
    CFG_CHAT_COLOR_INPUT = 73,
    CFG_CHAT_COLOR_SYSTEM_MESSAGE = 74,
    CFG_CHAT_COLOR_CONFERENCE_MENU_BACKGROUND = 75,
    CFG_CHAT_COLOR_COMMAND_MENU_BACKGROUND = 76,
    CFG_CHAT_COLOR_USER_LIST_BACKGROUND = 77,
    CFG_CHAT_COLOR_TEXT_BACKGROUND = 78,
    CFG_CHAT_COLOR_INPUT_BACKGROUND = 79,
    CFG_CHAT_COLOR_DIALOG_BACKGROUND = 80,
    CFG_CHAT_FONT_NUMBER = 81,
    CFG_CHAT_SPACE_WIDTH = 82,
    CFG_CHAT_ANTI_ALIAS = 83,
    CFG_BARK_FONT_NUMBER = 84,
    CFG_PROFILE_COLOR1 = 85,
    CFG_PROFILE_COLOR2 = 86,
    CFG_HIGHLIGHT_COLOR_INNOCENT = 87,
    CFG_HIGHLIGHT_COLOR_FRIEND = 88,
    CFG_HIGHLIGHT_COLOR_CAN_ATTACK = 89,
    CFG_HIGHLIGHT_COLOR_CRIMINAL = 90,
    CFG_HIGHLIGHT_COLOR_ENEMY = 91,
    CFG_HIGHLIGHT_COLOR_MURDERER = 92,
    CFG_ASSUME_PLAY_AS_GHOST = 93,
    CFG_USE_TOOL_TIPS = 94,
    CFG_TOOL_TIP_FONT = 95,
    CFG_TOOL_TIP_PRE_DELAY = 96,
    CFG_TOOL_TIP_TEXT_COLOR = 97,
    CFG_POPUP_HELP_ENABLED = 98,
    CFG_POPUP_HELP_PRE_DELAY = 99,
    CFG_POPUP_HELP_TEXT_COLOR = 100,
    CFG_POPUP_HELP_TEXT_FONT = 101,
    CFG_POPUP_HELP_STICKY = 102,
    CFG_POPUP_HELP_PERSISTANT = 103,
    CFG_CENSOR_FLESH = 104,
    CFG_CENSOR_BLOOD = 105,
    CFG_CENSORED_BLOOD_COLOR = 106,
    CFG_TRANSLATION_SERVER = 107,
    CFG_TRANSLATION_SERVER_IP_ADDRESS = 108,
    CFG_TRANSLATION_SERVER_TRANSLATOR_NAME = 109,
    CFG_TRANSLATION_SERVER_SYSTRAN_NFW_MARKER = 110,
    CFG_TRANSLATION_SERVER_SYSTRAN_TOPICAL_GLOSSARIES = 111,
    CFG_TRANSLATION_SERVER_SYSTRAN_DOCUMENT_TYPE = 112,
    CFG_TRANSLATION_SERVER_AUTOMATIC = 113,
    CFG_SPAM_LIMIT = 114,
    CFG_ALLOW_WINDOW_RESIZE = 115,
    CFG_FILE_MANAGER_ADD_SEARCH_PATH = 116,
    CFG_GM_HELP_QUEUE_LINES_PER_REQUEST = 117,
    CFG_GM_HELP_QUEUE_MAX_CHARACTERS_PER_LINE = 118,
    CFG_UNKNOWN = 119,
};

// One row of the key table.
struct CfgTableRow {
    const char* key;
    Directive directive;
};

// Every key in the file format's order, ending with {null, CFG_UNKNOWN}.
extern const CfgTableRow CfgTable[];

// The directive of a key (compared without regard to case), or CFG_UNKNOWN.
Directive getDirType(const char* key);
// The key of the first row that carries the directive, or null.
const char* getDirKey(Directive dir);

// Parses and stores one value; the text may be changed in place (unscrambling, list splitting).
// With `skipLoginServers` set, LoginServer and BackupLoginServer lines are ignored.
void setCfgDirective(Directive dir, char* value, int skipLoginServers);

// A colour setting as a 555 pixel: "#RRGGBB" in hexadecimal (a missing or bad digit counts as 0),
// "-n" the number itself (a hue named directly), any other text a decimal 0xRRGGBB. Of each
// component the top five bits are kept.
std::int32_t GetColorVal(const char* text);

// After a directive's value was stored: the live settings that mirror it (the popup help's and
// the tool tips') take it too. Nothing for a directive without a mirror.
void mirrorDirective(Directive dir);
// A number for a directive limited as the reader limits it (the pre-delays to at least 100, the
// tool-tip and popup-help fonts to 0-2); other numbers unchanged.
std::int32_t LimitDirectiveNumber(Directive dir, std::int32_t value);

// The key of a settings line as the reader takes it: its first token, delimited by space, tab,
// LF, CR, form feed or "=" (leading delimiters skipped); empty for a line without one.
std::string_view ConfigLineKey(std::string_view line);
// The directive of a line's key, CFG_UNKNOWN for a line without a known key.
Directive ConfigLineDirective(std::string_view line);
// A value as it may be written: cut at its first CR, LF, tab or form feed, so that it cannot add
// lines or end early when read back.
std::string_view ConfigValueText(std::string_view value);

// The settings file the program started from: the path where the file service found "ek.cfg",
// or "ek.cfg" in the working folder when it was never opened. Every writer writes there.
std::string ConfigFilePath();
// The whole settings file at ConfigFilePath, read for a rewrite (a folder, a special file or a
// file over the text limit is refused).
[[nodiscard]] FileReadResult ReadConfigFile(std::string& content);
// Replaces the settings file by `content` through a temporary file, flushed and renamed over it,
// with mode 0600 (it holds scrambled passwords): a failure leaves the old file whole.
[[nodiscard]] FileWriteResult WriteConfigFile(std::string_view content);

// Writes one setting back into the settings file: the last line of that key (the one the reader
// obeys) is replaced (ending in CR LF), or "key=value" and LF is appended when there is none.
// The value is cut by ConfigValueText.
void saveConfigDirective(Directive dir, const char* value);
// True when a value from outside the settings (a name a server gave, what a player typed) holds
// no control character, so that written with saveConfigDirective it cannot begin a line of its own.
bool IsSafeSettingValue(const char* value);
