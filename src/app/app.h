#pragma once
// The application object: a class of static members (never instantiated) that holds the
// client's settings, the account and character data of the login road, the user lists, the
// character hues, the game clock and the frame interval, and drives the game's tick.

#include <cstdint>
#include <ctime>
#include <span>

#include "foundation/list.h"

class CInputWindow;
class CClientSock;
struct CQueuedSay;
struct MACRO;
struct MACRO_ITEM;

// Which user list a call means.
enum ListType : std::int32_t {
    LIST_OBSCENE = 0,
    LIST_IGNORE = 1,
};

// The application object's work that reaches the layers above it (the world, the renderer, the
// windows). The composition root sets the entries at start-up (src/client/layerhooks.cpp); a null
// entry is skipped, so that the application object runs, and is tested, without those layers.
struct APP_HOOKS {
    // CApp::ResetAll: the lights, the ring offset and the object, map and move managers.
    void (*resetAll)() = nullptr;
    // CApp::LoadPlayerFile: makes the one player object, serial CApp::UserID.
    void (*loadPlayerFile)() = nullptr;
    // CApp::HandleChar: walking, Escape and the speech line.
    void (*handleChar)(int ch) = nullptr;
    // CApp::FrameCounter: redraws the speech line's display window with its text,
    // CApp::speechHue and CApp::speechFont.
    void (*redrawSpeechLine)() = nullptr;
    // CApp::Send_Text and CApp::Send_TextUnicode: sends the speech packet (0x03, 0xAD) of a line
    // already squeezed and framed as an emote (the player commands of the network layer); null
    // sends nothing.
    void (*sendText)(const char* text, int mode) = nullptr;
    void (*sendTextUnicode)(const std::uint16_t* text, int mode) = nullptr;
    // Shows a system message (the flood limiter's notice) in a hue and 8-bit font; null shows
    // nothing.
    void (*showSystemMessage)(int hue, int font, const char* text) = nullptr;
    // CApp::LoadMacros: reads the skill table again from the data files when one is loaded; null
    // reads nothing.
    void (*reloadSkills)() = nullptr;
    // The name of skill `index` of the skill table, null past its entries in use (the macros name
    // skills by it); a null hook knows no skill.
    const char* (*skillName)(int index) = nullptr;
    // CApp::ExecuteMacro: runs one command of a macro (1 to NUM_CMDS of app/macrofile.h); null runs
    // nothing.
    void (*runMacroCommand)(const MACRO_ITEM& item) = nullptr;
};
extern APP_HOOKS appHooks;

// One step of the tick's work.
struct TickStep {
    enum When : std::uint8_t {
        EVERY_TICK,
        SECOND_TICK,   // only on the tick that advanced the game clock's seconds
        DRAWING_TICK,  // not when the tick was called with noDraw
    };
    void (*run)();
    When when;
};

class CApp {
public:
    static constexpr int NAME_BYTES = 30;
    static constexpr int LONG_NAME_BYTES = 60;
    static constexpr int PATH_BYTES = 256;
    static constexpr int MAIN_DIR_BYTES = 512;
    static constexpr int NUM_CHARACTER_SLOTS = 5;
    static constexpr int MAX_IGNORES = 20;
    static constexpr int MAX_FRIENDS = 20;
    static constexpr int MAX_OBSCENE_WORDS = 80;
    static constexpr int OBSCENE_WORD_UNITS = 30;
    static constexpr std::uint32_t TICK_WORK_GATE_MS = 75;

    // Fills the defaults and reads "ek.cfg", then the login-server file; does nothing while
    // started. A missing "version.dat" is fatal.
    static void startup();
    static void shutdown();

    // The game's tick, called by the main loop on the frame interval; its work (tickWork) runs
    // only when more than 75 ms passed since it last ran. `noDraw` nonzero skips the frame.
    static void TimerUpdate(int noDraw);
    // Returns the world to its empty state before a new login or a return to the main menu
    // (appHooks.resetAll).
    static void ResetAll();
    // Creates the one player object (appHooks.loadPlayerFile).
    static void LoadPlayerFile();
    // The path of a data file found on the file service's search paths; fatal when none has it.
    // Valid until the next call.
    static const char* get_HDpath(const char* name);
    // As get_HDpath, but null when no search path has the file.
    static const char* find_HDpath(const char* name);
    // The name under the configured CD path; valid until the next call.
    static const char* get_CDpath(const char* name);
    // Called by the frame drawing every frame: refreshes the speech line under the setting
    // FrameCounter (appHooks.redrawSpeechLine).
    static void FrameCounter();
    // Windows call it on every mouse move; nothing to do on this platform.
    static void SetCursor(int cursor);

