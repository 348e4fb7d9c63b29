#pragma once
// An owning string of UTF-16 units in host order whose buffer grows by one unit of spare room and
// never shrinks. A default string holds an empty text; one made from a null text has no buffer.
//
// The comparisons keep the program's long-standing rules, which callers rely on: two strings are
// equal ignoring the case of A to Z, while a comparison with 8-bit text is a prefix test that
// takes the bytes as signed values.

#include <cstdint>

#include "foundation/growingtext.h"

class USimStr {
public:
    USimStr();
    // A copy; null leaves the string without buffer.
    USimStr(const std::uint16_t* source);
    // Each byte widened as an unsigned value; the buffer holds exactly the text and its terminator.
    USimStr(const char* source);
    USimStr(const USimStr& other);
    ~USimStr() = default;

    // A copy; a null source (or a string without buffer) empties the string, keeping its buffer.
    USimStr& operator=(const USimStr& other);
    USimStr& operator=(const std::uint16_t* source);
    // An empty string, or one without buffer, appends nothing.
    USimStr& operator+=(const USimStr& other);
    // Appending a 0 unit leaves the text unchanged.
    USimStr& operator+=(std::uint16_t unit);

    // Equal when the texts match with A to Z folded; a string without buffer counts as empty.
    bool operator==(const USimStr& other) const;
    bool operator!=(const USimStr& other) const;
    // True as soon as this string's text ends without a difference from the 8-bit text (units
    // against bytes as signed values, case counts): an empty string equals every text, a string
    // equals every text it is a prefix of; a string without buffer equals nothing.
    bool operator==(const char* text) const;
    // True when the string starts with the 8-bit text (compared as operator== does); an empty text
    // answers true, a string without buffer false.
    bool HasPrefix(const char* text) const;

    // Unit i, or 0 at or beyond the length.
    std::uint16_t operator[](unsigned i) const;
    // `out` becomes the text after the first `unit`, or empty when the unit does not occur.
    void GetStringAfter(USimStr& out, std::uint16_t unit) const;
    // Reads a range written "[first-last]" anywhere in the text. Both start at 0 and every unit
    // between the brackets counts as a digit, checked or not; without "[" both stay 0.
    void GetRangeSpec(int& first, int& last) const;
    // Removes the last unit when it equals `unit`.
    bool RemoveTrailingChar(std::uint16_t unit);

    const std::uint16_t* chars() const { return text.str; }
    const std::uint16_t* string() const { return text.str; }
    operator const std::uint16_t*() const { return text.str; }
    operator std::uint16_t*() { return text.str; }

    int getLength() const { return text.length; }
    // Units the buffer holds, terminator included.
    int getCapacity() const { return text.capacity; }

private:
    static constexpr int GROW_BY = 1;
    GrowingText<std::uint16_t> text{GROW_BY};
};
