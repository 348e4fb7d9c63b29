#pragma once
// A reader of nested FORMs and chunks (the classic interchange file format) over bytes the caller
// has loaded whole and keeps alive. It walks the bytes with a position and a stack of the FORMs and
// chunks entered; lengths in headers are big-endian, a chunk of odd length is followed by a pad
// byte. Whenever the bytes do not have the shape the caller expects the program stops with a
// diagnostic naming the file, the path of open FORMs and chunks and the tag at the position.
//
// Every header, element end and read is checked against the innermost open element and the size
// of the bytes, so a malformed file stops with a diagnostic instead of being read past its end.

#include <cstddef>
#include <cstdint>
#include <memory>

#include "foundation/simstr.h"

// Four characters, the first in the most significant byte ("DATA" is 0x44415441).
using IffTag = std::uint32_t;

constexpr IffTag makeIffTag(const char (&name)[5])
{
    return static_cast<IffTag>(static_cast<unsigned char>(name[0])) << 24 |
           static_cast<IffTag>(static_cast<unsigned char>(name[1])) << 16 |
           static_cast<IffTag>(static_cast<unsigned char>(name[2])) << 8 |
           static_cast<IffTag>(static_cast<unsigned char>(name[3]));
}

class Iff {
public:
    enum ENDIANNESS { ENDIAN_LITTLE = 0, ENDIAN_BIG = 1 };
    // How a chunk is left: whatever is left is skipped, or the chunk must have been read to its end.
    enum EXIT_RULE { EXIT_SKIP_REST = 0, EXIT_AT_END = 1 };

    struct StackItem {
        std::uint32_t start;  // offset of the element's header
        std::uint32_t length; // as read from the header
        char tagText[5];      // the FORM's type or the chunk's tag, printable as a string
    };

    static constexpr int INITIAL_STACK_CAPACITY = 64;

    // The position starts at the first of the `size` bytes at `data`.
    Iff(const char* data, std::uint32_t size);
    ~Iff() = default;
    Iff(const Iff&) = delete;
    Iff& operator=(const Iff&) = delete;

    // The name used in diagnostics.
    void setCurrentFilename(const char* name);

    // Each answers true or stops the program. A type of 0 enters any FORM; a tag of 0 is refused.
    bool enterForm(IffTag type);
    bool enterChunk(IffTag tag);
    // The tag only labels the diagnostic; the innermost element is left whatever it is.
    bool exitChunk(IffTag tag, EXIT_RULE rule);
    bool exitForm(IffTag tag);

    // The position holds "FORM" and, for a non-zero type, that FORM's type.
    bool isForm(IffTag type) const;
    // A non-zero tag equal to the four characters at the position.
    bool isChunk(IffTag tag) const;
    // The four characters at the position; 0 when fewer than four are left in the innermost
    // element.
    IffTag getCurrentTag() const;
    // The 32-bit value at the position, which stays; fewer than four bytes left stops the program.
    std::int32_t getAsInt(ENDIANNESS order) const;
    // The position, for reading a chunk in place (within charsLeft() bytes).
    const char* getDataCurrent() const { return data + current; }
    // True when the position is at the end of the innermost open element; false with none open.
    bool endOfForm() const;
    // Bytes from the position to the end of the innermost open element; none open stops the program.
    std::uint32_t charsLeft() const;

    // Each needs at least four bytes left in the innermost element (four also for a string).
    std::int32_t readInt32(ENDIANNESS order);
    // Copies the 0-terminated text at the position, terminator included, into the buffer of
    // `capacity` bytes; a text that does not end within the element or does not fit the buffer
    // stops the program.
    void readString(char* buffer, std::size_t capacity);

    // Steps over the whole FORM or chunk at the position; a malformed one stops the program.
    void skipElement();

    // Writes the diagnostic through EKReport: fatal, or a warning when `isFatal` is false.
    void error(const char* function, const char* message, bool isFatal) const;
    // The fatal diagnostic.
    [[noreturn]] void fatal(const char* function, const char* message) const;

    std::uint32_t getLastFormLength() const { return lastFormLength; }
    std::uint32_t getLastChunkLength() const { return lastChunkLength; }

private:
    std::uint32_t innerEnd() const;
    std::uint32_t innerLeft() const { return innerEnd() - current; }
    std::uint32_t valueAt(std::uint32_t offset, ENDIANNESS order) const;
    bool elementFits(std::uint32_t headerBytes, std::uint32_t length) const;
    void push(std::uint32_t length, IffTag tag, std::uint32_t headerBytes);
    StackItem pop();
    SimStr diagnostic(const char* message) const;
    [[noreturn]] void fatalWithTag(const char* function, const char* format, IffTag tag) const;

    int capacity = INITIAL_STACK_CAPACITY;
    SimStr fileName;
    const char* data;
    std::uint32_t size;
    std::uint32_t current = 0;
    std::uint32_t lastFormLength = 0;
    std::uint32_t lastChunkLength = 0;
    std::unique_ptr<StackItem[]> stack;
    int depth = 0;
};
