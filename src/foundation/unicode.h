#pragma once
// UTF-16 text outside the string class: a 0-terminated array of 16-bit units in host byte order.
// None of these functions checks the size of a destination: the caller makes it large enough.
// Only UnicodeStrdup allocates.

#include <cstdint>

// Pairs (code, replacement) that map the accented letters of the PC code page 437 range to their
// Latin-1 code points before case folding; ended by a pair of zeros.
struct CharConversion {
    std::uint16_t code;
    std::uint16_t replacement;
};
extern const CharConversion charConvert[21];

// The empty text every empty USimStr starts from.
extern const std::uint16_t unicodeNullStr[1];

// Units before the terminator.
int UnicodeStrlen(const std::uint16_t* s);
// Copies s with its terminator.
void UnicodeStrcpy(std::uint16_t* d, const std::uint16_t* s);
void UnicodeStrcat(std::uint16_t* d, const std::uint16_t* s);
// A new copy the caller frees with delete[]; null for a null text.
std::uint16_t* UnicodeStrdup(const std::uint16_t* s);

// Unit by unit as unsigned values: 0 when equal, 1 when a's first differing unit is the larger,
// -1 when it is the smaller (a text that ends first is the smaller).
int UnicodeStrcmp(const std::uint16_t* a, const std::uint16_t* b);
// As UnicodeStrcmp with the letters A to Z folded to lower case in both; no other letter is folded.
int UnicodeStrcasecmp(const std::uint16_t* a, const std::uint16_t* b);
// As UnicodeStrcasecmp over at most n units; n of 0 or less gives 0.
int UnicodeStrncasecmp(const std::uint16_t* a, const std::uint16_t* b, int n);

// Each byte widened as an unsigned value (0xE9 becomes U+00E9).
void UnicodeStrcpyFromAscii(std::uint16_t* d, const char* s);
// Appends s with each byte widened as a signed value (0xE9 becomes U+FFE9).
void UnicodeStrcatFromAscii(std::uint16_t* d, const char* s);
// The low byte of every unit.
void UnicodeStrcpyToAscii(char* d, const std::uint16_t* s);
// Only the units below 128, in order; the others are dropped.
void UnicodeToAscii(char* d, const std::uint16_t* s);

// Writes n in the base (2 to 36) without sign or leading zeros, digits 0-9 then a-z. A negative
// n is written as its magnitude.
void UnicodeItoA(int n, std::uint16_t* d, int base);

// The case folding of the UTF-16 search: code page 437 letters to Latin-1 first, then A-Z,
// U+00C0-U+00DD, the Latin Extended-A pairs U+0100-U+0176 and U+0179-U+017D to their small forms.
std::uint16_t UnicodeToLower(std::uint16_t unit);
