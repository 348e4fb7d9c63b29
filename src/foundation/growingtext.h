#pragma once
// The owned, 0-terminated buffer behind SimStr and USimStr: the text, its length and the spare
// room added whenever the buffer must grow. The buffer never shrinks; a source text may lie inside
// the buffer itself (a string assigned or appended to itself).

#include <cstdint>

template <typename Unit>
class GrowingText {
public:
    explicit GrowingText(int spare) : growBy(spare) {}
    ~GrowingText() { delete[] str; }
    GrowingText(const GrowingText&) = delete;
    GrowingText& operator=(const GrowingText&) = delete;

    // A buffer that holds n units and the terminator, replaced by one of n + growBy when too
    // small (the old text is then lost); the caller writes the text and sets the length.
    Unit* makeRoom(int n);
    // The text becomes the n units at `text`; a buffer too small is replaced by one of n + growBy.
    void copy(const Unit* text, int n);
    // Appends the n units at `text`; a buffer too small is replaced by one of length + n + growBy.
    // The length is measured again afterwards, so appending a 0 unit leaves the text as it was.
    void append(const Unit* text, int n);
    // Puts the terminator first; the buffer and its capacity stay.
    void wipeOut();
    // Units before the terminator of a text.
    static int measure(const Unit* text);

    Unit* str = nullptr;
    int length = 0;
    int growBy;
    int capacity = 0;
};

extern template class GrowingText<char>;
extern template class GrowingText<std::uint16_t>;
