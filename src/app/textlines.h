#pragma once
// The line readers of the settings, text and list files. A line ends at CR, LF, or a CR LF or
// LF CR pair; the end itself is not stored. A line longer than the buffer keeps its first 255
// characters and the rest is skipped to the line's end (never read as a line of its own).

#include <cstdio>

constexpr int READ_LINE_CHARS = 256;

// The next line of an 8-bit text file, in a static buffer valid until the next call. At the end
// of the file the line is empty.
char* ReadLine(std::FILE* file);

// The next word of a scrambled UTF-16 list file (units little-endian), unscrambled, in a static
// buffer of 256 units valid until the next call.
unsigned short* ReadLineUnicode(std::FILE* file);
