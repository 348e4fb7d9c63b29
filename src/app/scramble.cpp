/*
 * Shifts text characters in place within a fixed window of codes, and 16-bit units by a constant
 * modulo 65536. Both decoders invert their encoder by arithmetic alone and keep no state.
 */
#include "app/scramble.h"

namespace {

constexpr int PASSWORD_FIRST = 33;
constexpr int PASSWORD_LAST = 126;
constexpr int PASSWORD_RANGE = PASSWORD_LAST - PASSWORD_FIRST + 1;
constexpr int PASSWORD_SHIFT = 47;
constexpr unsigned short LIST_SHIFT = 0x1D3B;

void shiftPassword(char* text, int shift)
{
    for (; *text != '\0'; ++text) {
        const int c = static_cast<unsigned char>(*text);
        // '!' (33) becomes 80, 'P'; '~' (126) wraps to 33 + 140 % 94 = 79, 'O'.
        if (c >= PASSWORD_FIRST && c <= PASSWORD_LAST)
            *text = static_cast<char>(PASSWORD_FIRST + (c - PASSWORD_FIRST + shift) % PASSWORD_RANGE);
    }
}

}  // namespace

void EncryptROT13(char* text)
{
    shiftPassword(text, PASSWORD_SHIFT);
}

void UnEncryptROT13(char* text)
{
    // 94 - 47 is 47 again, so both directions apply the same shift.
    shiftPassword(text, PASSWORD_RANGE - PASSWORD_SHIFT);
}

unsigned short EncryptROT13(unsigned short unit)
{
    return static_cast<unsigned short>(unit + LIST_SHIFT);
}

unsigned short UnEncryptROT13(unsigned short unit)
{
    return static_cast<unsigned short>(unit - LIST_SHIFT);
}
