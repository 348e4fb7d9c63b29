/*
 * Builds strings by measuring the source and handing text and length to the GrowingText member;
 * copies from another SimStr go through its chars(), so the null checks for plain pointers cover
 * strings without buffer too.
 */
#include "foundation/simstr.h"

#include <cstdio>

SimStr::SimStr(const char* source)
{
    if (source != nullptr)
        text.copy(source, GrowingText<char>::measure(source));
}

SimStr::SimStr(const SimStr& other) : SimStr(other.chars())
{
}

SimStr& SimStr::operator=(const SimStr& other)
{
    return *this = other.chars();
}

SimStr& SimStr::operator=(const char* source)
{
    if (source == nullptr)
        text.wipeOut();
    else
        text.copy(source, GrowingText<char>::measure(source));
    return *this;
}

SimStr& SimStr::operator+=(const char* source)
{
    if (source != nullptr && source[0] != '\0')
        text.append(source, GrowingText<char>::measure(source));
    return *this;
}

SimStr& SimStr::operator+=(int number)
{
    // The longest int, -2147483648, takes 11 characters plus the terminator.
    char digits[16];
    std::snprintf(digits, sizeof digits, "%d", number);
    return *this += digits;
}
