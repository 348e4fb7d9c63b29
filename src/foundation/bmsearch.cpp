#include "foundation/bmsearch.h"

#include <algorithm>
#include <cstring>

#include "foundation/ekreport.h"
#include "foundation/unicode.h"

namespace {

// The standard tolower of the program's locale, which never changes from "C".
std::uint16_t foldByte(char byte)
{
    const auto value = static_cast<unsigned char>(byte);
    return value >= 'A' && value <= 'Z' ? static_cast<std::uint16_t>(value + 32) : value;
}

template <typename Unit>
int textLength(const Unit* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

}  // namespace

bool BMPattern::prepare(const char* pattern)
{
    const int n = textLength(pattern);
    for (int k = 0; k < n && k < MAX_PATTERN_LENGTH; ++k)
        folded[k] = foldByte(pattern[k]);
    return prepareFolded(n);
}

bool BMPattern::prepare(const std::uint16_t* pattern)
{
    const int n = textLength(pattern);
    for (int k = 0; k < n && k < MAX_PATTERN_LENGTH; ++k)
        folded[k] = UnicodeToLower(pattern[k]);
    return prepareFolded(n);
}

bool BMPattern::prepareFolded(int patternLength)
{
    if (patternLength > MAX_PATTERN_LENGTH) {
        EKReport::warning("BMPattern::prepare: pattern of %d characters is longer than %d. it finds nothing.\n",
                          patternLength, MAX_PATTERN_LENGTH);
        length = -1;
        return false;
    }
    length = patternLength;
    buildSkipTable();
    buildShiftTable();
    return true;
}

// A later position of a unit overwrites an earlier one.
void BMPattern::buildSkipTable()
{
    std::memset(skipDirect, length, sizeof skipDirect);
    numHighUnits = 0;
    for (int k = 0; k < length; ++k) {
        const auto skip = static_cast<std::uint8_t>(length - 1 - k);
        if (folded[k] < DIRECT_UNITS) {
            skipDirect[folded[k]] = skip;
            continue;
        }
        int slot = 0;
        while (slot < numHighUnits && highUnits[slot] != folded[k])
            ++slot;
        if (slot == numHighUnits)
            highUnits[numHighUnits++] = folded[k];
        highSkips[slot] = skip;
    }
}

// The strong good-suffix rule: with j characters matched from the end, the smallest move d that
// keeps those j characters in agreement with the moved pattern (where they overlap) and puts a
// different character, or none, under the one that failed.
void BMPattern::buildShiftTable()
{
    // agreeing[d]: the characters, counted from the end, that the pattern moved d positions to the
    // right agrees with, a position it no longer covers counting as agreement.
    int agreeing[MAX_PATTERN_LENGTH + 1];
    for (int d = 1; d <= length; ++d) {
        int k = length - 1;
        while (k >= 0 && (k - d < 0 || folded[k - d] == folded[k]))
            --k;
        agreeing[d] = length - 1 - k;
    }
    for (int j = 0; j < length; ++j) {
        const int failed = length - 1 - j;
        int d = 1;
        while (d < length && !(agreeing[d] >= j && (failed - d < 0 || folded[failed - d] != folded[failed])))
            ++d;
        shift[j] = static_cast<std::uint8_t>(d);
    }
}

int BMPattern::skipFor(std::uint16_t foldedUnit) const
{
    if (foldedUnit < DIRECT_UNITS)
        return skipDirect[foldedUnit];
    for (int slot = 0; slot < numHighUnits; ++slot)
        if (highUnits[slot] == foldedUnit)
            return highSkips[slot];
    return length;
}

template <typename Unit, typename Fold>
int BMPattern::search(const Unit* text, int n, int from, Fold fold) const
{
    if (length < 0)
        return -1;
    if (length == 0)
        return from <= n ? from : -1;
    int i = from + length - 1;
    while (i < n) {
        int j = 0;
        while (j < length && fold(text[i - j]) == folded[length - 1 - j])
            ++j;
        if (j == length)
            return i - length + 1;
        i = std::max(i - j + skipFor(fold(text[i - j])), i + shift[j]);
    }
    return -1;
}

int BMPattern::find(const char* text, int n, int from) const
{
    return search(text, n, from, foldByte);
}

int BMPattern::find(const std::uint16_t* text, int n, int from) const
{
    return search(text, n, from, UnicodeToLower);
}

int BMPattern::findFolded(const std::uint16_t* foldedText, int n, int from) const
{
    return search(foldedText, n, from, [](std::uint16_t unit) { return unit; });
}

int bmsearch(const char* pattern, const char* text)
{
    BMPattern prepared;
    prepared.prepare(pattern);
    return prepared.find(text, textLength(text));
}

int bmsearch(const std::uint16_t* pattern, const std::uint16_t* text)
{
    BMPattern prepared;
    prepared.prepare(pattern);
    return prepared.find(text, textLength(text));
}
