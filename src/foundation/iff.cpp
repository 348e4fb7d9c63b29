/*
 * Walks the bytes with a single offset, the position, and a stack of the elements entered.
 * Entering checks the header against the innermost open element, pushes a record of it and steps
 * past the header; reads then move the position inside it, and leaving pops the record and works
 * out the new position from that, not from how far reading got. An element must fit in what its
 * parent has left, so the ends nest and innerLeft() cannot wrap. Exits must come in the reverse
 * order of the enters, because an exit leaves the innermost element whatever tag it is given.
 */
#include "foundation/iff.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/ekreport.h"
#include "foundation/memorymanager.h"

namespace {

constexpr IffTag TAG_FORM = makeIffTag("FORM");
// "FORM", the length and the type, four bytes each. The length counts from the type onwards, so
// the whole element takes 8 + length bytes, not 12 + length.
constexpr std::uint32_t FORM_HEADER_BYTES = 12;
constexpr std::uint32_t CHUNK_HEADER_BYTES = 8;
constexpr std::uint32_t LENGTH_OFFSET = 4;
constexpr std::uint32_t TYPE_OFFSET = 8;

constexpr const char* NOT_ENOUGH_DATA = "At end of CHUNK. Not enough data ?";

// A tag character as diagnostics show it: bytes that would not print show as '.'.
char shown(unsigned char byte)
{
    return byte >= 0x20 && byte < 0x7F ? static_cast<char>(byte) : '.';
}

struct TagText {
    char text[5];
};

TagText tagText(IffTag tag)
{
    // Zero-filled, so text[4] stays the terminator after the loop has set the other four. For i =
    // 0 the shift is 24, which picks the tag's first character.
    TagText result{};
    for (int i = 0; i < 4; ++i)
        result.text[i] = shown(static_cast<unsigned char>(tag >> (24 - 8 * i)));
    return result;
}

}  // namespace

// Null bytes get size 0 whatever count came with them, so the length checks refuse before a byte
// is touched.
Iff::Iff(const char* bytes, std::uint32_t byteCount)
    : data(bytes), size(bytes != nullptr ? byteCount : 0), stack(EK_NEW StackItem[INITIAL_STACK_CAPACITY])
{
}

void Iff::setCurrentFilename(const char* name)
{
    fileName = name;
}

std::uint32_t Iff::innerEnd() const
{
    if (depth == 0)
        return size;
    // The header's length leaves out the tag and the length field itself, for FORMs as for chunks:
    // an element at offset 20 with length 10 ends at 20 + 8 + 10 = 38.
    const StackItem& inner = stack[depth - 1];
    return inner.start + CHUNK_HEADER_BYTES + inner.length;
}

std::uint32_t Iff::valueAt(std::uint32_t offset, ENDIANNESS order) const
{
    // Built byte by byte, so neither the alignment of the offset nor the host's byte order
    // matters. The caller must have checked that four bytes are there.
    const auto* bytes = reinterpret_cast<const unsigned char*>(data + offset);
    if (order == ENDIAN_BIG)
        return std::uint32_t{bytes[0]} << 24 | std::uint32_t{bytes[1]} << 16 | std::uint32_t{bytes[2]} << 8 | bytes[3];
    return std::uint32_t{bytes[3]} << 24 | std::uint32_t{bytes[2]} << 16 | std::uint32_t{bytes[1]} << 8 | bytes[0];
}

// The header at the position and the element's whole length both lie within the innermost
// open element (or the bytes, with none open).
bool Iff::elementFits(std::uint32_t headerBytes, std::uint32_t length) const
{
    const std::uint32_t left = innerLeft();
    // The sum is made in 64 bits: in 32 bits a length of 0xFFFFFFFF plus 8 would wrap to 7 and
    // seem to fit.
    return left >= headerBytes && std::uint64_t{CHUNK_HEADER_BYTES} + length <= left;
}

bool Iff::isForm(IffTag type) const
{
    if (innerLeft() < 4 || valueAt(current, ENDIAN_BIG) != TAG_FORM)
        return false;
    return type == 0 || (innerLeft() >= FORM_HEADER_BYTES && valueAt(current + TYPE_OFFSET, ENDIAN_BIG) == type);
}

