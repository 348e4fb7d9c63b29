#pragma once
// Case-insensitive Boyer-Moore search in 8-bit and UTF-16 texts. 8-bit texts fold the letters A
// to Z; UTF-16 texts fold with UnicodeToLower. A pattern is prepared once (its skip and good-suffix
// shift tables) and may then search any number of texts.

#include <cstdint>

class BMPattern {
public:
    static constexpr int MAX_PATTERN_LENGTH = 100;

    // Prepares the pattern; false, with a warning, for a pattern longer than MAX_PATTERN_LENGTH,
    // which then finds nothing.
    bool prepare(const char* pattern);
    bool prepare(const std::uint16_t* pattern);

    // The index of the first occurrence that starts at `from` or later among the n characters of
    // the text, or -1. An empty pattern is found at `from`.
    int find(const char* text, int n, int from = 0) const;
    int find(const std::uint16_t* text, int n, int from = 0) const;
    // The same over a UTF-16 text already folded with UnicodeToLower, for searching one text for
    // many patterns.
    int findFolded(const std::uint16_t* foldedText, int n, int from = 0) const;

    // The pattern's length; -1 for a refused pattern.
    int getLength() const { return length; }

private:
    bool prepareFolded(int patternLength);
    void buildSkipTable();
    void buildShiftTable();
    int skipFor(std::uint16_t foldedUnit) const;
    template <typename Unit, typename Fold>
    int search(const Unit* text, int n, int from, Fold fold) const;

    // Units below this index straight into the skip table; the few pattern units above it are
    // kept in a short list, every other unit skips the whole pattern.
    static constexpr int DIRECT_UNITS = 256;

    int length = -1;
    std::uint16_t folded[MAX_PATTERN_LENGTH];
    std::uint8_t skipDirect[DIRECT_UNITS];
    int numHighUnits = 0;
    std::uint16_t highUnits[MAX_PATTERN_LENGTH];
    std::uint8_t highSkips[MAX_PATTERN_LENGTH];
    std::uint8_t shift[MAX_PATTERN_LENGTH];
};

// Index of the first occurrence of the pattern in the text, or -1; an empty pattern answers 0, a
// pattern longer than 100 characters -1 with a warning.
int bmsearch(const char* pattern, const char* text);
int bmsearch(const std::uint16_t* pattern, const std::uint16_t* text);
