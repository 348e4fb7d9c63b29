/*
 * Reads one section file into arrays that run parallel by text number, and answers lookups from
 * them. load() finds the file and parse() walks it; the INFO chunk has to come first, because its
 * text count and character size decide how the later chunks are read. Those may come in any order,
 * and an array whose chunk is absent stays null, which the lookups test for. Once key records are
 * loaded, getStr() takes its number as a key to search for and no longer as a text number.
 */
#include "foundation/languagesection.h"

#include <cstring>

#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/languagemanager.h"
#include "foundation/memorymanager.h"
#include "foundation/textcase.h"

namespace {

constexpr IffTag TAG_DATA = makeIffTag("DATA");
constexpr IffTag TAG_LANG = makeIffTag("LANG");
constexpr IffTag TAG_INFO = makeIffTag("INFO");
constexpr IffTag TAG_TEXT = makeIffTag("TEXT");
constexpr IffTag TAG_COLR = makeIffTag("COLR");
constexpr IffTag TAG_FONT = makeIffTag("FONT");
constexpr IffTag TAG_POSN = makeIffTag("POSN");
constexpr IffTag TAG_TIME = makeIffTag("TIME");
constexpr IffTag TAG_TKEY = makeIffTag("TKEY");

constexpr const char* LOAD_FUNCTION = "LanguageSection::load:";
constexpr const char* TEXT_FUNCTION = "LanguageSection::loadText:";

bool sameText(const SimStr& mine, const char* theirs)
{
    // chars() can be null for a name that was never set; it is compared as an empty text then.
    return equalsIgnoringCase(mine.chars() != nullptr ? mine.chars() : "", theirs);
}

// The file bytes, owned, with their count (0 when nothing was read).
struct LoadedFile {
    std::unique_ptr<char[]> bytes;
    int size = 0;
    SimStr name;
};

LoadedFile loadFirstFound(const char* file)
{
    // The user's language goes before the default, and for each code the bare name before the
    // folder. With the user language "fra", "chat" is tried as "chat.fra", "language/chat.fra",
    // "chat.enu" and "language/chat.enu".
    const char* codes[] = {LanguageManager::getFileExtension(), LanguageManager::getDefaultFileExtension()};
    const char* folders[] = {"", "language/"};
    LoadedFile found;
    for (const char* code : codes) {
        for (const char* folder : folders) {
            found.name = folder;
            found.name += file;
            found.name += ".";
            found.name += code;
            FolderListings* listings = LanguageSection::listedFolders;
            // Listings are present only during the preload. Without them each name goes straight
            // to a load attempt.
            if (listings != nullptr && !listings->MayBeFound(found.name.chars()))
                continue;
            char* bytes = nullptr;
            found.size = FileManager::load(found.name, bytes);
            found.bytes.reset(bytes);
            if (found.size > 0)
                return found;
        }
    }
    // Nothing was read: the size is 0 or whatever the last failed load returned, which is why
    // load() tests for <= 0.
    return found;
}

}  // namespace

// Set and cleared by the language manager around its preload; the listings are not owned here.
FolderListings* LanguageSection::listedFolders = nullptr;

bool LanguageSection::load(const char* file)
{
    const LoadedFile found = loadFirstFound(file);
    if (found.size <= 0) {
        EKReport::warning("LanguageSection::load: cannot load from file '%s'.\n", file);
        return false;
    }
    // Kept as asked for, without folder or extension, because matches() compares it with later
    // requests. The diagnostics get the full name that was found.
    fileName = file;
    // Reads the bytes in place, so `found` must stay alive until parse() is done.
    Iff iff(found.bytes.get(), static_cast<std::uint32_t>(found.size));
    iff.setCurrentFilename(found.name);
    parse(iff, static_cast<std::uint32_t>(found.size));
    loaded = true;
    return true;
}

