/*
 * Keeps the client's global state in static members, brings it up and tears it down, runs the main
 * loop's timed work and resolves data-file paths. startup lays down defaults first and then lets
 * the configuration files override them; shutdown frees the lists and clears started, so that
 * startup can run again. Between the two, TimerUpdate stamps the shared time, passes a gate,
 * advances the game clock and walks the installed table of steps. The path functions return static
 * buffers, so a result must be used or copied before the same kind of path is asked for again.
 */
#include "app/app.h"

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "app/config.h"
#include "app/loginservers.h"
#include "app/settings.h"
#include "foundation/ekreport.h"
#include "foundation/obscenefilter.h"
#include "foundation/filemanager.h"
#include "platform/keymap.h"
#include "platform/macro.h"
#include "platform/platform.h"

namespace {

constexpr std::uint32_t DEFAULT_FRAME_TIME_MS = 50;
constexpr std::uint16_t DEFAULT_TEXT_HUE = 946;
constexpr std::uint16_t DEFAULT_TEXT_FONT = 3;
constexpr const char* DEFAULT_PLAYER_NAME = "EK Player";
constexpr std::int32_t DEFAULT_FIGHT_VAL1 = 4;

constexpr int HOUR = 0;
constexpr int MINUTE = 1;
constexpr int SECOND = 2;
constexpr std::int32_t LAST_HOUR = 23;
constexpr std::int32_t LAST_MINUTE = 59;
constexpr std::int32_t LAST_SECOND_OF_MINUTE = 19;  // a game minute lasts 20 real seconds
constexpr std::uint32_t GAME_SECOND_MS = 999;       // a game second needs more than this

// Smaller than MAIN_DIR_BYTES on purpose of fit: at most 381 characters, the added "/" and the
// closing 0 make 383 bytes, so main_dir (512) never cuts the path.
constexpr int MAIN_DIR_REQUEST = 382;
constexpr int PATH_LOOKUP_BYTES = 1024;

// The time of the last tick whose work ran, and of the last game-clock second.
std::uint32_t lastWorkTime = 0;
std::uint32_t lastSecondTime = 0;

// Separate buffers, so a hard-disk path and a CD path can be held at the same time; two paths of
// one kind cannot.
char hdPathBuffer[PATH_LOOKUP_BYTES];
char cdPathBuffer[PATH_LOOKUP_BYTES];

bool stepRuns(const TickStep& step, bool secondTick, bool noDraw)
{
    switch (step.when) {
    case TickStep::SECOND_TICK:
        return secondTick;
    case TickStep::DRAWING_TICK:
        return !noDraw;
    case TickStep::EVERY_TICK:
        break;
    }
    // EVERY_TICK leaves the switch by its break and ends here.
    return true;
}

void setMainDirectory()
{
    char directory[MAIN_DIR_REQUEST];
    if (GetWorkingDirectory(directory, sizeof directory) == nullptr) {
        std::strcpy(CApp::main_dir, "./");
        return;
    }
    std::snprintf(CApp::main_dir, sizeof CApp::main_dir, "%s/", directory);
}

void requireVersionFile()
{
    // Only the file's presence counts: it is opened and closed again, and its content is not read.
    // The close below relies on fatal not returning, since the handle would be null.
    std::FILE* version = FileManager::open("version.dat", "rb");
    if (version == nullptr)
        EKReport::fatal("Solvan Online does not appear to be installed correctly on your system.\n"
                        "Please copy 'version.dat' to your hard disc and run again\n");
    FileManager::close(version);
}

// Deletes an array of `count` owned texts and the array itself.
void deleteTexts(char**& texts, std::int32_t count)
{
    // The texts go before the array that points to them. With a null array `count` is ignored, and
    // because the caller's pointer is nulled at the end, a second call does nothing.
    if (texts != nullptr)
        for (std::int32_t n = 0; n < count; ++n)
            delete[] texts[n];
    delete[] texts;
    texts = nullptr;
}

template <typename T>
void deleteArray(T*& array)
{
    // Deleting null is harmless, and the reference lets the caller's own pointer be nulled, so a
    // repeated call cannot free twice.
    delete[] array;
    array = nullptr;
}

}  // namespace

