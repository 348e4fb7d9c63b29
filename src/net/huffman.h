#pragma once
// The fixed Huffman code of a game server's output: 257 symbols, the byte values and an
// end-of-packet symbol that realigns the stream to a byte boundary. The code is complete and
// prefix-free; codes are sent most significant bit first.

#include <cstdint>

struct HUFFMAN_CODE {
    std::uint32_t bitCount;  // 2 to 11
    std::uint32_t code;      // the low bitCount bits
};

inline constexpr int HUFFMAN_SYMBOLS = 257;
inline constexpr int HUFFMAN_END_OF_PACKET = 256;
inline constexpr int HUFFMAN_MAX_BITS = 11;

// Far from the ends of the input and the output, the decoder runs two streams of codes at once in
// spans of this many input bytes, the second starting where the first one's span ends.
inline constexpr int HUFFMAN_PAIR_SPAN = 2048;

extern const HUFFMAN_CODE huffmanEncoding[HUFFMAN_SYMBOLS];

// A node of the decoding tree: value -1 for an inner node, else the symbol of a leaf.
struct HUFFMAN_NODE {
    int value;
    HUFFMAN_NODE* zero;
    HUFFMAN_NODE* one;
};

// The root of the decoding tree, null until LoadHuffmanInfo has run. The tree lives in static
// storage for the whole program.
extern HUFFMAN_NODE* huffmanRoot;

// Builds the decoding tree, and the lookup tables derived from it, unless they exist.
void LoadHuffmanInfo();

// Decodes the compressed `input` (count bytes, the first `*inputSkip` bits of byte 0 already
// used) into `output` from `*outputTop` on, at most up to `outputCapacity`. Stops at the end of
// the input, at an incomplete code (its bits are decoded again with the next call) or when the
// output is full. Returns the number of whole input bytes used up; `*inputSkip` is then the
// number of used bits (0-7) of the first remaining byte. The end-of-packet symbol writes nothing
// and skips to the next byte boundary. The bytes from the new `*outputTop` up to `outputCapacity`
// may be overwritten; nothing past `outputCapacity` is.
int HuffmanDecode(const std::uint8_t* input, int count, int* inputSkip, std::uint8_t* output, int* outputTop,
                  int outputCapacity);