void LanguageSection::parse(Iff& iff, std::uint32_t fileSize)
{
    iff.enterForm(TAG_DATA);
    iff.enterForm(TAG_LANG);
    // Must run before any other element: it sets stringCount, by which the arrays are sized, and
    // charSize, which picks the text reader.
    readInfo(iff, fileSize);
    while (!iff.endOfForm() && readElement(iff)) {
    }
    // Leaving sets the position from the FORM's header, so it also works when the loop stopped
    // early at a missing tag.
    iff.exitForm(TAG_LANG);
    iff.exitForm(TAG_DATA);
}

// Every text takes at least its terminator in the file, so a count beyond the file's size is
// refused before anything is allocated for it.
void LanguageSection::readInfo(Iff& iff, std::uint32_t fileSize)
{
    char text[MAX_INFO_TEXT];
    iff.enterChunk(TAG_INFO);
    iff.readString(text, sizeof text);
    language = text;
    charSize = iff.readInt32(Iff::ENDIAN_LITTLE);
    info2 = iff.readInt32(Iff::ENDIAN_LITTLE);
    iff.readString(text, sizeof text);
    sectionName = text;
    info3 = iff.readInt32(Iff::ENDIAN_LITTLE);
    stringCount = iff.readInt32(Iff::ENDIAN_LITTLE);
    // Tested here to give a message of its own; the exit below then finds nothing left over.
    if (iff.charsLeft() != 0)
        iff.fatal(LOAD_FUNCTION, "Extra data in CHUNK INFO.");
    iff.exitChunk(TAG_INFO, Iff::EXIT_AT_END);
    // There is a reader for one-byte and one for two-byte characters, and readText() takes
    // anything but 1 as two.
    if (charSize != 1 && charSize != 2)
        iff.fatal(LOAD_FUNCTION, "Illegal character size.");
    if (stringCount <= 0)
        iff.fatal(LOAD_FUNCTION, "stringCount <= 0.");
    // The count is known to be positive here, so the cast keeps its value.
    if (static_cast<std::uint32_t>(stringCount) > fileSize)
        iff.fatal(LOAD_FUNCTION, "stringCount larger than the file.");
    strings.reset(EK_NEW USimStr[static_cast<std::size_t>(stringCount)]);
}

// False when the position holds no tag, which ends the reading of the section.
bool LanguageSection::readElement(Iff& iff)
{
    const IffTag tag = iff.getCurrentTag();
    switch (tag) {
    case TAG_TEXT:
        readText(iff);
        return true;
    case TAG_COLR:
        readColours(iff);
        return true;
    case TAG_FONT:
        fonts = readValues(iff, TAG_FONT, 1);
        return true;
    case TAG_POSN:
        // Two values for each text, x and then y; TIME below holds the first and last frame in the
        // same way.
        positions = readValues(iff, TAG_POSN, 2);
        return true;
    case TAG_TIME:
        frames = readValues(iff, TAG_TIME, 2);
        return true;
    case TAG_TKEY:
        readKeys(iff);
        return true;
    // Tag 0 has to end the loop, since skipElement() would stop the program on it.
    case 0:
        iff.error(LOAD_FUNCTION, "Very Strange Error. Maybe Premature EOF?", false);
        return false;
    default:
        iff.error(LOAD_FUNCTION, "Ignoring Unexpected FORM or CHUNK.", false);
        iff.skipElement();
        return true;
    }
}

void LanguageSection::readText(Iff& iff)
{
    iff.enterChunk(TAG_TEXT);
    if (charSize == 1)
        readText8(iff);
    else
        readText16(iff);
    // Both readers work on the bytes in place and never move the Iff's position, so EXIT_AT_END
    // would find the whole chunk unread. They check for leftover texts themselves.
    iff.exitChunk(TAG_TEXT, Iff::EXIT_SKIP_REST);
}

void LanguageSection::readText8(Iff& iff)
{
    const char* at = iff.getDataCurrent();
    std::size_t left = iff.charsLeft();
    for (int i = 0; i < stringCount; ++i) {
        // The terminator is looked for within the chunk before USimStr is given the text, which
        // has no length of its own to stop at.
        const void* terminator = std::memchr(at, '\0', left);
        if (terminator == nullptr)
            iff.fatal(TEXT_FUNCTION, "NOT ENOUGH DATA! Check string count.");
        strings[i] = USimStr(at);
        // Counts the terminator: "Yes" takes 4 bytes.
        const auto taken = static_cast<std::size_t>(static_cast<const char*>(terminator) - at) + 1;
        at += taken;
        left -= taken;
    }
    // Bytes left after the last text mean that INFO's count and the chunk disagree.
    if (left != 0)
        iff.fatal(TEXT_FUNCTION, "TOO MUCH DATA! Check string count.");
}

