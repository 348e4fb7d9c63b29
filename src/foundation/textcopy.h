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
