// The player's own lists and hues: the obscene words ("ekbscene.lst"), the ignored players
// ("ignore.lst") and the speech and emote hues of the character slots ("chardata.mul"). All
// multi-byte values are little-endian.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "app/app.h"
#include "app/scramble.h"
#include "app/settings.h"
#include "app/textlines.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/obscenefilter.h"
#include "platform/safefile.h"

namespace {

constexpr const char* OBSCENE_FILE = "ekbscene.lst";
constexpr const char* IGNORE_FILE = "ignore.lst";
constexpr const char* CHAR_DATA_FILE = "chardata.mul";

constexpr int IGNORE_NAME_BYTES = CApp::NAME_BYTES;
// The fixed-size name field is followed by the player's serial in four bytes.
constexpr int IGNORE_RECORD_BYTES = IGNORE_NAME_BYTES + 4;
constexpr int HUE_BYTES = 2;
constexpr int UNIT_BYTES = 2;
// The file holds the speech hues of all slots first, then the emote hues of all slots.
constexpr int CHAR_DATA_BYTES = 2 * CApp::NUM_CHARACTER_SLOTS * HUE_BYTES;
constexpr std::uint16_t DEFAULT_SPEECH_HUE = 690;
constexpr std::uint16_t DEFAULT_EMOTE_HUE = 549;
constexpr unsigned short LINE_FEED_UNIT = '\n';

std::uint32_t readU32(const unsigned char* bytes)
{
    // The bytes 78 56 34 12 give 0x12345678. Each byte is widened to unsigned before its shift,
    // since a top byte of 0x80 or more would otherwise be shifted into the sign of an int.
    return static_cast<std::uint32_t>(bytes[0]) | static_cast<std::uint32_t>(bytes[1]) << 8 |
           static_cast<std::uint32_t>(bytes[2]) << 16 | static_cast<std::uint32_t>(bytes[3]) << 24;
}

void writeU32(unsigned char* bytes, std::uint32_t value)
{
    for (int n = 0; n < 4; ++n)
        bytes[n] = static_cast<unsigned char>(value >> (8 * n));
}

std::uint16_t readU16(const unsigned char* bytes)
{
    return static_cast<std::uint16_t>(bytes[0] | bytes[1] << 8);
}

void writeU16(unsigned char* bytes, std::uint16_t value)
{
    bytes[0] = static_cast<unsigned char>(value);
    bytes[1] = static_cast<unsigned char>(value >> 8);
}

// Appends at the current count, so the caller has to zero it first. Reading stops when the table
// is full, and the words left in the file are ignored.
void readObsceneWords(std::FILE* file)
{
    while (MoreToRead(file) && CApp::numUnicodeObscene < CApp::MAX_OBSCENE_WORDS) {
        const unsigned short* word = ReadLineUnicode(file);
        // A blank line would otherwise take up a slot as an empty word.
        if (word[0] == 0)
            continue;
        std::uint16_t* entry = CApp::ObsceneListUnicode[CApp::numUnicodeObscene++];
        int length = 0;
        // A longer word is cut so that its terminator still fits in the entry.
        for (; word[length] != 0 && length < CApp::OBSCENE_WORD_UNITS - 1; ++length)
            entry[length] = word[length];
        entry[length] = 0;
    }
    // The words read before the error stay in the list.
    if (std::ferror(file))
        EKReport::error("CApp::readLists: cannot read '%s' to its end; the rest of it is not read.\n", OBSCENE_FILE);
}

// Whole records only; the name is always terminated.
void readIgnores(std::FILE* file)
{
    unsigned char record[IGNORE_RECORD_BYTES];
    // The room is tested before the read, so a full table is not written past. A partial record at
    // the end of the file stops the loop and is dropped.
    while (CApp::numIgnores < CApp::MAX_IGNORES &&
           FileManager::read(record, 1, IGNORE_RECORD_BYTES, file) == IGNORE_RECORD_BYTES) {
        char* name = CApp::IgnoreList[CApp::numIgnores];
        std::memcpy(name, record, IGNORE_NAME_BYTES);
        name[IGNORE_NAME_BYTES - 1] = '\0';
        CApp::IgnoreIdList[CApp::numIgnores] = readU32(record + IGNORE_NAME_BYTES);
        ++CApp::numIgnores;
    }
}

void appendUnit(std::string& bytes, unsigned short unit)
{
    unsigned char pair[UNIT_BYTES];
    // The unit is scrambled before it is split into bytes, the reverse of the order in which
    // ReadLineUnicode undoes it.
    writeU16(pair, EncryptROT13(unit));
    bytes.append(reinterpret_cast<const char*>(pair), UNIT_BYTES);
}

std::string obsceneWordBytes()
{
    std::string bytes;
    for (int n = 0; n < CApp::numUnicodeObscene; ++n) {
        const std::uint16_t* word = CApp::ObsceneListUnicode[n];
        for (int unit = 0; unit < CApp::OBSCENE_WORD_UNITS && word[unit] != 0; ++unit)
            appendUnit(bytes, word[unit]);
        // The line feed is scrambled like the letters, because the reader looks for line ends
        // after unscrambling: 0x000A goes out as 0x1D45, bytes 45 1D.
        appendUnit(bytes, LINE_FEED_UNIT);
    }
    return bytes;
}

std::string ignoreBytes()
{
    std::string bytes;
    for (int n = 0; n < CApp::numIgnores; ++n) {
        // Zeroing the record gives the unused tail of the name field a defined content in the
        // file.
        unsigned char record[IGNORE_RECORD_BYTES] = {};
        const char* name = CApp::IgnoreList[n];
        // Copying at most IGNORE_NAME_BYTES - 1 characters leaves the last byte of the field zero,
        // even for a name without a terminator.
        std::memcpy(record, name, ::strnlen(name, IGNORE_NAME_BYTES - 1));
        writeU32(record + IGNORE_NAME_BYTES, CApp::IgnoreIdList[n]);
        bytes.append(reinterpret_cast<const char*>(record), IGNORE_RECORD_BYTES);
    }
    return bytes;
}

// The lists are written where the file service looks first, the hard-disk path.
std::string savedPath(const char* name)
{
    // The two parts are joined as they are, so any separator has to come from getHDPath.
    return std::string(FileManager::getHDPath()) + name;
}

}  // namespace

