#pragma once
// An owning string of 8-bit characters whose buffer grows with 64 characters of spare room and
// never shrinks. A string that never held text has no buffer: chars() is then null.

#include "foundation/growingtext.h"

class SimStr {
public:
    SimStr() = default;
    // A copy; null gives a string without buffer.
    SimStr(const char* text);
    SimStr(const SimStr& other);
    ~SimStr() = default;

    // A copy; null (or a string without buffer) empties the string, keeping its buffer.
    SimStr& operator=(const SimStr& other);
    SimStr& operator=(const char* text);
    // Null or empty appends nothing.
    SimStr& operator+=(const char* text);
    // Appends the decimal text of the number.
    SimStr& operator+=(int number);

    // The buffer, or null for a string that never held text.
    const char* chars() const { return text.str; }
    const char* string() const { return text.str; }
    operator const char*() const { return text.str; }

    int getLength() const { return text.length; }
    // Characters the buffer holds, terminator included.
    int getCapacity() const { return text.capacity; }

private:
    static constexpr int GROW_BY = 64;
    GrowingText<char> text{GROW_BY};
};
