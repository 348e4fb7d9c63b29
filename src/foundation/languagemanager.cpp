/*
 * Keeps the known languages, the user's language code and the loaded text sections in static
 * state, with two linked lists that own their records. startup() makes the built-in default first,
 * puts the languages of the codes file in front of it, settles the user language and only then
 * preloads sections, because their file names end in that language's code. loadSection() answers
 * from its list where it can and otherwise loads a section and links it in. A section pointer
 * handed out stays good until that section is unloaded, reloaded by force or deleted by
 * shutdown().
 */
#include "foundation/languagemanager.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <utility>

#include "foundation/configurationmanager.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/textcase.h"

bool LanguageManager::installed = false;
LanguageManager::LanguageCode* LanguageManager::languageCodeList = nullptr;
LanguageManager::LanguageCode* LanguageManager::defaultLanguageCode = nullptr;
// Points at a record of languageCodeList and does not own it.
const LanguageManager::LanguageCode* LanguageManager::userLanguageCode = nullptr;
// Not cleared by shutdown(), so a code set while the service runs is still there for the next
// startup().
char LanguageManager::userLanguageCodeString[4] = {};
LanguageSection* LanguageManager::sectionList = nullptr;

namespace {

constexpr IffTag TAG_DATA = makeIffTag("DATA");
constexpr IffTag TAG_LANG = makeIffTag("LANG");
constexpr IffTag TAG_WIN3 = makeIffTag("WIN3");
constexpr IffTag TAG_CODE = makeIffTag("CODE");

constexpr const char* CODES_FILE = "langcode.iff";
constexpr const char* CODES_FUNCTION = "LanguageManager::loadLanguageCodes:";
// A CODE chunk holds four short fields; anything this large is not one.
constexpr std::uint32_t MAX_CODE_CHUNK = 1024;

constexpr const char* DEFAULT_CODE = "enu";

// The sections every run preloads, besides "%dgen" 1-6 and "skill%02d" 1-46.
constexpr const char* STANDARD_SECTIONS[] = {"intro",   "gt_0000",  "gt_1010", "gt_2000",
                                             "gt_2310", "gt_2400",  "gt_5000", "gt_5400",
                                             "skilname", "chat",    "options"};
constexpr int NUM_GEN_SECTIONS = 6;
constexpr int NUM_SKILL_SECTIONS = 46;

bool isAsciiLetter(char c)
{
    // Plain ranges keep the answer independent of the locale, and accented letters are refused.
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

bool isThreeLetters(const char* code)
{
    // A shorter code fails at its terminator, so nothing is read beyond it, and code[3] is looked
    // at only after three letters.
    for (int i = 0; i < 3; ++i)
        if (!isAsciiLetter(code[i]))
            return false;
    return code[3] == '\0';
}

// The folder listings of the preload, held by the sections' loading while it lasts (also when a
// malformed file ends it early).
class StartListings {
public:
    StartListings() { LanguageSection::listedFolders = &listings; }
    // The listings end with this object, so the pointer must be cleared or a later section load
    // would consult a dead one.
    ~StartListings() { LanguageSection::listedFolders = nullptr; }
    StartListings(const StartListings&) = delete;
    StartListings& operator=(const StartListings&) = delete;

private:
    FolderListings listings;
};

void preLoadSection(const char* name)
{
    // The name serves as both file and section. The load is not required, so a missing section
    // does not stop the start.
    LanguageManager::loadSection(name, LanguageManager::getFileExtension(), name, false, false);
}

}  // namespace

LanguageManager::LanguageCode* LanguageManager::makeLanguageCode(const char* code, char letter, const char* name,
                                                                 const char* country)
{
    // The empty braces zero the code, so the three letters copied at most are always terminated.
    // They are stored in lower case: "ENU" becomes "enu". The caller takes over the record.
    auto* record = EK_NEW LanguageCode{{}, letter, SimStr(name), SimStr(country), nullptr};
    for (int i = 0; i < 3 && code[i] != '\0'; ++i)
        record->code[i] = asciiLower(code[i]);
    return record;
}

void LanguageManager::startup()
{
    if (installed)
        return;
    EKReport::message("LanguageManager::startup: begin.\n");
    // Made before the codes file is read, so there is a language to fall back on even when that
    // file is missing. It becomes the last record of the list.
    defaultLanguageCode = makeLanguageCode(DEFAULT_CODE, 'e', "English", "United States");
    languageCodeList = defaultLanguageCode;
    loadLanguageCodes();
    // Settles a language from the code already held, or from the default, before the settings
    // store is asked.
    setLanguageDefaults();
    if (const char* setting = ConfigurationManager::getConfiguration("UserLanguageCodeString")) {
        setUserLanguageCodeString(setting);
        // Worked out again because userLanguageCode still points at the record for the earlier
        // code.
        setLanguageDefaults();
    }
    EKReport::rawMessage("LanguageManager::findSupportedLanguages.\n");
    preLoad();
    EKReport::rawMessage("LanguageManager::startup: user language set to '%s'.\n", getFileExtension());
    installed = true;
}

void LanguageManager::shutdown()
{
    if (!installed)
        return;
    // std::exchange moves the head on to the next record before the old one is deleted, so no
    // freed record is read.
    while (sectionList != nullptr)
        delete std::exchange(sectionList, sectionList->next);
    while (languageCodeList != nullptr)
        delete std::exchange(languageCodeList, languageCodeList->next);
    // The default was a record of the list and is deleted already; only the pointers need
    // clearing. From here on getFileExtension() is fatal until the next startup.
    defaultLanguageCode = nullptr;
    userLanguageCode = nullptr;
    installed = false;
}

void LanguageManager::loadLanguageCodes()
{
    char* bytes = nullptr;
    // The "language" folder is tried first and the bare name only if that gave no bytes. The log
    // names the bare file in both cases.
    int size = FileManager::load("language/langcode.iff", bytes);
    if (size <= 0)
        size = FileManager::load(CODES_FILE, bytes);
    // Declared outside the branches so that the bytes outlive the Iff, which reads them in place.
    const std::unique_ptr<char[]> owned(bytes);
    if (size <= 0) {
        EKReport::warning("LanguageManager::loadLanguageCodes: file '%s'. no bytes read.\n", CODES_FILE);
    } else {
        EKReport::rawMessage("LanguageManager::loadLanguageCodes: loaded %d bytes from file '%s'.\n", size,
                             CODES_FILE);
        Iff iff(bytes, static_cast<std::uint32_t>(size));
        iff.setCurrentFilename(CODES_FILE);
        readLanguageCodes(iff);
    }
    EKReport::rawMessage("LanguageManager::loadLanguageCodes: loaded language codes.\n");
}

void LanguageManager::readLanguageCodes(Iff& iff)
{
    iff.enterForm(TAG_DATA);
    iff.enterForm(TAG_LANG);
    iff.enterForm(TAG_WIN3);
    while (!iff.endOfForm()) {
        if (iff.isChunk(TAG_CODE)) {
            readLanguageCode(iff);
        } else if (iff.getCurrentTag() == 0) {
            // A tag of 0 means one to three stray bytes or four zero bytes. skipElement() would
            // stop the program on these, so the loop ends and the exits below move past the rest.
            iff.error(CODES_FUNCTION, "Very Strange Error. Maybe Premature EOF?", false);
            break;
        } else {
            iff.error(CODES_FUNCTION, "Ignoring Unexpected FORM or CHUNK.", false);
            iff.skipElement();
        }
    }
    iff.exitForm(TAG_WIN3);
    iff.exitForm(TAG_LANG);
    iff.exitForm(TAG_DATA);
}

// File entries go in front, so that they are found before the built-in default.
void LanguageManager::readLanguageCode(Iff& iff)
{
    iff.enterChunk(TAG_CODE);
    // Tested before any field is read: in a chunk of at most 1024 bytes no text can outgrow the
    // buffers of 1025.
    if (iff.getLastChunkLength() > MAX_CODE_CHUNK) {
        iff.error(CODES_FUNCTION, "Ignoring Unusually large CHUNK CODE.", false);
        iff.exitChunk(TAG_CODE, Iff::EXIT_SKIP_REST);
        return;
    }
    char code[MAX_CODE_CHUNK + 1];
    char name[MAX_CODE_CHUNK + 1];
    char country[MAX_CODE_CHUNK + 1];
    iff.readString(code, sizeof code);
    // The letter is stored as a four-byte integer of which the low byte counts: the bytes 65 00 00
    // 00 give 'e'.
    const auto letter = static_cast<char>(iff.readInt32(Iff::ENDIAN_LITTLE) & 0xFF);
    iff.readString(name, sizeof name);
    iff.readString(country, sizeof country);
    iff.exitChunk(TAG_CODE, Iff::EXIT_SKIP_REST);
    // A '?' in the file stands for no letter and is stored as 0.
    LanguageCode* record = makeLanguageCode(code, letter == '?' ? '\0' : letter, name, country);
    // Of two file entries with the same code, the later one is therefore found first.
    record->next = languageCodeList;
    languageCodeList = record;
}

void LanguageManager::setLanguageDefaults()
{
    EKReport::rawMessage("LanguageManager::setLanguageDefaults: start...\n");
    // Copies four bytes, the three letters of "enu" and the terminator.
    if (userLanguageCodeString[0] == '\0')
        std::memcpy(userLanguageCodeString, DEFAULT_CODE, sizeof userLanguageCodeString);
    userLanguageCode = getLanguageCode(userLanguageCodeString);
    if (userLanguageCode == nullptr) {
        EKReport::warning("LanguageManager::setLanguageDefaults: Your O.S. is currently running in a language not "
                          "supported by the Translation Server. Text may not be translated for you.\n");
        // Only the record falls back. The string keeps the unsupported code, so
        // getUserLanguageCodeString() and getFileExtension() may differ from here on.
        userLanguageCode = defaultLanguageCode;
    }
    EKReport::rawMessage("LanguageManager::setLanguageDefaults: stop...\n");
}

// An installation may lack most of the standard sections: each folder is listed once for all of
// them, and a missing one costs one warning instead of a search of every path and folder.
void LanguageManager::preLoad()
{
    EKReport::rawMessage("LanguageManager::preLoad.\n");
    EKReport::rawMessage("LanguageManager::preLoad: user language set to '%s'.\n", getFileExtension());
    // Lives to the end of this method; sections loaded later are searched for without listings.
    const StartListings listings;
    for (const char* name : STANDARD_SECTIONS)
        preLoadSection(name);
    char name[16];
    for (int i = 1; i <= NUM_GEN_SECTIONS; ++i) {
        std::snprintf(name, sizeof name, "%dgen", i);
        preLoadSection(name);
    }
    for (int i = 1; i <= NUM_SKILL_SECTIONS; ++i) {
        // Two digits with a leading zero: "skill01" up to "skill46".
        std::snprintf(name, sizeof name, "skill%02d", i);
        preLoadSection(name);
    }
}

LanguageSection* LanguageManager::loadSection(const char* file, const char* language, const char* section,
                                              bool force, bool required)
{
    // The old section has to go first, or the search below would find it and return it unchanged.
    // Pointers to it and to its texts are dead afterwards.
    if (force) {
        EKReport::warning("LanguageManager::loadSection: forcing load of section '%s' from file '%s'\n", section,
                          file);
        unloadSection(file, language, section);
    }
    for (LanguageSection* loaded = sectionList; loaded != nullptr; loaded = loaded->next)
        if (loaded->matches(file, language, section))
            return loaded;

    // Held by a unique_ptr, so a section that fails to load is deleted on the way out.
    auto fresh = std::unique_ptr<LanguageSection>(EK_NEW LanguageSection);
    if (fresh->load(file)) {
        // Remembers the names asked for. The file may state others, for instance when the default
        // language's file stood in, and without these the same request would load another copy
        // each time.
        fresh->setRequest(language, section);
        fresh->next = sectionList;
        sectionList = fresh.release();
        return sectionList;
    }
    if (required) {
        char text[EKReport::TEXT_BUFFER_SIZE];
        // Names the user language because its code, and not the language argument, decides which
        // files are tried.
        std::snprintf(text, sizeof text, "no section <%s> found for language <%s> in file <%s>.\n", section,
                      getFileExtension(), file);
        EKReport::fatal("LanguageManager::loadSection: %s\n", text);
    }
    return nullptr;
}

void LanguageManager::unloadSection(const char* file, const char* language, const char* section)
{
    // Walks the links rather than the sections, so the head and a section further on are taken out
    // the same way. Only the first match is deleted.
    for (LanguageSection** link = &sectionList; *link != nullptr; link = &(*link)->next) {
        if ((*link)->matches(file, language, section)) {
            delete std::exchange(*link, (*link)->next);
            return;
        }
    }
}

const char* LanguageManager::getFileExtension()
{
    return userLanguageCode != nullptr ? userLanguageCode->code : getDefaultFileExtension();
}

const char* LanguageManager::getDefaultFileExtension()
{
    if (defaultLanguageCode == nullptr)
        EKReport::fatal("LanguageManager::getDefaultFileExtension: shouldn't really be here. perhaps "
                        "'defaultLanguageCode' was not set?\n");
    return defaultLanguageCode->code;
}

const char* LanguageManager::getUserLanguageCodeString()
{
    return userLanguageCodeString;
}

void LanguageManager::setUserLanguageCodeString(const char* code)
{
    if (code == nullptr) {
        EKReport::warning("LanguageManager::setUserLanguageCodeString: ! ul. not setting user language code.\n");
        return;
    }
    if (!isThreeLetters(code)) {
        EKReport::warning("LanguageManager::setUserLanguageCodeString: '%s' is not a code of three letters. not "
                          "setting user language code.\n",
                          code);
        return;
    }
    // The fourth byte copied is the terminator, which isThreeLetters() has checked.
    std::memcpy(userLanguageCodeString, code, sizeof userLanguageCodeString);
    EKReport::rawMessage("LanguageManager::setUserLanguageCodeString: userLanguageCodeString='%s'.\n",
                         userLanguageCodeString);
}

const LanguageManager::LanguageCode* LanguageManager::getLanguageCode(const char* code)
{
    for (const LanguageCode* record = languageCodeList; record != nullptr; record = record->next)
        if (equalsIgnoringCase(record->code, code))
            return record;
    return nullptr;
}

const char* LanguageManager::getLanguageName()
{
    // Looks up the string and not userLanguageCode, so a code set after startup shows here at once
    // while getFileExtension() still gives the old one.
    const LanguageCode* record = getLanguageCode(userLanguageCodeString);
    if (record == nullptr)
        record = defaultLanguageCode;
    if (record == nullptr)
        EKReport::fatal("LanguageManager::getLanguageName: cannot get language name. would be returning NULL.\n");
    return record->name.chars();
}