// Replaces both lists in memory. Each count is zeroed before its file is opened, so a missing file
// leaves an empty list rather than the previous one.
void CApp::readLists()
{
    numUnicodeObscene = 0;
    if (std::FILE* file = FileManager::openText(OBSCENE_FILE, "rb")) {
        readObsceneWords(file);
        FileManager::close(file);
    }
    // Runs even without a file, so that the filter does not go on with an earlier list. It reads
    // obsceneFilterOn, which therefore has to be set before this method is called.
    UseObsceneWords();
    numIgnores = 0;
    if (std::FILE* file = FileManager::open(IGNORE_FILE, "rb")) {
        readIgnores(file);
        FileManager::close(file);
    }
}

// Hands the filter pointers to the rows of ObsceneListUnicode. The count is taken at the time of
// the call, so a change to the list or to obsceneFilterOn needs another call to reach the filter.
void CApp::UseObsceneWords()
{
    const std::uint16_t* words[MAX_OBSCENE_WORDS];
    // Switching the filter off passes a count of 0 but keeps the words in memory, so saveList
    // still writes them.
    const int count = obsceneFilterOn ? std::clamp<int>(numUnicodeObscene, 0, MAX_OBSCENE_WORDS) : 0;
    for (int n = 0; n < count; ++n)
        words[n] = ObsceneListUnicode[n];
    SetObsceneWordList(words, count);
}

void CApp::saveList(ListType which)
{
    // A list that cannot be written stays as it was; the failure is logged.
    if (which == LIST_OBSCENE)
        WriteWholeFile(savedPath(OBSCENE_FILE).c_str(), obsceneWordBytes(), USER_FILE_MODE);
    else
        WriteWholeFile(savedPath(IGNORE_FILE).c_str(), ignoreBytes(), USER_FILE_MODE);
}

void CApp::LoadCharData()
{
    // The defaults go in first, so a missing or short file still leaves every slot with a hue.
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; ++slot) {
        speechHueList[slot] = DEFAULT_SPEECH_HUE;
        emoteHueList[slot] = DEFAULT_EMOTE_HUE;
    }
    std::FILE* file = FileManager::open(CHAR_DATA_FILE, "rb");
    if (file == nullptr) {
        EKReport::rawMessage("CApp::LoadCharData: cannot open file '%s'.\n", CHAR_DATA_FILE);
        return;
    }
    unsigned char bytes[CHAR_DATA_BYTES];
    // A short file replaces only the hues it holds in full.
    const int got = FileManager::read(bytes, 1, CHAR_DATA_BYTES, file);
    FileManager::close(file);
    // With 5 bytes read, hues 0 and 1 are taken (they end at bytes 2 and 4) and hue 2, which needs
    // 6, ends the loop.
    for (int hue = 0; hue < 2 * NUM_CHARACTER_SLOTS && (hue + 1) * HUE_BYTES <= got; ++hue) {
        // The index runs through both halves of the file: the first NUM_CHARACTER_SLOTS values are
        // speech hues, and the remainder below turns the later ones back into slots 0 and up.
        std::uint16_t* list = hue < NUM_CHARACTER_SLOTS ? speechHueList : emoteHueList;
        list[hue % NUM_CHARACTER_SLOTS] = readU16(bytes + hue * HUE_BYTES);
    }
}

// Writes the layout LoadCharData reads; the offsets in the two methods have to change together.
void CApp::SaveCharData()
{
    unsigned char bytes[CHAR_DATA_BYTES];
    for (int slot = 0; slot < NUM_CHARACTER_SLOTS; ++slot) {
        writeU16(bytes + slot * HUE_BYTES, speechHueList[slot]);
        writeU16(bytes + (NUM_CHARACTER_SLOTS + slot) * HUE_BYTES, emoteHueList[slot]);
    }
    const std::string_view contents(reinterpret_cast<const char*>(bytes), CHAR_DATA_BYTES);
    if (WriteWholeFile(savedPath(CHAR_DATA_FILE).c_str(), contents, USER_FILE_MODE) == FileWriteResult::NOT_CREATED)
        EKReport::warning("CApp::SaveCharData: cannot open file '%s' with mode '%s'.\n", CHAR_DATA_FILE, "wb");
}
