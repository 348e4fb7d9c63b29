#pragma once
// Owned copies of texts on the recorded heap.

#include <cstring>

#include "foundation/memorymanager.h"

// A copy of `text` that the caller owns and frees with delete[].
inline char* CopyText(const char* text)
{
    const std::size_t length = std::strlen(text);
    char* copy = EK_NEW char[length + 1];
    std::memcpy(copy, text, length + 1);
    return copy;
}

// Copies at most size - 1 characters of `from` into the field `to` of `size` bytes (size > 0) and
// fills the rest with 0: the bounded copy of a text into a fixed field, cutting what does not fit
// and leaving nothing of an earlier, longer text behind.
inline void CopyBounded(char* to, std::size_t size, const char* from)
{
    const std::size_t length = strnlen(from, size - 1);
    std::memcpy(to, from, length);
    std::memset(to + length, 0, size - length);
}
