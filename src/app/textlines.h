#pragma once
// The line readers of the settings, text and list files. A line ends at CR, LF, or a CR LF or
// LF CR pair; the end itself is not stored. A line longer than the buffer keeps its first 255
// characters and the rest is skipped to the line's end (never read as a line of its own).

#include <cstddef>
#include <cstdio>
#include <string_view>

constexpr int READ_LINE_CHARS = 256;

// True while `file` has more to give: neither its end nor a read error was met. Loops over the
// line readers test this, never the end alone, which a read error never sets.
bool MoreToRead(std::FILE* file);

// The next line of an 8-bit text file, in a static buffer valid until the next call. At the end
// of the file the line is empty.
char* ReadLine(std::FILE* file);

// The next word of a scrambled UTF-16 list file (units little-endian), unscrambled, in a static
// buffer of 256 units valid until the next call.
unsigned short* ReadLineUnicode(std::FILE* file);

// One line of text held in memory, as ReadLine reads it from a file: its characters (cut to
// READ_LINE_CHARS - 1) and the position just past its line end.
struct TextLine {
    std::string_view text;
    std::size_t next;
};
// The line of `text` that begins at `start` (at most text.size()).
TextLine ReadLineAt(std::string_view text, std::size_t start);
// As ReadLineAt, with every character of the line, however long.
TextLine ReadWholeLineAt(std::string_view text, std::size_t start);