    // Reads one settings file through the configuration directives; `skipLoginServers` is true
    // for "ek.cfg" and false for the login-server file.
    static void readConfig(const char* fileName, bool skipLoginServers);

    // The user lists and the character hues.
    static void readLists();
    static void saveList(ListType which);
    // Hands ObsceneListUnicode to the obscene-word filter while obsceneFilterOn is set (else an
    // empty list); after every change of either.
    static void UseObsceneWords();
    static void LoadCharData();
    static void SaveCharData();

    // Player commands.
    // A typed character that no window took: -8 to -1 walk, Escape cancels, others are typed
    // (appHooks.handleChar).
    static void HandleChar(int ch);
    // Runs the commands of the macro at 0-based position `index` of macroList
    // (appHooks.runMacroCommand).
    static void ExecuteMacro(int index);
    // Reads "macros.txt" (and "keynames.txt") anew into macroList, the old list freed
    // (app/macrofile.h); without the file there are none.
    static void LoadMacros();
    // Writes every macro into "macros.txt"; a file that cannot be written is fatal, and the old
    // file stays whole.
    static void SaveMacros();
    // Frees the macros and the key names.
    static void FreeMacros();
    // Says a line in a speech mode (0 normal, 2 emote, 8 whisper, 9 yell) now when the flood
    // limiter allows it, else shows the limiter's notice and queues a copy of it (speech.cpp).
    // `length` is carried along unused; the text is measured to its 0.
    static void SayText(char* text, int length, int mode);
    static void SayTextUnicode(unsigned short* text, int length, int mode);
    // Sends a line: 8-bit runs of spaces cut to one (in the caller's text, for 2 or more
    // characters), UTF-16 trailing spaces cut; an emote goes between asterisks.
    static void Send_Text(char* text, int length, int mode);
    static void Send_TextUnicode(unsigned short* text, int length, int mode);
    // The flood limiter: the accumulator of characters sent and not yet paid off against
    // spamLimit characters a second.
    static bool SpamCanSend();
    static void SpamSent(int characters);
    // Once per tick: the accumulator is paid off for the time passed (the fraction of a character
    // a short tick earns is kept for the next), then the queued lines that fit are said.
    static void SpamTick();
    static void SpamTrySendQueuedSays();
    // Seconds until the queued lines and the accumulator are paid off, truncated.
    static int SpamGetNextSendTime();
    // "[Spam detected, speech queued for N seconds]" as a system message.
    static void SpamShowUserMessage();
    static void SpamQueueSay(const char* text, int length, int mode);
    static void SpamQueueSayUnicode(const std::uint16_t* text, int length, int mode);

    static bool started;
    static std::uint32_t FrameTime;  // the main loop's frame interval in ms
    // Hour (0-23), minute (0-59) and the real seconds counted in the current game minute (0-19).
    static std::int32_t gameTime[3];
    static std::int32_t cacheSize;
    static std::int32_t hdConfig;  // 1: the data files are used from the hard disk in full
    static char CdRomPath[PATH_BYTES];
    static char main_dir[MAIN_DIR_BYTES];  // the working directory at start-up and "/"
    static char* alternateLoginServerFilename;  // owned; null means "login.cfg"

    static char name[NAME_BYTES];
    static char password[NAME_BYTES];
    static char acctFirstName[NAME_BYTES];
    static char acctLastName[LONG_NAME_BYTES];
    static char acctPassword[NAME_BYTES];
    static char filterPassword[NAME_BYTES];
    static std::int32_t fSavePW;
    static std::uint8_t nextLoginKey;
    static std::int32_t currentChar;  // character slot 0-4
    static std::uint32_t UserID;      // the player's serial, 0 until the login is confirmed
    static std::int32_t usingKey;
    static std::int32_t targetPgm;
    static std::int32_t fightVal1;
    static std::int32_t fightVal2;
    static std::int32_t fightVal3;
    static std::int32_t veylmarch;
    static std::uint8_t city;

