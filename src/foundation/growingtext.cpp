#include "foundation/growingtext.h"

#include <cstring>

#include "foundation/memorymanager.h"

namespace {

template <typename Unit>
void moveUnits(Unit* destination, const Unit* source, int n)
{
    if (n > 0)
        std::memmove(destination, source, static_cast<std::size_t>(n) * sizeof(Unit));
}

}  // namespace

template <typename Unit>
int GrowingText<Unit>::measure(const Unit* text)
{
    int n = 0;
    while (text[n] != 0)
        ++n;
    return n;
}

template <typename Unit>
Unit* GrowingText<Unit>::makeRoom(int n)
{
    if (capacity < n + 1) {
        delete[] str;
        capacity = n + growBy;
        str = EK_NEW Unit[static_cast<std::size_t>(capacity)];
    }
    return str;
}

// When the source lies inside the buffer it is no longer than the text held, so the buffer is
// large enough and the copy happens in place.
template <typename Unit>
void GrowingText<Unit>::copy(const Unit* text, int n)
{
    moveUnits(makeRoom(n), text, n);
    str[n] = 0;
    length = n;
}

// A new buffer is filled before the old one is freed, as the source may lie inside it.
template <typename Unit>
void GrowingText<Unit>::append(const Unit* text, int n)
{
    if (capacity < length + n + 1) {
        const int grown = length + n + growBy;
        Unit* fresh = EK_NEW Unit[static_cast<std::size_t>(grown)];
        moveUnits(fresh, str, length);
        moveUnits(fresh + length, text, n);
        fresh[length + n] = 0;
        delete[] str;
        str = fresh;
        capacity = grown;
    } else {
        moveUnits(str + length, text, n);
        str[length + n] = 0;
    }
    length = measure(str);
}

template <typename Unit>
void GrowingText<Unit>::wipeOut()
{
    if (str != nullptr)
        str[0] = 0;
    length = 0;
}

template class GrowingText<char>;
template class GrowingText<std::uint16_t>;
