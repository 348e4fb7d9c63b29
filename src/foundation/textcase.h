#pragma once
// Comparison of 8-bit texts without regard to the case of the ASCII letters A to Z: the rule of
// every name the client looks up (setting keys, file names, language codes). Bytes outside
// A-Z and a-z compare as they stand, whatever the locale.

#include <cstddef>

inline char asciiLower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// Below, equal to or above zero as the first differing byte of `a` folds below, equal to or
// above that of `b`; at most `limit` bytes are compared.
inline int compareIgnoringCase(const char* a, const char* b, std::size_t limit = static_cast<std::size_t>(-1))
{
    for (std::size_t i = 0; i < limit; ++i) {
        const unsigned char left = static_cast<unsigned char>(asciiLower(a[i]));
        const unsigned char right = static_cast<unsigned char>(asciiLower(b[i]));
        if (left != right || left == '\0')
            return left - right;
    }
    return 0;
}

inline bool equalsIgnoringCase(const char* a, const char* b)
{
    return compareIgnoringCase(a, b) == 0;
}
