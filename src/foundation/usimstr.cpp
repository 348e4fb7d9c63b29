/*
 * Wraps a GrowingText buffer of 16-bit units and leaves measuring, copying and case folding to the
 * Unicode functions. Those functions read their arguments without a null check, so each method
 * here deals with a missing buffer or null source before calling them. Searches and edits rely on
 * the stored length matching the position of the terminator.
 */
#include "foundation/usimstr.h"

#include "foundation/unicode.h"

namespace {

// The comparisons with 8-bit text take each byte as a signed value: 0xE9 is -23, never U+00E9.
int signedByte(char byte)
{
    // A unit promotes to a non-negative int, so a byte of 0x80 or above, negative here, matches no
    // unit.
    return static_cast<signed char>(byte);
}

}  // namespace

USimStr::USimStr() : USimStr(unicodeNullStr)
{
}

USimStr::USimStr(const std::uint16_t* source)
{
    if (source != nullptr)
        text.copy(source, UnicodeStrlen(source));
}

USimStr::USimStr(const char* source)
{
    if (source == nullptr)
        return;
    const int n = GrowingText<char>::measure(source);
    UnicodeStrcpyFromAscii(text.makeRoom(n), source);
    // The text was written straight into the buffer, bypassing text.copy, so the length has to be
    // set by hand.
    text.length = n;
}

USimStr::USimStr(const USimStr& other) : USimStr(other.chars())
{
}

USimStr& USimStr::operator=(const USimStr& other)
{
    return *this = other.chars();
}

USimStr& USimStr::operator=(const std::uint16_t* source)
{
    if (source == nullptr)
        text.wipeOut();
    else
        text.copy(source, UnicodeStrlen(source));
    return *this;
}

USimStr& USimStr::operator+=(const USimStr& other)
{
    if (other.getLength() > 0)
        text.append(other.chars(), other.getLength());
    return *this;
}

USimStr& USimStr::operator+=(std::uint16_t unit)
{
    text.append(&unit, 1);
    return *this;
}

bool USimStr::operator==(const USimStr& other) const
{
    // UnicodeStrcasecmp reads through both pointers at once, so a missing buffer is replaced by
    // the shared empty text.
    const std::uint16_t* mine = chars() != nullptr ? chars() : unicodeNullStr;
    const std::uint16_t* theirs = other.chars() != nullptr ? other.chars() : unicodeNullStr;
    return UnicodeStrcasecmp(mine, theirs) == 0;
}

bool USimStr::operator!=(const USimStr& other) const
{
    return !(*this == other);
}

bool USimStr::operator==(const char* source) const
{
    if (chars() == nullptr)
        return false;
    const char* bytes = source != nullptr ? source : "";
    // Runs to the end of this string only: "ab" equals "abc", but "abc" differs from "ab" at the
    // third unit, where the terminator of the shorter text stops the reading.
    for (int i = 0; chars()[i] != 0; ++i)
        if (chars()[i] != signedByte(bytes[i]))
            return false;
    return true;
}

bool USimStr::HasPrefix(const char* prefix) const
{
    if (chars() == nullptr)
        return false;
    const char* bytes = prefix != nullptr ? prefix : "";
    // Runs to the end of the prefix instead. If this string ends first, its 0 unit differs from
    // the prefix byte, so nothing beyond the terminator is read.
    for (int i = 0; bytes[i] != '\0'; ++i)
        if (chars()[i] != signedByte(bytes[i]))
            return false;
    return true;
}

std::uint16_t USimStr::operator[](unsigned i) const
{
    // A negative index converts to a large unsigned value and also gives 0.
    return i < static_cast<unsigned>(getLength()) ? chars()[i] : 0;
}

void USimStr::GetStringAfter(USimStr& out, std::uint16_t unit) const
{
    for (int i = 0; i < getLength(); ++i) {
        if (chars()[i] == unit) {
            // With '=' as the unit, "a=b=c" gives "b=c"; a match on the last unit points at the
            // terminator and gives an empty text.
            out = chars() + i + 1;
            return;
        }
    }
    out = unicodeNullStr;
}

// The sums wrap in unsigned arithmetic: a long run of junk between the brackets gives a
// meaningless number instead of a signed overflow.
void USimStr::GetRangeSpec(int& first, int& last) const
{
    std::uint32_t low = 0;
    std::uint32_t high = 0;
    int i = 0;
    while (i < getLength() && chars()[i] != '[')
        ++i;
    if (i < getLength()) {
        // "[12-34]" gives 12 and 34. Without '-' this loop runs to the end of the text, the next
        // one starts beyond it, and high stays 0, so "[5" gives 5 and 0.
        for (++i; i < getLength() && chars()[i] != '-'; ++i)
            low = low * 10 + chars()[i] - '0';
        for (++i; i < getLength() && chars()[i] != ']'; ++i)
            high = high * 10 + chars()[i] - '0';
    }
    first = static_cast<int>(low);
    last = static_cast<int>(high);
}

bool USimStr::RemoveTrailingChar(std::uint16_t unit)
{
    // The length is tested first, so the index never falls below 0.
    if (getLength() == 0 || chars()[getLength() - 1] != unit)
        return false;
    // Terminator and length move together; one call takes off one unit, turning "a//" into "a/".
    text.str[text.length - 1] = 0;
    --text.length;
    return true;
}
