/*
 * Writes and reads packet fields in big-endian order inside a buffer whose size the caller has
 * set. Building starts with InitPacket, goes on with the Add functions, which advance the write
 * position, and ends with FinishPacket, which checks the length and fills in the length field.
 * Reading uses an offset kept by the caller and counted from the end of the header. A field that
 * does not fit sets `bad`, and that mark stays until the next InitPacket, so callers can handle
 * many fields and check once at the end.
 */
#include "net/packet.h"

#include <algorithm>
#include <cstring>

#include "foundation/ekreport.h"

// Follows the write position while a packet of fixed length is built; building a variable one
// leaves it alone.
std::uint16_t packet_size = 0;

namespace {

// An unknown type is read as if it had the fixed header, so that offsets still have a defined
// start.
int HeaderSize(const PDSTRUCT* packet)
{
    return IsKnownPacketType(packet->Type()) ? PacketHeaderSize(packet->Type()) : FIXED_HEADER_SIZE;
}

// Reserves `count` bytes at the write position, or marks the packet bad and answers null.
std::uint8_t* Reserve(PDSTRUCT* packet, int count)
{
    // A packet that is already bad refuses further bytes, so no later field can land in the place
    // of one that failed. Comparing with the room left avoids adding `count` to the position,
    // which could overflow.
    if (packet->bad || count < 0 || count > packet->size - packet->position) {
        packet->bad = true;
        return nullptr;
    }
    std::uint8_t* at = packet->data + packet->position;
    packet->position += count;
    if (IsKnownPacketType(packet->Type()) && !IsVariablePacket(packet->Type()))
        packet_size = static_cast<std::uint16_t>(packet->position);
    return at;
}

void PutBigEndian(PDSTRUCT* packet, std::uint32_t value, int width)
{
    std::uint8_t* at = Reserve(packet, width);
    if (at == nullptr)
        return;
    // Fills from the last byte back, taking the low byte each time: 0x1234 in two bytes stores
    // 0x34 at at[1], then 0x12 at at[0].
    for (int i = width - 1; i >= 0; --i) {
        at[i] = static_cast<std::uint8_t>(value);
        value >>= 8;
    }
}

// The bytes of a field at `*offset` after the header, or null (and a bad packet) past the end.
const std::uint8_t* Take(PDSTRUCT* packet, int* offset, int width)
{
    const int start = HeaderSize(packet) + *offset;
    *offset += width;
    // The offset has moved on even when the read fails. With size 10, a header of 3 and an offset
    // of 5, a field of 4 bytes starts at 8 and is refused, as only 2 are left.
    if (*offset < 0 || start < 0 || width > packet->size - start) {
        packet->bad = true;
        return nullptr;
    }
    return packet->data + start;
}

std::uint32_t GetBigEndian(PDSTRUCT* packet, int* offset, int width)
{
    // A failed read gives 0, which looks like a real 0; only the bad mark tells them apart.
    const std::uint8_t* at = Take(packet, offset, width);
    if (at == nullptr)
        return 0;
    std::uint32_t value = 0;
    for (int i = 0; i < width; ++i)
        value = (value << 8) | at[i];
    return value;
}

}  // namespace

// The buffer and its size must be set beforehand. An unknown type leaves the packet bad, so the
// fields added afterwards are ignored.
void InitPacket(PDSTRUCT* packet, std::uint8_t type)
{
    packet->bad = false;
    packet->position = 0;
    if (packet->size < 1 || !IsKnownPacketType(type)) {
        packet->bad = true;
        return;
    }
    packet->data[0] = type;
    packet->position = 1;
    if (IsVariablePacket(type)) {
        // The length field is filled in by the sender once the length is known.
        AddZerosToPacket(packet, VARIABLE_HEADER_SIZE - 1);
    } else {
        packet_size = 1;
    }
}

void AddToPacket(PDSTRUCT* packet, std::uint8_t value)
{
    PutBigEndian(packet, value, 1);
}

void AddToPacket(PDSTRUCT* packet, std::int8_t value)
{
    PutBigEndian(packet, static_cast<std::uint8_t>(value), 1);
}

void AddToPacket(PDSTRUCT* packet, std::uint16_t value)
{
    PutBigEndian(packet, value, 2);
}

void AddToPacket(PDSTRUCT* packet, std::int16_t value)
{
    PutBigEndian(packet, static_cast<std::uint16_t>(value), 2);
}

void AddToPacket(PDSTRUCT* packet, std::uint32_t value)
{
    PutBigEndian(packet, value, 4);
}

void AddToPacket(PDSTRUCT* packet, std::int32_t value)
{
    PutBigEndian(packet, static_cast<std::uint32_t>(value), 4);
}

// Copies the bytes as they are and adds no 0; callers that want one count it in or add it.
void AddToPacket(PDSTRUCT* packet, const char* bytes, int count)
{
    std::uint8_t* at = Reserve(packet, count);
    if (at != nullptr && count > 0)
        std::memcpy(at, bytes, static_cast<std::size_t>(count));
}

void AddTextToPacket(PDSTRUCT* packet, const char* text, int width)
{
    std::uint8_t* at = Reserve(packet, width);
    if (at == nullptr || width <= 0)
        return;
    const std::size_t used = text != nullptr ? ::strnlen(text, static_cast<std::size_t>(width)) : 0;
    std::memcpy(at, text, used);
    std::memset(at + used, 0, static_cast<std::size_t>(width) - used);
}

void AddZerosToPacket(PDSTRUCT* packet, int count)
{
    std::uint8_t* at = Reserve(packet, count);
    if (at != nullptr && count > 0)
        std::memset(at, 0, static_cast<std::size_t>(count));
}

