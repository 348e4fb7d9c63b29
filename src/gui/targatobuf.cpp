/*
 * Turns the bytes of a Targa picture into pixels of a bitmap buffer. TargaToBuf loads the file and
 * hands its bytes to TargaBytesToBuf, which runs Decode and lets Answer turn the result into 1 or
 * 0. Decode checks the header against the bitmap, fills a picture of its own row by row and copies
 * it over as the last step. ReadPixel serves both the plain and the run-length rows.
 */
#include "gui/targatobuf.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "app/settings.h"
#include "foundation/bytecursor.h"
#include "foundation/filemanager.h"
#include "platform/pixellayout.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"
#include "render/graphicmanager.h"

namespace {

constexpr std::size_t HEADER_BYTES = 18;
constexpr std::size_t SIZE_AT = 12;
constexpr std::uint8_t UNCOMPRESSED = 2;
constexpr std::uint8_t RUN_LENGTH = 10;
constexpr std::uint8_t RUN_REPEATS = 0x80;
constexpr std::uint8_t RUN_COUNT_MASK = 0x7F;
constexpr int MAX_ID_BYTES = 255;
// The worst case of a run-length picture: a packet header before every pixel.
constexpr std::size_t MAX_BYTES_PER_PIXEL = 4;

struct Header {
    std::uint8_t idLength = 0;
    std::uint8_t colourMapType = 0;
    std::uint8_t imageType = 0;
    std::uint16_t width = 0;
    std::uint16_t height = 0;
    std::uint8_t depth = 0;
};

// WRONG_SIZE is kept apart from INVALID because Answer shows a message for INVALID alone.
enum class Result { READ, WRONG_SIZE, INVALID };

Header ReadHeader(ByteCursor& cursor)
{
    Header header;
    header.idLength = cursor.U8();
    header.colourMapType = cursor.U8();
    header.imageType = cursor.U8();
    // Three bytes are already read, so this skips nine more to reach the width at offset 12.
    cursor.Skip(SIZE_AT - 3);
    header.width = cursor.U16();
    header.height = cursor.U16();
    header.depth = cursor.U8();
    cursor.Skip(1);
    return header;
}

std::uint16_t ReadPixel(ByteCursor& cursor, int depth)
{
    if (depth == 16)
        return cursor.U16();
    // The three declarations run from left to right, which matches the byte order blue, green,
    // red.
    const int blue = cursor.U8(), green = cursor.U8(), red = cursor.U8();
    if (blue == 0 && green == 0 && red == 0)
        return 0;
    // Each channel keeps its top five bits. A pixel of (7, 7, 7) loses everything to the shifts
    // and would give 0, so it becomes 1 and Decode does not take it for black.
    const int value = (blue >> 3) | (green >> 3) << gshift | (red >> 3) << rshift;
    return static_cast<std::uint16_t>(value != 0 ? value : 1);
}

// One row of a run-length picture: packets until the row is full; the pixels of a packet past the
// row's end are read and dropped, so the next row begins with a new packet.
void ReadRunLengthRow(ByteCursor& cursor, int depth, std::uint16_t* row, int width)
{
    int filled = 0;
    while (filled < width && cursor.Ok()) {
        const std::uint8_t packet = cursor.U8();
        // The low seven bits hold the count less one: 0x83 repeats one pixel 4 times, while 0x03
        // is followed by 4 separate pixels.
        const int count = (packet & RUN_COUNT_MASK) + 1;
        if ((packet & RUN_REPEATS) != 0) {
            const std::uint16_t pixel = ReadPixel(cursor, depth);
            for (int i = 0; i < count && filled < width; ++i)
                row[filled++] = pixel;
            continue;
        }
        for (int i = 0; i < count; ++i) {
            const std::uint16_t pixel = ReadPixel(cursor, depth);
            if (filled < width)
                row[filled++] = pixel;
        }
    }
}

Result Decode(const std::uint8_t* bytes, std::size_t size, std::uint16_t* bitmap)
{
    ByteCursor cursor(bytes, size);
    const Header header = ReadHeader(cursor);
    if (!cursor.Ok())
        return Result::INVALID;
    const int width = BitmapWidth(bitmap), height = BitmapHeight(bitmap);
    // The size is compared before type and depth, so a picture of another size gives WRONG_SIZE
    // without a message even if its type is not supported.
    if (header.width != width || header.height != height)
        return Result::WRONG_SIZE;
    if (header.colourMapType != 0 || (header.imageType != UNCOMPRESSED && header.imageType != RUN_LENGTH) ||
        (header.depth != 24 && header.depth != 16))
        return Result::INVALID;
    cursor.Skip(header.idLength);
    // A file cut short may only show itself in a late row, so the rows are gathered here and the
    // bitmap is left alone until then.
    std::vector<std::uint16_t> picture(static_cast<std::size_t>(width) * height);
    for (int y = height - 1; y >= 0; --y) {
        std::uint16_t* row = picture.data() + static_cast<std::size_t>(y) * width;
        if (header.imageType == RUN_LENGTH)
            ReadRunLengthRow(cursor, header.depth, row, width);
        else
            for (int x = 0; x < width; ++x)
                row[x] = ReadPixel(cursor, header.depth);
        if (!cursor.Ok())
            return Result::INVALID;
    }
    const std::uint16_t nearBlack = GraphicManager::FromRGB(8, 8, 8);
    std::uint16_t* pixels = BitmapPixels(bitmap);
    for (std::size_t i = 0; i < picture.size(); ++i) {
        const std::uint16_t pixel = picture[i] != 0 ? picture[i] : nearBlack;
        // One index serves both buffers, which relies on the bitmap's rows following each other
        // without padding.
        pixels[i] = use565 ? convert555To565(pixel) : pixel;
    }
    return Result::READ;
}

int Answer(Result result)
{
    if (result == Result::INVALID)
        ErrorMessage("Invalid TGA file.", "Error", 0);
    return result == Result::READ ? 1 : 0;
}

}  // namespace

int TargaBytesToBuf(const std::uint8_t* bytes, std::size_t size, std::uint16_t* bitmap)
{
    return Answer(Decode(bytes, size, bitmap));
}

// No picture of the bitmap's size needs more bytes than the worst run-length coding of it, so the
// file is read no further than that.
int TargaToBuf(const char* file, std::uint16_t* bitmap)
{
    std::FILE* fp = FileManager::open(file, "rb");
    if (fp == nullptr)
        return 0;
    const std::size_t pixels = static_cast<std::size_t>(BitmapWidth(bitmap)) * BitmapHeight(bitmap);
    // A 10 by 10 picture gives 18 + 255 + 400 = 673 bytes.
    const std::size_t bound = HEADER_BYTES + MAX_ID_BYTES + pixels * MAX_BYTES_PER_PIXEL;
    // A negative size is raised to 0 before the cast, which would otherwise turn it into a huge
    // unsigned number.
    const std::size_t size = std::min(bound, static_cast<std::size_t>(std::max(FileManager::getOpenFileSize(fp), 0)));
    std::vector<std::uint8_t> bytes(size);
    const int got = size > 0 ? FileManager::read(bytes.data(), 1, static_cast<int>(size), fp) : 0;
    FileManager::close(fp);
    // Cut to the bytes that really arrived, or the decoder would take the vector's zero filling
    // for picture data after a short read.
    bytes.resize(static_cast<std::size_t>(std::max(got, 0)));
    return TargaBytesToBuf(bytes.data(), bytes.size(), bitmap);
}
