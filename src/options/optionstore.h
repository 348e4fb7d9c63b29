#pragma once
// The option store: every setting the options window can show and change, in six tables that bind
// a key of "ek.cfg" to the variable the rest of the program reads and to the setting's default.
// The store reads no file: the configuration directives set the same variables at start-up. A
// row's default is the value its variable starts with (TranslationServer alone starts on while its
// default is off).
//
// Keys are 0-terminated UTF-16 texts, as the options window's description gives them; a key
// names a row when it has the row name's length and every unit equals the name's character
// (case counts). Restart rows are addressed with the key followed by "$". A key that names no
// row reads as false, 0 or the empty text, and setting it changes no table.

#include <cstdint>
#include <string>

constexpr int NUM_BOOL_CONFIG_OPTIONS = 27;
constexpr int NUM_RESTART_BOOL_CONFIG_OPTIONS = 7;
constexpr int NUM_COLOR_CONFIG_OPTIONS = 25;
constexpr int NUM_SLIDER_CONFIG_OPTIONS = 6;
constexpr int NUM_UNIFONT_CONFIG_OPTIONS = 4;
constexpr int NUM_RADIO_CONFIG_OPTIONS = 3;
// A choice's text buffer; its text holds at most RADIO_TEXT_BYTES - 1 characters.
constexpr int RADIO_TEXT_BYTES = 512;

// An on/off setting; `alwaysWrite` rows are written even at their default.
struct BOOL_CONFIG_OPTION {
    const char* name;
    bool* flag;
    bool defaultValue;
    bool alwaysWrite;
};

// An on/off setting that takes effect at the next start: setting it records a pending value and
// leaves the flag as it started for the rest of the run.
struct RESTART_BOOL_CONFIG_OPTION {
    const char* name;
    bool* flag;
    bool pendingSet;
    bool pendingValue;
    bool defaultValue;
};

// A colour: a 16-bit 555 colour, or a hue number when `isHue`.
struct COLOR_CONFIG_OPTION {
    const char* name;
    std::int32_t* value;
    std::int32_t defaultValue;
    bool isHue;
};

// A number, or a Unicode font number.
struct NUMBER_CONFIG_OPTION {
    const char* name;
    std::int32_t* value;
    std::int32_t defaultValue;
};

// A choice stored as text in a buffer of RADIO_TEXT_BYTES.
struct RADIO_CONFIG_OPTION {
    const char* name;
    char* text;
    std::string defaultText;
};

extern BOOL_CONFIG_OPTION boolConfigOptions[NUM_BOOL_CONFIG_OPTIONS];
extern RESTART_BOOL_CONFIG_OPTION restartBoolConfigOptions[NUM_RESTART_BOOL_CONFIG_OPTIONS];
extern COLOR_CONFIG_OPTION colorConfigOptions[NUM_COLOR_CONFIG_OPTIONS];
extern NUMBER_CONFIG_OPTION sliderConfigOptions[NUM_SLIDER_CONFIG_OPTIONS];
extern NUMBER_CONFIG_OPTION unifontConfigOptions[NUM_UNIFONT_CONFIG_OPTIONS];
extern RADIO_CONFIG_OPTION radioConfigOptions[NUM_RADIO_CONFIG_OPTIONS];

// The two colour keys that are no rows: the current character's speech and emote hues.
constexpr const char* SPEECH_HUE_KEY = "%SpeechHue";
constexpr const char* EMOTE_HUE_KEY = "%EmoteHue";

// Set when an applied change needs a restart; the options window clears it before applying.
extern bool restartApply;

// On/off rows, and restart rows by key with "$".
bool IsValidBoolConfigOption(const std::uint16_t* key);
// A restart row's pending value once one is set, else its flag.
bool GetSavedBoolConfigOption(const std::uint16_t* key);
bool GetDefaultBoolConfigOption(const std::uint16_t* key);
// An on/off row: its side effect (full screen, popup help, sound), then its flag. A restart row:
// the pending value, and restartApply when it differs from what was pending (or from the flag).
void SetSavedBoolConfigOption(const std::uint16_t* key, bool value);

// Colour rows and the two hue keys.
bool IsValidColorConfigOption(const std::uint16_t* key);
int GetSavedColorConfigOption(const std::uint16_t* key);
// The two hue keys answer a new random hue of 1 to 1000 at every call.
int GetDefaultColorConfigOption(const std::uint16_t* key);
// The two hue keys set the running hue and the current character slot's entry (low 16 bits).
void SetSavedColorConfigOption(const std::uint16_t* key, int value);

// Numbers. Setting one limits it as the reader of "ek.cfg" limits it, so that the running value is
// the one the next start reads; the sound volume, the circle's radius and the popup help's delay
// take effect at once.
bool IsValidSliderConfigOption(const std::uint16_t* key);
int GetSavedSliderConfigOption(const std::uint16_t* key);
int GetDefaultSliderConfigOption(const std::uint16_t* key);
void SetSavedSliderConfigOption(const std::uint16_t* key, int value);

// Unicode font numbers, limited as the numbers are; the popup help's and the tool tips' fonts
// take effect at once.
bool IsValidUnifontConfigOption(const std::uint16_t* key);
int GetSavedUnifontConfigOption(const std::uint16_t* key);
int GetDefaultUnifontConfigOption(const std::uint16_t* key);
void SetSavedUnifontConfigOption(const std::uint16_t* key, int value);

// Choices. The texts are the row's (valid until it is set again), or "" for no row.
bool IsValidRadioConfigOption(const std::uint16_t* key);
const char* GetSavedRadioConfigOption(const std::uint16_t* key);
const char* GetDefaultRadioConfigOption(const std::uint16_t* key);
// The value narrowed to 8 bits (the low byte of each unit) and cut to RADIO_TEXT_BYTES - 1
// characters. A changed "GamePlayWindowSize" sets restartApply; "800x600" there asks for a
// "FullScreenRes" of 800x600, which is set with a warning when it is "640x480".
void SetSavedRadioConfigOption(const std::uint16_t* key, const std::uint16_t* value);

// The line below which the store's settings are written.
constexpr const char* OPTIONS_SEPARATOR = ";------------------------------";

// True when an 8-bit settings line (without its line end) is one the store writes: the separator
// line, or a line whose key (its first token) is an option's name as written, a restart row's
// included. Keys in another case are no option lines.
bool IsConfigOptionLine(const char* line);
