/*
 * Turns a picture into a PNG file and back, with zlib doing the packing and the checksums.
 * WritePng lays out the rows, packs them and frames them as chunks, and ReadPng walks those
 * chunks, unpacks the rows and shifts the components back to 555. Both report failure by returning
 * false, and a picture passed to ReadPng holds a usable result only after true.
 */
#pragma once
// A small PNG writer and reader for the pictures of the rendering tests: 8-bit RGB, no interlace,
// every row stored with filter 0, so that the reader needs to know only what the writer makes.
// A 555 pixel maps to RGB without loss (each component c to c << 3 | c >> 2, and back by >> 3).

#include <zlib.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace rendertest {

struct Picture {
    int width = 0;
    int height = 0;
    // WritePng reads width x height entries from here, so the vector must hold at least that many.
    std::vector<std::uint16_t> pixels;  // 555, row after row

    // The sizes take part, so a 2 x 3 picture differs from a 3 x 2 one with the same pixels.
    bool operator==(const Picture&) const = default;
};

namespace png {

// PNG numbers are big-endian: 0x01020304 is stored as 01 02 03 04.
inline void PutU32(std::string& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<char>((value >> shift) & 0xFF));
}

// Needs four bytes from at on. Each goes through unsigned char, as a negative char would spread
// its sign over the higher bits.
inline std::uint32_t GetU32(const std::string& in, std::size_t at)
{
    return static_cast<std::uint32_t>(static_cast<unsigned char>(in[at])) << 24 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + 1])) << 16 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + 2])) << 8 |
           static_cast<std::uint32_t>(static_cast<unsigned char>(in[at + 3]));
}

// The length counts the data alone, while the CRC covers the type and the data but not the length.
inline void PutChunk(std::string& out, const char* type, const std::string& data)
{
    PutU32(out, static_cast<std::uint32_t>(data.size()));
    const std::string body = std::string(type, 4) + data;
    out += body;
    PutU32(out, static_cast<std::uint32_t>(
                    crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

// The array also holds a closing null, so its users pass the length 8.
constexpr char SIGNATURE[] = "\x89PNG\r\n\x1a\n";

// Copying the top bits into the low three spreads 0 to 31 over 0 to 255: 31 gives 248 | 7 = 255,
// and 16 gives 128 | 4 = 132, which >> 3 turns back into 16.
inline unsigned char Expand(int component)
{
    return static_cast<unsigned char>(component << 3 | component >> 2);
}

}  // namespace png

inline bool WritePng(const std::string& path, const Picture& picture)
{
    std::string rows;
    for (int y = 0; y < picture.height; ++y) {
        rows.push_back('\0');
        for (int x = 0; x < picture.width; ++x) {
            const std::uint16_t p = picture.pixels[static_cast<std::size_t>(y * picture.width + x)];
            rows.push_back(static_cast<char>(png::Expand((p >> 10) & 31)));
            rows.push_back(static_cast<char>(png::Expand((p >> 5) & 31)));
            rows.push_back(static_cast<char>(png::Expand(p & 31)));
        }
    }
    // compress2 takes the room available in packedSize and leaves the length used there, hence the
    // resize after it.
    uLongf packedSize = compressBound(static_cast<uLong>(rows.size()));
    std::string packed(packedSize, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &packedSize, reinterpret_cast<const Bytef*>(rows.data()),
                  static_cast<uLong>(rows.size()), 9) != Z_OK)
        return false;
    packed.resize(packedSize);
    std::string header;
    png::PutU32(header, static_cast<std::uint32_t>(picture.width));
    png::PutU32(header, static_cast<std::uint32_t>(picture.height));
    // The length is given because the string holds zero bytes, at which a plain conversion would
    // stop.
    header += std::string("\x08\x02\x00\x00\x00", 5);
    std::string file(png::SIGNATURE, 8);
    png::PutChunk(file, "IHDR", header);
    png::PutChunk(file, "IDAT", packed);
    png::PutChunk(file, "IEND", "");
    std::ofstream out(path, std::ios::binary);
    out << file;
    return static_cast<bool>(out);
}

// False for a file this writer did not make.
inline bool ReadPng(const std::string& path, Picture& picture)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || file.compare(0, 8, std::string(png::SIGNATURE, 8)) != 0)
        return false;
    std::string packed;
    // A chunk is 12 bytes besides its data: length, type and CRC, 4 each. The CRC is stepped over.
    for (std::size_t at = 8; at + 12 <= file.size();) {
        const std::uint32_t length = png::GetU32(file, at);
        const std::string type = file.substr(at + 4, 4);
        if (at + 12 + length > file.size())
            return false;
        const std::string data = file.substr(at + 8, length);
        if (type == "IHDR") {
            picture.width = static_cast<int>(png::GetU32(data, 0));
            picture.height = static_cast<int>(png::GetU32(data, 4));
            if (data.compare(8, 5, std::string("\x08\x02\x00\x00\x00", 5)) != 0)
                return false;
        } else if (type == "IDAT") {
            // PNG allows the packed stream to be split over several IDAT chunks, so they are
            // joined before unpacking.
            packed += data;
        }
        at += 12 + length;
    }
    // One filter byte and three per pixel: a row of 2 pixels takes 7.
    const std::size_t rowBytes = 1 + 3 * static_cast<std::size_t>(picture.width);
    uLongf size = static_cast<uLongf>(rowBytes * static_cast<std::size_t>(picture.height));
    std::string rows(size, '\0');
    // uncompress fails if the rows need more room than the header promised, and it sets size to
    // the length written, so rows that come out too short are caught by the last comparison.
    if (picture.width <= 0 || picture.height <= 0 ||
        uncompress(reinterpret_cast<Bytef*>(rows.data()), &size, reinterpret_cast<const Bytef*>(packed.data()),
                   static_cast<uLong>(packed.size())) != Z_OK ||
        size != rows.size())
        return false;
    picture.pixels.clear();
    for (int y = 0; y < picture.height; ++y) {
        const char* row = rows.data() + static_cast<std::size_t>(y) * rowBytes;
        if (row[0] != 0)
            return false;
        for (int x = 0; x < picture.width; ++x) {
            const auto c = [&](int i) { return static_cast<unsigned char>(row[1 + 3 * x + i]) >> 3; };
            picture.pixels.push_back(static_cast<std::uint16_t>(c(0) << 10 | c(1) << 5 | c(2)));
        }
    }
    return true;
}

}  // namespace rendertest