APP_HOOKS appHooks;

bool CApp::started = false;
std::uint32_t CApp::FrameTime = DEFAULT_FRAME_TIME_MS;
std::int32_t CApp::gameTime[3] = {};
std::int32_t CApp::cacheSize = 0;
std::int32_t CApp::hdConfig = 1;
char CApp::CdRomPath[PATH_BYTES] = {};
char CApp::main_dir[MAIN_DIR_BYTES] = "./";
char* CApp::alternateLoginServerFilename = nullptr;

// Repeats the text of DEFAULT_PLAYER_NAME, because a char array cannot be initialised from a
// pointer constant; change both together.
char CApp::name[NAME_BYTES] = "EK Player";
char CApp::password[NAME_BYTES] = {};
char CApp::acctFirstName[NAME_BYTES] = {};
char CApp::acctLastName[LONG_NAME_BYTES] = {};
char CApp::acctPassword[NAME_BYTES] = {};
char CApp::filterPassword[NAME_BYTES] = {};
std::int32_t CApp::fSavePW = 0;
std::uint8_t CApp::nextLoginKey = 0;
std::int32_t CApp::currentChar = 0;
std::uint32_t CApp::UserID = 0;
std::int32_t CApp::usingKey = 0;
std::int32_t CApp::targetPgm = 0;
std::int32_t CApp::fightVal1 = DEFAULT_FIGHT_VAL1;
std::int32_t CApp::fightVal2 = 0;
std::int32_t CApp::fightVal3 = 0;
std::int32_t CApp::veylmarch = 0;
std::uint8_t CApp::city = 0;

std::int32_t CApp::numVeylmarchs = 0;
char** CApp::VeylmarchList = nullptr;
std::uint16_t* CApp::VeylmarchNums = nullptr;
std::uint8_t* CApp::percentFull = nullptr;
std::int8_t* CApp::timeZone = nullptr;
std::uint8_t* CApp::timeZoneDiffs = nullptr;
std::uint16_t* CApp::connection = nullptr;
std::uint32_t* CApp::serverIPs = nullptr;
std::int32_t CApp::numStartingPlaces = 0;
char** CApp::PlaceNameList = nullptr;
std::uint32_t* CApp::PlaceNameNum = nullptr;

std::int32_t CApp::numMacros = 0;
MACRO* CApp::macroList = nullptr;

std::int32_t CApp::spamAccumulator = 0;
std::uint32_t CApp::spamLastTickCount = 0;

std::uint16_t CApp::speechHue = DEFAULT_TEXT_HUE;
std::uint16_t CApp::speechFont = DEFAULT_TEXT_FONT;
std::uint16_t CApp::emoteHue = DEFAULT_TEXT_HUE;
std::uint16_t CApp::emoteFont = DEFAULT_TEXT_FONT;
std::uint16_t CApp::speechHueList[NUM_CHARACTER_SLOTS] = {};
std::uint16_t CApp::emoteHueList[NUM_CHARACTER_SLOTS] = {};

char CApp::IgnoreList[MAX_IGNORES][NAME_BYTES] = {};
std::uint32_t CApp::IgnoreIdList[MAX_IGNORES] = {};
std::int32_t CApp::numIgnores = 0;
std::uint16_t CApp::ObsceneListUnicode[MAX_OBSCENE_WORDS][OBSCENE_WORD_UNITS] = {};
std::int32_t CApp::numUnicodeObscene = 0;