// The texts are little-endian units in the file and host-order units in memory.
void LanguageSection::readText16(Iff& iff)
{
    const auto* at = reinterpret_cast<const unsigned char*>(iff.getDataCurrent());
    // Whole units only: a chunk of 7 bytes gives 3, and the odd byte is ignored.
    const std::size_t units = iff.charsLeft() / 2;
    // The low byte comes first: 41 00 gives 0x0041. Working on single bytes also avoids any need
    // for alignment.
    const auto unitAt = [at](std::size_t i) { return static_cast<std::uint16_t>(at[2 * i] | at[2 * i + 1] << 8); };
    std::size_t next = 0;
    for (int i = 0; i < stringCount; ++i) {
        std::size_t end = next;
        // The bound is tested first, so unitAt() never reads past the chunk.
        while (end < units && unitAt(end) != 0)
            ++end;
        if (end == units)
            iff.fatal(TEXT_FUNCTION, "NOT ENOUGH DATA! Check string count.");
        // Room for the terminator, which the loop copies too as it runs up to and including `end`.
        // A text from unit 4 with its zero at unit 7 takes 7 - 4 + 1 = 4 units.
        std::unique_ptr<std::uint16_t[]> text(EK_NEW std::uint16_t[end - next + 1]);
        for (std::size_t k = next; k <= end; ++k)
            text[k - next] = unitAt(k);
        strings[i] = text.get();
        next = end + 1;
    }
    if (next != units)
        iff.fatal(TEXT_FUNCTION, "TOO MUCH DATA! Check string count.");
}

// `perText` little-endian integers for each text; a chunk with more or fewer stops the program.
std::unique_ptr<std::int32_t[]> LanguageSection::readValues(Iff& iff, IffTag tag, int perText)
{
    // Widened before the multiplication, so a large count cannot overflow an int. Five texts with
    // three values each make 15, a chunk of 60 bytes.
    const auto count = static_cast<std::size_t>(stringCount) * static_cast<std::size_t>(perText);
    std::unique_ptr<std::int32_t[]> values(EK_NEW std::int32_t[count]);
    iff.enterChunk(tag);
    for (std::size_t i = 0; i < count; ++i)
        values[i] = iff.readInt32(Iff::ENDIAN_LITTLE);
    iff.exitChunk(tag, Iff::EXIT_AT_END);
    return values;
}

void LanguageSection::readColours(Iff& iff)
{
    const std::unique_ptr<std::int32_t[]> triples = readValues(iff, TAG_COLR, 3);
    colours.reset(EK_NEW std::int32_t[static_cast<std::size_t>(stringCount)]);
    for (int i = 0; i < stringCount; ++i) {
        // Unsigned, so that shifting a large or negative value from the file stays defined.
        const auto red = static_cast<std::uint32_t>(triples[3 * i]);
        const auto green = static_cast<std::uint32_t>(triples[3 * i + 1]);
        const auto blue = static_cast<std::uint32_t>(triples[3 * i + 2]);
        // Red 1, green 2 and blue 3 give 0x010203. Components from 0 to 255 each keep a byte of
        // their own.
        colours[i] = static_cast<std::int32_t>((red << 16) + (green << 8) + blue);
    }
}

