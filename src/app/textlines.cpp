/*
 * Splits byte files, scrambled 16-bit files and text in memory into lines by one shared rule for
 * line ends. The file readers look one character past a line end and give it back unless it
 * completes a pair. The memory readers keep no position: the caller passes the returned `next` as
 * the following `start`.
 */
#include "app/textlines.h"

#include <algorithm>
#include <cstdint>

#include "app/scramble.h"

namespace {

constexpr int LINE_FEED = '\n';
constexpr int CARRIAGE_RETURN = '\r';

bool isLineEnd(int c)
{
    return c == LINE_FEED || c == CARRIAGE_RETURN;
}

// The character after a line end belongs to it when it is the other line-end character.
bool pairsWith(int end, int next)
{
    // Two equal characters are two line ends, so LF LF keeps the blank line between them.
    return isLineEnd(next) && next != end;
}

// The next unscrambled unit, or -1 at the end of the file (a lone last byte included).
int readUnit(std::FILE* file)
{
    const int low = std::fgetc(file);
    const int high = low == EOF ? EOF : std::fgetc(file);
    if (high == EOF)
        return -1;
    // 'A' (0x0041) is stored as 0x1D7C, so the bytes 7C 1D are joined before the shift is undone.
    return UnEncryptROT13(static_cast<unsigned short>(low | high << 8));
}

}  // namespace

bool MoreToRead(std::FILE* file)
{
    return std::feof(file) == 0 && std::ferror(file) == 0;
}

char* ReadLine(std::FILE* file)
{
    static char line[READ_LINE_CHARS];
    int length = 0;
    int c = std::fgetc(file);
    for (; c != EOF && !isLineEnd(c); c = std::fgetc(file))
        if (length < READ_LINE_CHARS - 1)
            line[length++] = static_cast<char>(c);
    line[length] = '\0';
    if (c == EOF)
        return line;
    // The other line-end character right after this one belongs to the same line end.
    const int next = std::fgetc(file);
    // Looking ahead after the last line end also sets the end-of-file flag, so a MoreToRead loop
    // gets no extra empty line.
    if (next != EOF && !pairsWith(c, next))
        std::ungetc(next, file);
    return line;
}

unsigned short* ReadLineUnicode(std::FILE* file)
{
    static unsigned short word[READ_LINE_CHARS];
    int length = 0;
    int unit = readUnit(file);
    for (; unit >= 0 && !isLineEnd(unit); unit = readUnit(file))
        if (length < READ_LINE_CHARS - 1)
            word[length++] = static_cast<unsigned short>(unit);
    word[length] = 0;
    if (unit < 0)
        return word;
    // ungetc guarantees only one byte of pushback and a unit has two, so the position is saved for
    // seeking back.
    const long afterEnd = std::ftell(file);
    const int next = readUnit(file);
    if (next >= 0 && !pairsWith(unit, next))
        std::fseek(file, afterEnd, SEEK_SET);
    return word;
}

TextLine ReadWholeLineAt(std::string_view text, std::size_t start)
{
    std::size_t end = start;
    while (end < text.size() && !isLineEnd(static_cast<unsigned char>(text[end])))
        ++end;
    // substr throws when `start` lies beyond the end of the text.
    const std::string_view line = text.substr(start, end - start);
    if (end == text.size())
        return {line, end};
    const std::size_t next = end + 1;
    // "a\r\nb" read from 0 gives "a" and next 3.
    if (next < text.size() && pairsWith(text[end], static_cast<unsigned char>(text[next])))
        return {line, next + 1};
    return {line, next};
}

TextLine ReadLineAt(std::string_view text, std::size_t start)
{
    const TextLine whole = ReadWholeLineAt(text, start);
    return {whole.text.substr(0, READ_LINE_CHARS - 1), whole.next};
}
