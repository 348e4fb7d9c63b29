#pragma once
// The keyboard macros' files and names. "macros.txt" holds one block per macro: a key line (the key
// symbol's name, then the Ctrl, Alt and Shift states as 0 or 1, each after one space), one line per
// command (its name, a space, its argument by name) and a line beginning with "#" ("########").
// "keynames.txt" holds the names of the keys the macro editor offers, one a line.
//
// The reader (CApp::LoadMacros) refuses what the writer never writes: a key line without three
// "0"/"1" characters or without a name before them drops its block, as does a name no key has;
// lines are cut to 255 characters, texts to 127; a macro keeps its first MAX_MACRO_ITEMS commands
// and drops the lines after them up to its "#" line.

#include <string>

#include "platform/macro.h"

// The commands by number, 0 ("NULL") meaning none.
enum MacroCommand : int {
    CMD_NONE = 0,
    CMD_SAY = 1,
    CMD_EMOTE = 2,
    CMD_WHISPER = 3,
    CMD_YELL = 4,
    CMD_WALK = 5,
    CMD_WAR_PEACE = 6,
    CMD_PASTE = 7,
    CMD_OPEN = 8,
    CMD_CLOSE = 9,
    CMD_MINIMIZE = 10,
    CMD_MAXIMIZE = 11,
    CMD_OPEN_DOOR = 12,
    CMD_USE_SKILL = 13,
    CMD_LAST_SKILL = 14,
    CMD_CAST_SPELL = 15,
    CMD_LAST_SPELL = 16,
    CMD_LAST_OBJECT = 17,
    CMD_BOW = 18,
    CMD_SALUTE = 19,
    CMD_QUIT_GAME = 20,
    CMD_ALL_NAMES = 21,
};
constexpr int NUM_CMDS = 21;
constexpr int NUM_DIRECTIONS = 8;
// The window kinds of Open, Close, Minimize and Maximize.
constexpr int NUM_MACRO_GUMPS = 9;
constexpr int NUM_KEY_NAMES = 89;
// The longest text a speech command keeps.
constexpr int MACRO_TEXT_CHARS = 127;
constexpr const char* MACRO_FILE = "macros.txt";
constexpr const char* KEY_NAMES_FILE = "keynames.txt";

// Names as the file writes them; case matters.
extern const char* const macroCmdNames[NUM_CMDS + 1];
extern const char* const shortdirNames[NUM_DIRECTIONS];
extern const char* const gumpNames[NUM_MACRO_GUMPS];

// The key names of "keynames.txt" (owned copies; a line the file lacks is empty), all null without
// the file. Read by CApp::LoadMacros.
extern char* keyTable[NUM_KEY_NAMES];

// Fills a cleared item from one command line ("Say hello there", "Walk NW"); an unknown command
// leaves command 0. The line is not changed.
void ParseCommandLine(const char* line, MACRO_ITEM* item);

// The file's text of the macros, as CApp::SaveMacros writes it.
std::string MacroFileText(const MACRO* macros);