char CApp::FriendList[MAX_FRIENDS][NAME_BYTES] = {};
std::uint32_t CApp::FriendIdList[MAX_FRIENDS] = {};
char CApp::FriendAllowList[MAX_FRIENDS][NAME_BYTES] = {};
std::uint32_t CApp::FriendAllowIdList[MAX_FRIENDS] = {};
std::uint8_t CApp::friendOnline[MAX_FRIENDS] = {};
std::uint8_t CApp::friendAllowed[MAX_FRIENDS] = {};
std::int32_t CApp::numFriends = 0;
std::int32_t CApp::numFriendsAllow = 0;
std::int32_t CApp::fAllowAllFriends = 0;

char CApp::characterNames[NUM_CHARACTER_SLOTS][NAME_BYTES] = {};
char CApp::characterPasswords[NUM_CHARACTER_SLOTS][NAME_BYTES] = {};
std::uint32_t CApp::characterNumbers[NUM_CHARACTER_SLOTS] = {};
std::int32_t CApp::numCharacters = 0;

std::uint8_t CApp::skill1 = 0;
std::uint8_t CApp::skill2 = 0;
std::uint8_t CApp::skill3 = 0;
std::uint8_t CApp::skill1val = 0;
std::uint8_t CApp::skill2val = 0;
std::uint8_t CApp::skill3val = 0;
std::uint16_t CApp::hstyle = 0;
std::uint16_t CApp::hcolor = 0;
std::uint16_t CApp::scolor = 0;
std::uint16_t CApp::facialhairstyle = 0;
std::uint16_t CApp::facialhaircolor = 0;
std::uint8_t CApp::gender = 0;
std::uint8_t CApp::hometown = 0;
std::uint8_t CApp::s = 0;
std::uint8_t CApp::d = 0;
std::uint8_t CApp::i = 0;
std::uint8_t CApp::voicefont = 0;

std::int32_t CApp::averageRoundTripTicks = 0;

CInputWindow* CApp::pInputWindow = nullptr;
CClientSock* CApp::pSock = nullptr;

// A view that owns nothing: the table it points at must outlive every tick that walks it.
std::span<const TickStep> CApp::tickWork;

std::uint32_t mainLoopTime = 0;
std::time_t mainLoopSecs = 0;

// Must run before the configuration files are read, or it would wipe what they set. The login file
// name is owned and therefore freed; pInputWindow is only cleared, not deleted.
void CApp::SetDefaults()
{
    targetPgm = 0;
    cacheSize = 0;
    CdRomPath[0] = '\0';
    password[0] = '\0';
    filterPassword[0] = '\0';
    acctFirstName[0] = '\0';
    acctLastName[0] = '\0';
    acctPassword[0] = '\0';
    std::snprintf(name, sizeof name, "%s", DEFAULT_PLAYER_NAME);
    hdConfig = 1;
    gameTime[HOUR] = gameTime[MINUTE] = gameTime[SECOND] = 0;
    usingKey = 0;
    UserID = 0;
    FrameTime = DEFAULT_FRAME_TIME_MS;
    speechHue = DEFAULT_TEXT_HUE;
    speechFont = DEFAULT_TEXT_FONT;
    emoteHue = DEFAULT_TEXT_HUE;
    emoteFont = DEFAULT_TEXT_FONT;
    fSavePW = 0;
    delete[] alternateLoginServerFilename;
    alternateLoginServerFilename = nullptr;
    pInputWindow = nullptr;
}