bool Iff::isChunk(IffTag tag) const
{
    // getCurrentTag() answers 0 when fewer than four bytes are left, so without the first test a
    // tag of 0 would match the end of the data.
    return tag != 0 && getCurrentTag() == tag;
}

IffTag Iff::getCurrentTag() const
{
    return innerLeft() >= 4 ? valueAt(current, ENDIAN_BIG) : 0;
}

void Iff::push(std::uint32_t length, IffTag tag, std::uint32_t headerBytes)
{
    // A full stack doubles, from 64 items to 128, and the open items are copied before the old
    // array is released.
    if (depth == capacity) {
        auto grown = std::unique_ptr<StackItem[]>(EK_NEW StackItem[static_cast<std::size_t>(capacity) * 2]);
        std::copy(stack.get(), stack.get() + depth, grown.get());
        stack = std::move(grown);
        capacity *= 2;
    }
    StackItem& item = stack[depth++];
    item.start = current;
    item.length = length;
    std::memcpy(item.tagText, tagText(tag).text, sizeof item.tagText);
    // Moved only after item.start has taken the old position, since the exits measure the element
    // from its header.
    current += headerBytes;
}

Iff::StackItem Iff::pop()
{
    return stack[--depth];
}

bool Iff::enterForm(IffTag type)
{
    if (data == nullptr)
        EKReport::fatal("FILE:%s, Function:Iff::isForm: no current data!\n", __FILE__);
    if (!isForm(type) || innerLeft() < FORM_HEADER_BYTES)
        fatalWithTag("bool Iff::enterForm (IffTag tag)", "Cannot enter FORM '%s'", type);
    const std::uint32_t length = valueAt(current + LENGTH_OFFSET, ENDIAN_BIG);
    // The 12 header bytes already include the type, so a length below 4 would put the element's
    // end before the new position and make innerLeft() wrap.
    if (length < 4 || !elementFits(FORM_HEADER_BYTES, length))
        fatalWithTag("bool Iff::enterForm (IffTag tag)", "Cannot enter FORM '%s'", type);
    lastFormLength = length;
    // The type comes from the bytes and not from the argument, so a FORM entered with type 0 still
    // shows its real type in the path.
    push(length, valueAt(current + TYPE_OFFSET, ENDIAN_BIG), FORM_HEADER_BYTES);
    return true;
}

bool Iff::enterChunk(IffTag tag)
{
    // isChunk() needs only the four tag bytes; the second test makes sure the length field can be
    // read too.
    if (!isChunk(tag) || innerLeft() < CHUNK_HEADER_BYTES)
        fatalWithTag("bool Iff::enterChunk (IffTag tag)", "Cannot enter CHUNK '%s'", tag);
    const std::uint32_t length = valueAt(current + LENGTH_OFFSET, ENDIAN_BIG);
    if (!elementFits(CHUNK_HEADER_BYTES, length))
        fatalWithTag("bool Iff::enterChunk (IffTag tag)", "Cannot enter CHUNK '%s'", tag);
    lastChunkLength = length;
    push(length, tag, CHUNK_HEADER_BYTES);
    return true;
}

// A pad byte missing at the very end of the parent is forgiven.
bool Iff::exitChunk(IffTag tag, EXIT_RULE rule)
{
    const char* function = "bool Iff::exitChunk (IffTag tag)";
    if (depth <= 0) {
        if (tag == 0)
            fatal(function, "depth <= 0. Cannot exit CHUNK");
        fatalWithTag(function, "depth <= 0. Cannot exit CHUNK '%s'", tag);
    }
    // Checked before the pop, while charsLeft() still measures this chunk and the diagnostic's
    // path still names it.
    if (rule == EXIT_AT_END && charsLeft() != 0)
        fatal(function, "extra data in CHUNK");
    const StackItem item = pop();
    current = item.start + CHUNK_HEADER_BYTES + item.length;
    // After the pop innerEnd() is the parent's end. A chunk at 20 with length 5 ends at 33, and
    // the pad byte moves the position to 34 if the parent reaches that far.
    if (item.length % 2 != 0 && current < innerEnd())
        ++current;
    return true;
}

