#pragma once
// One loaded section of language texts: a numbered list of UTF-16 texts, each with an optional
// colour, font, screen position, frame range and list of keys, read from the section's IFF file.
// A section never changes after loading; the texts it hands out live as long as it does.

#include <cstdint>
#include <memory>

#include "foundation/folderlistings.h"
#include "foundation/iff.h"
#include "foundation/simstr.h"
#include "foundation/usimstr.h"

class LanguageSection {
public:
    LanguageSection() = default;
    ~LanguageSection() = default;
    LanguageSection(const LanguageSection&) = delete;
    LanguageSection& operator=(const LanguageSection&) = delete;

    // Reads the file base name with the user language's code as extension, then under
    // "language/", then the same with the default language's code. False, with a warning, when
    // none can be read; a malformed file stops the program.
    bool load(const char* file);

    // While set (the language start-up), a name that the listings show on no search path is not
    // tried at all; null otherwise.
    static FolderListings* listedFolders;

    // True when the file name matches and the language and section name are either those the
    // file's INFO chunk gives or those the section was asked for under (each ignoring case).
    bool matches(const char* file, const char* language, const char* section) const;
    // The language and section name the section was asked for under, which find it again.
    void setRequest(const char* language, const char* section);

    // Text n (through the key table, when the section has one), or null with error lines.
    const USimStr* getStr(int n) const;
    int getStringCount() const { return stringCount; }
    // True with the value when the section has that chunk and n is in range.
    bool getStringColour(int n, int& colour) const;
    bool getFontNumber(int n, int& font) const;
    bool getFrameRange(int n, int& first, int& last) const;
    // The position in pixels; 0 without positions or for n out of range.
    int getXPixelPosition(int n) const;
    int getYPixelPosition(int n) const;

    bool isLoaded() const { return loaded; }
    // 1 for 8-bit texts in the file, 2 for UTF-16.
    int getCharSize() const { return charSize; }
    const char* getLanguage() const { return language.chars(); }
    const char* getSectionName() const { return sectionName.chars(); }
    // The second and third integers of the INFO chunk, as read.
    int getInfo2() const { return info2; }
    int getInfo3() const { return info3; }

    static constexpr int MAX_KEYS = 1000;
    // INFO texts, terminator included.
    static constexpr int MAX_INFO_TEXT = 512;

private:
    struct KeyRecord {
        int textIndex = 0;
        int keyCount = 0;
        std::unique_ptr<std::int32_t[]> keys;
    };

    void parse(Iff& iff, std::uint32_t fileSize);
    void readInfo(Iff& iff, std::uint32_t fileSize);
    bool readElement(Iff& iff);
    void readText(Iff& iff);
    void readText8(Iff& iff);
    void readText16(Iff& iff);
    std::unique_ptr<std::int32_t[]> readValues(Iff& iff, IffTag tag, int perText);
    void readColours(Iff& iff);
    void readKeys(Iff& iff);
    bool inRange(int n) const { return n >= 0 && n < stringCount; }
    const KeyRecord* recordHolding(int key) const;
    const USimStr* findByKey(int key) const;
    const USimStr* findByNumber(int n) const;

    bool loaded = false;
    SimStr fileName;
    SimStr language;
    SimStr sectionName;
    int charSize = 0;
    int info2 = 0;
    int info3 = 0;
    int stringCount = 0;
    std::unique_ptr<USimStr[]> strings;
    std::unique_ptr<std::int32_t[]> frames;    // pairs (first, last)
    std::unique_ptr<std::int32_t[]> positions; // pairs (x, y)
    std::unique_ptr<std::int32_t[]> colours;   // 0xRRGGBB
    std::unique_ptr<std::int32_t[]> fonts;
    std::unique_ptr<KeyRecord[]> keys;
    SimStr requestedLanguage;
    SimStr requestedSection;
    LanguageSection* next = nullptr;

    friend class LanguageManager;
};
