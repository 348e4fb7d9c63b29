/*
 * Encodes one test picture as Targa files, plain or run-length packed, at 16 or 24 bits per pixel.
 * WriteTargaPictures hands the same pixels to TargaFile for each kind; it writes the header, then
 * the rows, either pixel by pixel or through the packet encoder. Both paths store colours through
 * Pixel, so packed and plain files of one depth hold the same picture.
 */
#include "datagen/targawriter.h"

#include "datagen/canvas.h"

namespace datagen {

namespace {

constexpr std::uint8_t RUN_FLAG = 0x80;
constexpr int MAX_PACKET = 128;
constexpr int BLACK_LEFT = 3, BLACK_TOP = 4, BLACK_SIDE = 5;
constexpr int FLAT_TOP = 16, FLAT_ROWS = 3;

void Header(ByteWriter& out, const TargaKind& kind, int width, int height)
{
    out.U8(0);  // no image id
    out.U8(0);  // no colour map
    out.U8(kind.imageType);
    out.Zeros(9);  // the colour map and the origin
    out.U16(static_cast<std::uint32_t>(width));
    out.U16(static_cast<std::uint32_t>(height));
    out.U8(kind.depth);
    // A zero descriptor puts the origin at the bottom left, which is why TargaFile writes the rows
    // from the last to the first.
    out.U8(0);
}

void Pixel(ByteWriter& out, int depth, std::uint16_t colour)
{
    if (depth == 16) {
        out.U16(colour);
        return;
    }
    // Targa stores 24-bit pixels blue first; each 5-bit channel is shifted up to 8 bits, so 31
    // becomes 248.
    out.U8(static_cast<std::uint32_t>((colour & 0x1F) << 3));
    out.U8(static_cast<std::uint32_t>(((colour >> 5) & 0x1F) << 3));
    out.U8(static_cast<std::uint32_t>(((colour >> 10) & 0x1F) << 3));
}

// A row as packets: a run for two or more equal pixels, a literal packet for the others.
void RunLengthRow(ByteWriter& out, int depth, const std::uint16_t* row, int width)
{
    int x = 0;
    while (x < width) {
        int run = 1;
        while (x + run < width && run < MAX_PACKET && row[x + run] == row[x])
            ++run;
        if (run > 1) {
            // The low seven bits hold the length less one: a run of 5 is written as 0x84, the
            // longest, 128, as 0xFF.
            out.U8(static_cast<std::uint32_t>(RUN_FLAG | (run - 1)));
            Pixel(out, depth, row[x]);
            x += run;
            continue;
        }
        int literal = 1;
        // The literal stops before a pixel that equals its successor, leaving it to start a run: A
        // B C C gives a literal of two, then a run of two. The width test lets the row's last
        // pixel join without reading past it.
        while (x + literal < width && literal < MAX_PACKET &&
               (x + literal + 1 >= width || row[x + literal] != row[x + literal + 1]))
            ++literal;
        out.U8(static_cast<std::uint32_t>(literal - 1));
        for (int i = 0; i < literal; ++i)
            Pixel(out, depth, row[x + i]);
        x += literal;
    }
}

}  // namespace

const std::vector<TargaKind>& TargaKinds()
{
    static const std::vector<TargaKind> kinds = {
        {"picture24.tga", 2, 24},
        {"picture16.tga", 2, 16},
        {"picture24rle.tga", 10, 24},
        {"picture16rle.tga", 10, 16},
    };
    return kinds;
}

const std::vector<std::uint16_t>& TargaPicture()
{
    static const std::vector<std::uint16_t> picture = [] {
        std::vector<std::uint16_t> pixels;
        for (int y = 0; y < TARGA_HEIGHT; ++y)
            for (int x = 0; x < TARGA_WIDTH; ++x) {
                const bool black = x >= BLACK_LEFT && x < BLACK_LEFT + BLACK_SIDE && y >= BLACK_TOP &&
                                   y < BLACK_TOP + BLACK_SIDE;
                const bool flat = y >= FLAT_TOP && y < FLAT_TOP + FLAT_ROWS;
                pixels.push_back(black  ? 0
                                 : flat ? Rgb(31, 20, 4)
                                        : Rgb(x, y + 6, 31 - x));
            }
        return pixels;
    }();
    return picture;
}

Bytes TargaFile(const TargaKind& kind, const std::vector<std::uint16_t>& pixels, int width, int height)
{
    ByteWriter out;
    Header(out, kind, width, height);
    for (int y = height - 1; y >= 0; --y) {
        // The pixels are stored top row first and must number at least width * height.
        const std::uint16_t* row = pixels.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        if (kind.imageType == 10) {
            RunLengthRow(out, kind.depth, row, width);
            continue;
        }
        for (int x = 0; x < width; ++x)
            Pixel(out, kind.depth, row[x]);
    }
    return out.Take();
}

void WriteTargaPictures(OutputDir& out)
{
    for (const TargaKind& kind : TargaKinds())
        out.Write(kind.file, TargaFile(kind, TargaPicture(), TARGA_WIDTH, TARGA_HEIGHT));
}

}  // namespace datagen