bool Iff::exitForm(IffTag tag)
{
    const char* function = "bool Iff::exitForm (IffTag tag)";
    if (depth <= 0) {
        if (tag == 0)
            fatal(function, "depth <= 0. Cannot exit FORM");
        fatalWithTag(function, "depth <= 0. Cannot exit FORM '%s'", tag);
    }
    const StackItem item = pop();
    current = item.start + CHUNK_HEADER_BYTES + item.length;
    return true;
}

void Iff::skipElement()
{
    // FORMs are tested first because "FORM" would also pass as a plain chunk tag. Entering checks
    // the length, and leaving moves at least 8 bytes on, so a loop that skips elements makes
    // progress.
    if (isForm(0)) {
        enterForm(0);
        exitForm(0);
        return;
    }
    const IffTag tag = getCurrentTag();
    enterChunk(tag);
    exitChunk(tag, EXIT_SKIP_REST);
}

bool Iff::endOfForm() const
{
    return depth > 0 && current == innerEnd();
}

std::uint32_t Iff::charsLeft() const
{
    if (depth <= 0)
        fatal("unsigned int Iff::charsLeft (void)", "depth <= 0");
    return innerLeft();
}

std::int32_t Iff::getAsInt(ENDIANNESS order) const
{
    // Measured with innerLeft(), so unlike readInt32() this also works with no element open.
    if (innerLeft() < 4)
        fatal("int Iff::getAsInt", NOT_ENOUGH_DATA);
    return static_cast<std::int32_t>(valueAt(current, order));
}

std::int32_t Iff::readInt32(ENDIANNESS order)
{
    if (charsLeft() < 4)
        fatal("int Iff::readInt32", NOT_ENOUGH_DATA);
    const auto value = static_cast<std::int32_t>(valueAt(current, order));
    current += 4;
    return value;
}

void Iff::readString(char* buffer, std::size_t bufferSize)
{
    const char* function = "void Iff::readString";
    if (charsLeft() < 4)
        fatal(function, NOT_ENOUGH_DATA);
    // The search ends with the innermost element, so a missing terminator is not made good by a
    // zero byte in the next chunk.
    const void* terminator = std::memchr(data + current, '\0', innerLeft());
    if (terminator == nullptr)
        fatal(function, NOT_ENOUGH_DATA);
    const auto bytes = static_cast<std::size_t>(static_cast<const char*>(terminator) - (data + current)) + 1;
    if (bytes > bufferSize)
        fatal(function, "String too long for its buffer.");
    std::memcpy(buffer, data + current, bytes);
    current += static_cast<std::uint32_t>(bytes);
}

// "File:<name>, Path:/A/B: <message> Tag at current position = 'XXXX'."
SimStr Iff::diagnostic(const char* message) const
{
    SimStr text("File:");
    text += fileName.chars();
    text += ", Path:";
    for (int i = 0; i < depth; ++i) {
        text += "/";
        text += stack[i].tagText;
    }
    text += ": ";
    text += message;
    text += " Tag at current position = '";
    char atPosition[5] = {'.', '.', '.', '.', '\0'};
    // Bounded by all the bytes and not by the open element: at the end of a chunk the diagnostic
    // shows what follows it, and dots where the bytes run out.
    for (std::uint32_t i = 0; i < 4 && current + i < size; ++i)
        atPosition[i] = shown(static_cast<unsigned char>(data[current + i]));
    text += atPosition;
    text += "'.";
    return text;
}

void Iff::error(const char* function, const char* message, bool isFatal) const
{
    if (isFatal)
        fatal(function, message);
    EKReport::warning("%s %s\n", diagnostic(message).chars(), function);
}

void Iff::fatal(const char* function, const char* message) const
{
    EKReport::fatal("%s %s\n", diagnostic(message).chars(), function);
}

void Iff::fatalWithTag(const char* function, const char* format, IffTag tag) const
{
    char message[64];
    std::snprintf(message, sizeof message, format, tagText(tag).text);
    fatal(function, message);
}