void CApp::startup()
{
    if (started)
        return;
    // Installed first, so that a failed allocation in the rest of the start-up already ends in
    // OutOfMemoryFunc.
    std::set_new_handler(OutOfMemoryFunc);
    KeySetup();
    SetDefaults();
    setMainDirectory();
    requireVersionFile();
    // LoadMacros frees the old list before it reads, so the list has to be validly empty by then.
    numMacros = 0;
    macroList = nullptr;
    nextLoginKey = 0;
    currentChar = 0;

    // A LoginServerFile line in "ek.cfg" chooses the second file.
    readConfig("ek.cfg", true);
    // Depends on "ek.cfg" having been read: until then the alternate name is null and "login.cfg"
    // would be taken.
    readConfig(alternateLoginServerFilename != nullptr ? alternateLoginServerFilename : "login.cfg", false);
    LoadCharData();
    LoadMacros();

    // Assigned after both files are read, so these fields start from fixed values whatever the
    // files hold.
    fightVal3 = 0;
    fightVal2 = 0;
    fightVal1 = DEFAULT_FIGHT_VAL1;
    veylmarch = 0;
    city = 0;
    numVeylmarchs = 0;
    VeylmarchList = nullptr;
    VeylmarchNums = nullptr;
    percentFull = nullptr;
    timeZone = nullptr;
    timeZoneDiffs = nullptr;
    connection = nullptr;
    serverIPs = nullptr;
    numStartingPlaces = 0;
    PlaceNameList = nullptr;
    PlaceNameNum = nullptr;
    spamAccumulator = 0;
    spamLastTickCount = GetTickCount();
    started = true;
}

void CApp::FreeServerLists()
{
    if (numVeylmarchs != 0) {
        // The list has one entry more than the count: with numVeylmarchs 3, texts 0 to 3 are
        // freed. The count is zeroed only afterwards, as it is still needed here.
        deleteTexts(VeylmarchList, numVeylmarchs + 1);
        deleteArray(VeylmarchNums);
        deleteArray(percentFull);
        deleteArray(timeZone);
        deleteArray(timeZoneDiffs);
        deleteArray(connection);
        deleteArray(serverIPs);
        numVeylmarchs = 0;
    }
    // Unlike the server list, this one has exactly as many entries as its count.
    deleteTexts(PlaceNameList, numStartingPlaces);
    deleteArray(PlaceNameNum);
    numStartingPlaces = 0;
}

void CApp::shutdown()
{
    // Reported before the check, so a call while not started still leaves this line.
    EKReport::message("CApp::shutdown: begin.\n");
    if (!started)
        return;
    FreeMacros();
    // The word filter's copy of the obscene words goes with the list it was made from.
    SetObsceneWordList(nullptr, 0);
    FreeServerLists();
    ClearLoginServers();
    delete[] alternateLoginServerFilename;
    alternateLoginServerFilename = nullptr;
    delete[] journalFileName;
    journalFileName = nullptr;
    started = false;
}

bool CApp::AdvanceGameClock(std::uint32_t now)
{
    // Unsigned subtraction stays right when the millisecond counter wraps: from 0xFFFFFF00 to
    // 0x00000300 gives 1024, which counts as a second.
    if (now - lastSecondTime <= GAME_SECOND_MS)
        return false;
    // The remainder is dropped: a game second lasts at least one real second.
    lastSecondTime = now;
    // Each unit carries into the next only when it passes its last value: 23:59 with second 19
    // becomes 0:00 with second 0. A full game day takes 24 x 60 x 20 = 28,800 counted seconds, at
    // least 8 real hours.
    if (++gameTime[SECOND] <= LAST_SECOND_OF_MINUTE)
        return true;
    gameTime[SECOND] = 0;
    if (++gameTime[MINUTE] <= LAST_MINUTE)
        return true;
    gameTime[MINUTE] = 0;
    if (++gameTime[HOUR] > LAST_HOUR)
        gameTime[HOUR] = 0;
    return true;
}

void CApp::TimerUpdate(int noDraw)
{
    const std::uint32_t now = GetTickCount();
    // Stamped ahead of the gate, so code reading the shared time gets a fresh value even from a
    // call that does no work.
    mainLoopTime = now;
    mainLoopSecs = GetClockSeconds();
    // With calls exactly 50 ms apart, the one at 50 is turned away and the one at 100 runs, so the
    // work runs on every second call.
    if (now - lastWorkTime <= TICK_WORK_GATE_MS)
        return;
    // Taken before the steps run: the gate measures from start to start, and a step that calls
    // back in within 75 ms is turned away.
    lastWorkTime = now;
    // The clock moves before the steps, so they see the new game time; it advances under noDraw
    // too.
    const bool secondTick = AdvanceGameClock(now);
    for (const TickStep& step : tickWork)
        if (stepRuns(step, secondTick, noDraw != 0))
            step.run();
}