void AddUnicodeToPacket(PDSTRUCT* packet, const std::uint16_t* units, int count)
{
    // Ends at the first unit that does not fit; the units before it stay in the buffer.
    for (int i = 0; i < count && !packet->bad; ++i)
        AddToPacket(packet, units[i]);
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint8_t* value)
{
    *value = static_cast<std::uint8_t>(GetBigEndian(packet, offset, 1));
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::int8_t* value)
{
    *value = static_cast<std::int8_t>(GetBigEndian(packet, offset, 1));
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint16_t* value)
{
    *value = static_cast<std::uint16_t>(GetBigEndian(packet, offset, 2));
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::int16_t* value)
{
    *value = static_cast<std::int16_t>(GetBigEndian(packet, offset, 2));
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::uint32_t* value)
{
    *value = GetBigEndian(packet, offset, 4);
}

void GetFromPacket(PDSTRUCT* packet, int* offset, std::int32_t* value)
{
    *value = static_cast<std::int32_t>(GetBigEndian(packet, offset, 4));
}

// The text is not copied: it points into the packet and is valid only as long as its buffer.
// Without a 0 before the end, the packet turns bad and the caller gets a shared empty text.
void GetFromPacket(PDSTRUCT* packet, int* offset, char** text)
{
    static char empty[1] = {0};
    const int start = HeaderSize(packet) + *offset;
    const int left = packet->size - start;
    const void* end = (start >= 0 && left > 0) ? std::memchr(packet->data + start, 0, static_cast<std::size_t>(left))
                                               : nullptr;
    if (end == nullptr) {
        packet->bad = true;
        *offset += left > 0 ? left : 0;
        // The caller gets a writable pointer, so an earlier one may have changed this byte.
        empty[0] = 0;
        *text = empty;
        return;
    }
    char* begin = reinterpret_cast<char*>(packet->data + start);
    *offset += static_cast<int>(static_cast<const char*>(end) - begin) + 1;
    *text = begin;
}

// `field` needs room for width + 1 characters, as a 0 is put after the full width.
void GetFromPacket(PDSTRUCT* packet, int* offset, char* field, int width)
{
    const std::uint8_t* at = Take(packet, offset, width);
    if (at == nullptr || width <= 0) {
        field[0] = 0;
        return;
    }
    std::memcpy(field, at, static_cast<std::size_t>(width));
    field[width] = 0;
}

// `capacity` counts units with the 0 included. Units beyond it are still read but dropped, so the
// offset ends after the terminator and the next field is found.
void GetUnicodeFromPacket(PDSTRUCT* packet, int* offset, std::uint16_t* text, int capacity)
{
    int kept = 0;
    for (;;) {
        std::uint16_t unit = 0;
        GetFromPacket(packet, offset, &unit);
        // A read past the end gives 0, which would pass for the terminator; this test comes first
        // so that a cut-off text ends up empty instead of partial.
        if (packet->bad) {
            kept = 0;
            break;
        }
        if (unit == 0)
            break;
        if (kept < capacity - 1)
            text[kept++] = unit;
    }
    if (capacity > 0)
        text[kept] = 0;
}

bool FinishPacket(PDSTRUCT* packet)
{
    const int length = PacketLength(packet);
    if (packet->bad || length < 1 || !IsKnownPacketType(packet->Type()))
        return false;
    // A fixed packet must match its length exactly, so a builder with a missing or an extra field
    // is caught here.
    if (!IsVariablePacket(packet->Type()))
        return length == FixedPacketLength(packet->Type());
    if (length < VARIABLE_HEADER_SIZE || length > 0xFFFF)
        return false;
    // High byte first: a length of 0x0123 stores 0x01, then 0x23.
    packet->data[1] = static_cast<std::uint8_t>(length >> 8);
    packet->data[2] = static_cast<std::uint8_t>(length);
    return true;
}

// Gives 0 for a negative offset or one past the end, and does not mark the packet bad.
int BytesLeftInPacket(const PDSTRUCT* packet, int offset)
{
    const int left = packet->size - HeaderSize(packet) - offset;
    return left > 0 && offset >= 0 ? left : 0;
}

namespace {

std::string TextUpToZero(const std::uint8_t* bytes, int count)
{
    const auto* begin = reinterpret_cast<const char*>(bytes);
    const void* zero = std::memchr(begin, 0, static_cast<std::size_t>(count));
    const auto* end = zero != nullptr ? static_cast<const char*>(zero) : begin + count;
    return std::string(begin, end);
}

}  // namespace

// The offset moves by the full `length` even when a 0 ends the text earlier.
std::string GetTextFromPacket(PDSTRUCT* packet, int* offset, int length)
{
    const std::uint8_t* at = Take(packet, offset, length);
    if (at == nullptr || length <= 0)
        return {};
    return TextUpToZero(at, length);
}

// Here the 0 is optional and its absence is no error. With 5 bytes left, "abcde" moves the offset
// by 5, while "ab" and its 0 move it by 3.
std::string GetTrailingTextFromPacket(PDSTRUCT* packet, int* offset)
{
    const int left = BytesLeftInPacket(packet, *offset);
    if (left == 0)
        return {};
    std::string text = TextUpToZero(packet->data + HeaderSize(packet) + *offset, left);
    *offset += std::min(left, static_cast<int>(text.size()) + 1);
    return text;
}

// Meant to be called once the fields are read; it only reports, and dropping the packet is up to
// the caller.
bool PacketIsBad(const PDSTRUCT* packet, const char* where)
{
    if (!packet->bad)
        return false;
    EKReport::warning("%s: packet 0x%02X of %d bytes is shorter than its fields; dropped.\n", where,
                      packet->Type(), packet->size);
    return true;
}