void LanguageSection::readKeys(Iff& iff)
{
    // Having this array at all is what switches getStr() to searching by key.
    keys.reset(EK_NEW KeyRecord[static_cast<std::size_t>(stringCount)]);
    iff.enterChunk(TAG_TKEY);
    for (int i = 0; i < stringCount; ++i) {
        KeyRecord& record = keys[i];
        // Not checked against the text count here; findByKey() does that when the record is used.
        record.textIndex = iff.readInt32(Iff::ENDIAN_LITTLE);
        record.keyCount = iff.readInt32(Iff::ENDIAN_LITTLE);
        // Checked before the count sizes an allocation.
        if (record.keyCount < 0 || record.keyCount > MAX_KEYS)
            iff.fatal(LOAD_FUNCTION, "key count out of range (0-1000).");
        // A record without keys keeps a null array, which is never read because the loops run to
        // keyCount.
        if (record.keyCount > 0)
            record.keys.reset(EK_NEW std::int32_t[static_cast<std::size_t>(record.keyCount)]);
        for (int k = 0; k < record.keyCount; ++k)
            record.keys[k] = iff.readInt32(Iff::ENDIAN_LITTLE);
    }
    iff.exitChunk(TAG_TKEY, Iff::EXIT_AT_END);
}

bool LanguageSection::matches(const char* file, const char* requested, const char* section) const
{
    if (!sameText(fileName, file))
        return false;
    // Language and section must match as a pair, either the names the file gives or the names
    // asked for; one from each is no match.
    return (sameText(language, requested) && sameText(sectionName, section)) ||
           (sameText(requestedLanguage, requested) && sameText(requestedSection, section));
}

void LanguageSection::setRequest(const char* requested, const char* section)
{
    requestedLanguage = requested;
    requestedSection = section;
}

const USimStr* LanguageSection::getStr(int n) const
{
    // With keys loaded, getStr(7) means the text whose record lists key 7. The result points into
    // the section's own texts and is good only as long as the section is.
    if (keys != nullptr)
        return findByKey(n);
    const USimStr* text = findByNumber(n);
    if (text == nullptr) {
        EKReport::error("FILE:%s, Function:LanguageSection::getStr: string number (%d) is NULL !\n", __FILE__, n);
        EKReport::error("LanguageSection::getStr:string number (%d) is NULL !\n", n);
    }
    return text;
}

// Searches record by record, so a key listed twice gives the earlier one. Needs the key records to
// be loaded, which getStr() has checked.
const LanguageSection::KeyRecord* LanguageSection::recordHolding(int key) const
{
    for (int i = 0; i < stringCount; ++i)
        for (int k = 0; k < keys[i].keyCount; ++k)
            if (keys[i].keys[k] == key)
                return &keys[i];
    return nullptr;
}

// The first key record holding the key decides; its text index must be a text of the section.
const USimStr* LanguageSection::findByKey(int key) const
{
    const KeyRecord* record = recordHolding(key);
    if (record != nullptr && inRange(record->textIndex))
        return &strings[record->textIndex];
    EKReport::error("LanguageSection::getStr:string number (%d) is NULL !\n", key);
    return nullptr;
}

const USimStr* LanguageSection::findByNumber(int n) const
{
    if (inRange(n))
        return &strings[n];
    EKReport::error("FILE:%s, Function:LanguageSection::getStr: given string number (%d) out of range (0-%d)\n",
                    __FILE__, n, stringCount - 1);
    return nullptr;
}

bool LanguageSection::getStringColour(int n, int& colour) const
{
    // On false the caller's variable is left as it was; the font and frame lookups keep to the
    // same rule.
    if (colours == nullptr || !inRange(n))
        return false;
    colour = colours[n];
    return true;
}

bool LanguageSection::getFontNumber(int n, int& font) const
{
    if (fonts == nullptr || !inRange(n))
        return false;
    font = fonts[n];
    return true;
}

bool LanguageSection::getFrameRange(int n, int& first, int& last) const
{
    if (frames == nullptr || !inRange(n))
        return false;
    // Pairs lie side by side: text 3 has its first frame at index 6 and its last at 7.
    first = frames[2 * n];
    last = frames[2 * n + 1];
    return true;
}

int LanguageSection::getXPixelPosition(int n) const
{
    // 0 also stands for no position, so a caller cannot tell it from a text placed at 0.
    return positions != nullptr && inRange(n) ? positions[2 * n] : 0;
}

int LanguageSection::getYPixelPosition(int n) const
{
    return positions != nullptr && inRange(n) ? positions[2 * n + 1] : 0;
}