    // The last game-server list (arrays of numVeylmarchs + 1 entries, allocated with new[]).
    static std::int32_t numVeylmarchs;
    static char** VeylmarchList;
    static std::uint16_t* VeylmarchNums;
    static std::uint8_t* percentFull;
    static std::int8_t* timeZone;
    static std::uint8_t* timeZoneDiffs;
    static std::uint16_t* connection;
    static std::uint32_t* serverIPs;
    // The starting places of the last character list.
    static std::int32_t numStartingPlaces;
    static char** PlaceNameList;
    static std::uint32_t* PlaceNameNum;

    static std::int32_t numMacros;
    static MACRO* macroList;

    static std::int32_t spamAccumulator;
    static std::uint32_t spamLastTickCount;
    // Thousandths of a character paid for by time but not yet taken off the accumulator.
    static std::int64_t spamPaidRemainder;
    // Lines held back, oldest first; emptied only by sending.
    static CList<CQueuedSay> queuedSays;

    static std::uint16_t speechHue;
    static std::uint16_t speechFont;
    static std::uint16_t emoteHue;
    static std::uint16_t emoteFont;
    static std::uint16_t speechHueList[NUM_CHARACTER_SLOTS];
    static std::uint16_t emoteHueList[NUM_CHARACTER_SLOTS];

    static char IgnoreList[MAX_IGNORES][NAME_BYTES];
    static std::uint32_t IgnoreIdList[MAX_IGNORES];
    static std::int32_t numIgnores;
    static std::uint16_t ObsceneListUnicode[MAX_OBSCENE_WORDS][OBSCENE_WORD_UNITS];
    static std::int32_t numUnicodeObscene;

    static char FriendList[MAX_FRIENDS][NAME_BYTES];
    static std::uint32_t FriendIdList[MAX_FRIENDS];
    static char FriendAllowList[MAX_FRIENDS][NAME_BYTES];
    static std::uint32_t FriendAllowIdList[MAX_FRIENDS];
    static std::uint8_t friendOnline[MAX_FRIENDS];
    static std::uint8_t friendAllowed[MAX_FRIENDS];
    static std::int32_t numFriends;
    static std::int32_t numFriendsAllow;
    static std::int32_t fAllowAllFriends;

    static char characterNames[NUM_CHARACTER_SLOTS][NAME_BYTES];
    static char characterPasswords[NUM_CHARACTER_SLOTS][NAME_BYTES];
    static std::uint32_t characterNumbers[NUM_CHARACTER_SLOTS];
    static std::int32_t numCharacters;

    // The choices of character creation.
    static std::uint8_t skill1, skill2, skill3;
    static std::uint8_t skill1val, skill2val, skill3val;
    static std::uint16_t hstyle, hcolor, scolor, facialhairstyle, facialhaircolor;
    static std::uint8_t gender, hometown, s, d, i, voicefont;

    static std::int32_t averageRoundTripTicks;  // the measured step latency

    static CInputWindow* pInputWindow;  // the speech line; null until the program entry makes it
    static CClientSock* pSock;          // the connection; null while there is none

    // The tick's work in its fixed order: empty until the composition root installs the client's
    // (src/client/layerhooks.h). Tests point it at a table of their own.
    static std::span<const TickStep> tickWork;

private:
    static bool AdvanceGameClock(std::uint32_t now);
    static void SetDefaults();
    static void FreeServerLists();
};

// "Now" of the current tick, read by movement, object and ping code: milliseconds of the clock,
// and seconds since the epoch.
extern std::uint32_t mainLoopTime;
extern std::time_t mainLoopSecs;

// True when the serial is on the ignore list (the first CApp::numIgnores entries).
bool IgnoringPlayer(std::uint32_t serial);

// The standard generator's next number modulo n; 0 when n is 0 or less (no choice).
int random(int n);
// Seeds the standard generator, so that a run of random numbers can be repeated.
void SeedRandom(unsigned int seed);

// Installed as the allocation-failure handler: reports and ends the process with status 1.
void OutOfMemoryFunc();

// The installation medium's directory; this platform has none, so the text is empty.
void getInstallCDPath(char* buffer, int size);
