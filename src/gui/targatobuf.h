#pragma once
// Targa pictures (the help pictures of character creation) read into bitmap buffers: uncompressed
// (image type 2) or run-length (type 10) true colour of 24 or 16 bits, without colour map, whose
// width and height equal the bitmap buffer's. Rows are read bottom row first whatever the
// descriptor byte says. 24-bit pixels become 555 (a pixel that is not black but would give 0
// gives 1); 16-bit pixels are taken as stored. Every pixel that ends 0 becomes the near-black
// (8, 8, 8), so the picture has no transparent pixel; on a 565 display the pixels are converted.
//
// The bitmap is changed only when the whole picture was read.

#include <cstddef>
#include <cstdint>

// Reads picture `file` (found through the file service) into `bitmap`: 1 when it was read; 0
// without a message for a missing file or a size other than the bitmap's; 0 with "Invalid TGA
// file." on standard error for a colour map, another image type or depth, or a file cut short.
int TargaToBuf(const char* file, std::uint16_t* bitmap);
// The same for the bytes of a picture already read.
int TargaBytesToBuf(const std::uint8_t* bytes, std::size_t size, std::uint16_t* bitmap);
