/*
 * Works on 0-terminated arrays of 16-bit units, walking each one to its terminator. Two separate
 * foldings live here: the comparisons fold only A to Z, while UnicodeToLower reads a table
 * computed at compile time from charConvert and the range rules. Changing one folding therefore
 * leaves the other as it was.
 */
#include "foundation/unicode.h"

#include <array>
#include <cassert>

#include "foundation/memorymanager.h"

// Codes without a pair, such as 0x86, pass through convertCodePage unchanged. The closing zero
// pair must stay last, because the lookup stops there.
constexpr CharConversion charConvert[21] = {
    {0x80, 0xC7}, {0x81, 0xFC}, {0x82, 0xE9}, {0x83, 0xE3}, {0x84, 0xE4}, {0x85, 0xE0}, {0x87, 0xE7},
    {0x88, 0xEA}, {0x89, 0xEB}, {0x8A, 0xE8}, {0x8B, 0xEF}, {0x8C, 0xEE}, {0x8E, 0xC4}, {0x90, 0xEB},
    {0x93, 0xF4}, {0x94, 0xF6}, {0x96, 0xFB}, {0x97, 0xF9}, {0x99, 0xD6}, {0x9A, 0xDC}, {0, 0},
};

const std::uint16_t unicodeNullStr[1] = {0};

namespace {

constexpr std::uint16_t foldAsciiLetter(std::uint16_t unit)
{
    return unit >= 'A' && unit <= 'Z' ? static_cast<std::uint16_t>(unit + 32) : unit;
}

constexpr std::uint16_t convertCodePage(std::uint16_t unit)
{
    for (const CharConversion* pair = charConvert; pair->code != 0; ++pair)
        if (pair->code == unit)
            return pair->replacement;
    return unit;
}

constexpr std::uint16_t foldByRules(std::uint16_t unit)
{
    // Conversion comes first so that its result can still be folded: 0x80 becomes 0xC7, which the
    // next test turns into 0xE7.
    unit = convertCodePage(unit);
    if ((unit >= 0x41 && unit <= 0x5A) || (unit >= 0xC0 && unit <= 0xDD))
        return static_cast<std::uint16_t>(unit + 32);
    // Here the even unit of a pair folds to the odd one above it: 0x100 gives 0x101, and 0x101
    // stays.
    if (unit >= 0x100 && unit <= 0x176)
        return static_cast<std::uint16_t>(unit | 1);
    // In this range the odd unit folds up to the even one: 0x179 gives 0x17A, and 0x17A stays.
    if (unit >= 0x179 && unit <= 0x17D)
        return static_cast<std::uint16_t>((unit + 1) & ~1);
    return unit;
}

// Every unit from U+0180 on folds to itself, so the search folds through this table.
constexpr std::size_t FOLDED_RANGE = 0x180;

constexpr std::array<std::uint16_t, FOLDED_RANGE> makeFoldTable()
{
    std::array<std::uint16_t, FOLDED_RANGE> table{};
    for (std::size_t unit = 0; unit < FOLDED_RANGE; ++unit)
        table[unit] = foldByRules(static_cast<std::uint16_t>(unit));
    return table;
}

constexpr std::array<std::uint16_t, FOLDED_RANGE> foldTable = makeFoldTable();

int compareUnits(std::uint16_t a, std::uint16_t b)
{
    return a == b ? 0 : (a > b ? 1 : -1);
}

}  // namespace

int UnicodeStrlen(const std::uint16_t* s)
{
    int length = 0;
    while (s[length] != 0)
        ++length;
    return length;
}

void UnicodeStrcpy(std::uint16_t* d, const std::uint16_t* s)
{
    while ((*d++ = *s++) != 0) {
    }
}

void UnicodeStrcat(std::uint16_t* d, const std::uint16_t* s)
{
    // s must not be d itself: the first unit copied would overwrite the terminator that ends the
    // copy.
    UnicodeStrcpy(d + UnicodeStrlen(d), s);
}

std::uint16_t* UnicodeStrdup(const std::uint16_t* s)
{
    if (s == nullptr)
        return nullptr;
    auto* copy = EK_NEW std::uint16_t[static_cast<std::size_t>(UnicodeStrlen(s)) + 1];
    UnicodeStrcpy(copy, s);
    return copy;
}

int UnicodeStrcmp(const std::uint16_t* a, const std::uint16_t* b)
{
    for (; *a != 0 && *a == *b; ++a, ++b) {
    }
    return compareUnits(*a, *b);
}

int UnicodeStrcasecmp(const std::uint16_t* a, const std::uint16_t* b)
{
    for (;; ++a, ++b) {
        const std::uint16_t ua = foldAsciiLetter(*a);
        const std::uint16_t ub = foldAsciiLetter(*b);
        // Past the first test both units are equal, so a zero in ua means that both texts end
        // here.
        if (ua != ub || ua == 0)
            return compareUnits(ua, ub);
    }
}

int UnicodeStrncasecmp(const std::uint16_t* a, const std::uint16_t* b, int n)
{
    for (int i = 0; i < n; ++i) {
        const std::uint16_t ua = foldAsciiLetter(a[i]);
        const std::uint16_t ub = foldAsciiLetter(b[i]);
        if (ua != ub || ua == 0)
            return compareUnits(ua, ub);
    }
    // The first n units matched, so the result is 0 even when either text goes on.
    return 0;
}

void UnicodeStrcpyFromAscii(std::uint16_t* d, const char* s)
{
    while ((*d++ = static_cast<unsigned char>(*s++)) != 0) {
    }
}

void UnicodeStrcatFromAscii(std::uint16_t* d, const char* s)
{
    d += UnicodeStrlen(d);
    while ((*d++ = static_cast<std::uint16_t>(static_cast<signed char>(*s++))) != 0) {
    }
}

void UnicodeStrcpyToAscii(char* d, const std::uint16_t* s)
{
    // The test comes after the write and looks at the unit, so the terminator is copied too.
    do {
        *d++ = static_cast<char>(*s & 0xFF);
    } while (*s++ != 0);
}

void UnicodeToAscii(char* d, const std::uint16_t* s)
{
    for (; *s != 0; ++s)
        if (*s < 128)
            *d++ = static_cast<char>(*s);
    *d = '\0';
}

// The power is kept in 64 bits: raised past a large n in 32 bits it would overflow.
void UnicodeItoA(int n, std::uint16_t* d, int base)
{
    assert(base >= 2 && base <= 36);
    static constexpr char DIGITS[] = "0123456789abcdefghijklmnopqrstuvwxyz";
    // Negating in 64 bits keeps the magnitude of the smallest int representable.
    std::int64_t value = n < 0 ? -static_cast<std::int64_t>(n) : n;
    std::int64_t power = base;
    // Finds the smallest power of the base above the value, starting at the base itself, so 0
    // still gets one digit.
    while (power - 1 < value)
        power *= base;
    // Digits come out highest first: for 255 in base 16 the power starts at 256, drops to 16 and
    // writes f with 15 left, then drops to 1 and writes the second f.
    while (power > 1) {
        power /= base;
        *d++ = static_cast<std::uint16_t>(DIGITS[value / power]);
        value %= power;
    }
    *d = 0;
}

std::uint16_t UnicodeToLower(std::uint16_t unit)
{
    // The bound keeps the index inside the table; larger units are their own folding.
    return unit < FOLDED_RANGE ? foldTable[unit] : unit;
}