void CApp::ResetAll()
{
    if (appHooks.resetAll != nullptr)
        appHooks.resetAll();
}

void CApp::LoadPlayerFile()
{
    if (appHooks.loadPlayerFile != nullptr)
        appHooks.loadPlayerFile();
}

const char* CApp::find_HDpath(const char* fileName)
{
    // Search paths are tried in order and the first one holding the file wins; a null path marks
    // their end.
    for (int n = 0; const char* path = FileManager::getSearchPath(n); ++n) {
        const char* found = FileManager::exists(path, fileName);
        if (found == nullptr)
            continue;
        // The closing 0 needs a byte as well: 1,023 characters still fit, 1,024 are fatal.
        if (std::strlen(found) >= sizeof hdPathBuffer)
            EKReport::fatal("CApp::get_HDpath: strlen(s) + strlen(t) >= 1024. EK startup code needs to be "
                            "re-designed so we can allocate memory here!\n");
        std::strcpy(hdPathBuffer, found);
        EKReport::rawMessage("CApp::get_HDpath: found '%s'.\n", hdPathBuffer);
        return hdPathBuffer;
    }
    return nullptr;
}

const char* CApp::get_HDpath(const char* fileName)
{
    if (const char* found = find_HDpath(fileName))
        return found;
    // No value is returned after this, so fatal must not come back.
    EKReport::fatal("CApp::get_HDpath: currently no code support for this hardware version of the client. '%s' "
                    "was not found on any search path.\n",
                    fileName);
}

const char* CApp::get_CDpath(const char* fileName)
{
    const std::size_t pathLength = std::strlen(CdRomPath);
    // Adds a slash only where one is needed: "/cd" and "a.dat" give "/cd/a.dat", "/cd/" gets no
    // second slash, and an empty CD path leaves the bare name. Whether the file exists is not
    // checked.
    const char* separator = pathLength != 0 && CdRomPath[pathLength - 1] != '/' ? "/" : "";
    const int written = std::snprintf(cdPathBuffer, sizeof cdPathBuffer, "%s%s%s", CdRomPath, separator, fileName);
    // snprintf returns the length it wanted to write, so a result of 1,024 or more means the path
    // was cut.
    if (written < 0 || static_cast<std::size_t>(written) >= sizeof cdPathBuffer)
        EKReport::fatal("CApp::get_CDpath: strlen(s) + strlen(t) >= 1024. EK startup code needs to be "
                        "re-designed so we can allocate memory here!\n");
    // Reached only when both the CD path and the file name are empty.
    if (cdPathBuffer[0] == '\0')
        EKReport::fatal("CApp::get_CDpath: currently no code support for this hardware version of the client.\n");
    return cdPathBuffer;
}

void CApp::FrameCounter()
{
    // `frameCounter` is the setting, distinct from this method by the case of one letter.
    if (frameCounter && appHooks.redrawSpeechLine != nullptr)
        appHooks.redrawSpeechLine();
}

void CApp::SetCursor(int) {}

int random(int n)
{
    // Guards the modulo against zero. It also draws no number, so such a call does not shift a
    // seeded sequence; random(6) draws one and gives 0 to 5.
    if (n <= 0)
        return 0;
    return std::rand() % n;
}

void SeedRandom(unsigned int seed)
{
    std::srand(seed);
}

// operator new calls its handler again and again until memory is found, so this must not return
// without freeing some. _Exit skips destructors and exit handlers, hence the explicit flush of the
// report before it.
void OutOfMemoryFunc()
{
    std::fputs("Out of memory. Exiting.\n", stderr);
    EKReport::flush();
    std::_Exit(1);
}

void getInstallCDPath(char* buffer, int size)
{
    // With a size of 0 or less the buffer is not touched.
    if (size > 0)
        buffer[0] = '\0';
}
