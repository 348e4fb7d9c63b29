// Targa pictures: the sample set's four kinds read into a bitmap as the generator painted them, the
// pixel rules (a dark pixel never becomes transparent, black becomes the near-black), run-length
// packets that run past a row, the answers for a missing, a differently sized and an invalid file,
// and damaged files (cut short at every length, huge sizes) that leave the bitmap untouched.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/settings.h"
#include "datagen/bytewriter.h"
#include "datagen/targawriter.h"
#include "foundation/filemanager.h"
#include "gui/targatobuf.h"
#include "guitest.h"
#include "platform/platform.h"
#include "render/bitmapbuffer.h"

namespace {

using namespace guitest;

constexpr const char* TAG = "targa test bitmap";
// This is one step in each five-bit channel, 1024 + 32 + 1 = 1057, the darkest grey that differs
// from 0.
constexpr std::uint16_t NEAR_BLACK = (1 << 10) | (1 << 5) | 1;  // (8, 8, 8)

// Owns one bitmap buffer from construction to destruction. Copying is deleted because two copies
// would release the same buffer twice.
class Bitmap {
public:
    // The default fill 0x5555 is a marker: a test that expects the reader to refuse a file looks
    // for it afterwards to show that nothing was written. The width is widened before the
    // multiplication, so the count is computed in size_t.
    Bitmap(int w, int h, std::uint16_t fill = 0x5555) : buffer(CreateBitmapBuffer(w, h, TAG))
    {
        std::fill_n(BitmapPixels(buffer), static_cast<std::size_t>(w) * h, fill);
    }
    ~Bitmap() { ReleaseBitmapBuffer(buffer, TAG); }
    Bitmap(const Bitmap&) = delete;
    Bitmap& operator=(const Bitmap&) = delete;

    std::uint16_t* Buffer() { return buffer; }
    std::vector<std::uint16_t> Pixels() const
    {
        // The pixels start after the header words of the buffer, so both ends of the copied range
        // are shifted by them.
        return {buffer + BITMAP_HEADER_WORDS,
                buffer + BITMAP_HEADER_WORDS + BitmapWidth(buffer) * BitmapHeight(buffer)};
    }

private:
    std::uint16_t* buffer;
};

// A header of image type, depth and size; no id, no colour map unless asked.
datagen::Bytes Header(int type, int depth, int w, int h, int colourMap = 0, int idLength = 0)
{
    // The fields add up to the 18 bytes of a Targa header: three single bytes, nine zeros for the
    // colour map description and the origin, two sizes of two bytes each, the depth and the
    // descriptor. A descriptor of 0 puts the origin at the bottom left, so the rows that follow
    // are stored bottom row first. The image id, when asked for, is zeros between header and
    // pixels.
    datagen::ByteWriter out;
    out.U8(static_cast<std::uint32_t>(idLength));
    out.U8(static_cast<std::uint32_t>(colourMap));
    out.U8(static_cast<std::uint32_t>(type));
    out.Zeros(9);
    out.U16(static_cast<std::uint32_t>(w));
    out.U16(static_cast<std::uint32_t>(h));
    out.U8(static_cast<std::uint32_t>(depth));
    out.U8(0);
    out.Zeros(static_cast<std::size_t>(idLength));
    return out.Take();
}

int Read(const datagen::Bytes& bytes, Bitmap& bitmap)
{
    // Decodes from memory, which lets the tests hand over damaged bytes without writing a file.
    return TargaBytesToBuf(bytes.data(), bytes.size(), bitmap.Buffer());
}

std::vector<std::uint16_t> Expected(const std::vector<std::uint16_t>& painted)
{
    std::vector<std::uint16_t> expected;
    // Just the value 0 is replaced; other dark colours are expected back exactly as painted.
    for (const std::uint16_t p : painted)
        expected.push_back(p != 0 ? p : NEAR_BLACK);
    return expected;
}

class Targa : public WindowTest {};

TEST_F(Targa, EveryKindOfTheSampleSetReadsAsItWasPainted)
{
    for (const datagen::TargaKind& kind : datagen::TargaKinds()) {
        Bitmap bitmap(datagen::TARGA_WIDTH, datagen::TARGA_HEIGHT);
        EXPECT_EQ(TargaToBuf(kind.file, bitmap.Buffer()), 1) << kind.file;
        EXPECT_EQ(bitmap.Pixels(), Expected(datagen::TargaPicture())) << kind.file;
    }
}

TEST_F(Targa, OnA565DisplayThePixelsAreConverted)
{
    // The display format is a global that the reader consults, so it is set before the read and
    // put back right after it. The check between is an EXPECT, which does not leave the test on
    // failure, so the reset is still reached.
    use565 = true;
    Bitmap bitmap(datagen::TARGA_WIDTH, datagen::TARGA_HEIGHT);
    EXPECT_EQ(TargaToBuf("picture24rle.tga", bitmap.Buffer()), 1);
    use565 = false;
    std::vector<std::uint16_t> expected;
    // The near-black replacement comes first and the conversion second, so a black pixel is
    // expected as the converted near-black.
    for (const std::uint16_t p : Expected(datagen::TargaPicture()))
        expected.push_back(convert555To565(p));
    EXPECT_EQ(bitmap.Pixels(), expected);
}

TEST_F(Targa, ADarkPixelIsNeverTransparentAndBlackBecomesNearBlack)
{
    // Each channel loses its low three bits. The first pixel has red 7, and 7 >> 3 is 0, so all
    // channels vanish although the colour is not black; it is expected as 1, the lowest blue. The
    // second is true black and becomes the near-black. The third gives blue 8 >> 3 = 1, green 16
    // >> 3 = 2 and red 248 >> 3 = 31.
    datagen::Bytes file = Header(2, 24, 3, 1);
    for (const std::uint8_t byte : {0, 0, 7, 0, 0, 0, 8, 16, 248})  // blue, green, red
        file.push_back(byte);
    Bitmap bitmap(3, 1);
    ASSERT_EQ(Read(file, bitmap), 1);
    EXPECT_EQ(bitmap.Pixels(), (std::vector<std::uint16_t>{1, NEAR_BLACK, (31 << 10) | (2 << 5) | 1}));
}

TEST_F(Targa, RowsAreReadBottomFirstAndARunPastARowsEndIsCut)
{
    // 4 x 2, run-length, 16 bits. The bottom row: one literal pixel, then a run of 128 pixels that
    // starts 3 before the row's end; the top row starts with a packet of its own.
    datagen::Bytes file = Header(10, 16, 4, 2);
    datagen::ByteWriter rows;
    // In a packet's first byte the high bit marks a run and the low seven bits hold the count less
    // one: 0 is one literal pixel, 0x80 | 127 a run of 128, 3 four literal pixels. The run begins
    // at column 1, so 3 pixels fit and 125 are dropped; carried over, they would overwrite the top
    // row.
    rows.U8(0);
    rows.U16(0x0011);
    rows.U8(0x80 | 127);
    rows.U16(0x0022);
    rows.U8(3);
    for (const std::uint16_t p : {0x0101, 0x0202, 0x0303, 0x0404})
        rows.U16(p);
    file.insert(file.end(), rows.Data().begin(), rows.Data().end());
    Bitmap bitmap(4, 2);
    ASSERT_EQ(Read(file, bitmap), 1);
    EXPECT_EQ(bitmap.Pixels(), (std::vector<std::uint16_t>{0x0101, 0x0202, 0x0303, 0x0404, 0x0011, 0x0022, 0x0022,
                                                           0x0022}));
}

TEST_F(Targa, AMissingFileOrAnotherSizeAnswersZeroWithoutAMessage)
{
    // One row taller than the pictures, so a file that exists and is valid still does not match
    // the bitmap.
    Bitmap bitmap(datagen::TARGA_WIDTH, datagen::TARGA_HEIGHT + 1);
    testing::internal::CaptureStderr();
    EXPECT_EQ(TargaToBuf("nosuchpicture.tga", bitmap.Buffer()), 0);
    EXPECT_EQ(TargaToBuf("picture24.tga", bitmap.Buffer()), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(bitmap.Pixels(), std::vector<std::uint16_t>(bitmap.Pixels().size(), 0x5555));
}

struct InvalidCase {
    // The name becomes the suffix of the generated test, so it must be unique and made of
    // characters googletest accepts there.
    const char* name;
    datagen::Bytes file;
};

class InvalidTarga : public Targa, public testing::WithParamInterface<InvalidCase> {};

TEST_P(InvalidTarga, IsReportedAndLeavesTheBitmapAlone)
{
    // The size matches the 4 x 2 headers of the cases, because a mere difference in size is
    // answered without the message expected here.
    Bitmap bitmap(4, 2);
    testing::internal::CaptureStderr();
    EXPECT_EQ(Read(GetParam().file, bitmap), 0);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "Error: Invalid TGA file.\n");
    EXPECT_EQ(bitmap.Pixels(), std::vector<std::uint16_t>(8, 0x5555));
}

datagen::Bytes WithPixels(datagen::Bytes file, std::size_t bytes)
{
    // The value of the filler does not matter; the cases depend on how many bytes follow the
    // header.
    file.insert(file.end(), bytes, 0x33);
    return file;
}

// A header that announces an image id longer than the pixels that follow.
datagen::Bytes LongIdClaimed()
{
    // The first byte of the header is the length of the id. With 200 claimed and 16 bytes
    // following, the pixels would begin beyond the end of the data.
    datagen::Bytes file = WithPixels(Header(2, 16, 4, 2), 16);
    file[0] = 200;
    return file;
}

// A 4 x 2 picture needs 16 bytes at 16 bits, 32 at 32 bits and 8 at 8 bits. The cases about a
// type, depth or colour map carry that full amount, so the length cannot be what gets them
// refused; pixelsMissing is one byte short, and headerOnly stops inside the 18-byte header.
INSTANTIATE_TEST_SUITE_P(Files, InvalidTarga,
                         testing::Values(InvalidCase{"colourMap", WithPixels(Header(2, 16, 4, 2, 1), 16)},
                                         InvalidCase{"colourMapped", WithPixels(Header(1, 16, 4, 2), 16)},
                                         InvalidCase{"greyscale", WithPixels(Header(3, 16, 4, 2), 16)},
                                         InvalidCase{"depth32", WithPixels(Header(2, 32, 4, 2), 32)},
                                         InvalidCase{"depth8", WithPixels(Header(2, 8, 4, 2), 8)},
                                         InvalidCase{"pixelsMissing", WithPixels(Header(2, 16, 4, 2), 15)},
                                         InvalidCase{"idPastTheEnd", LongIdClaimed()},
                                         InvalidCase{"headerOnly", datagen::Bytes(10, 0)}),
                         [](const auto& info) { return info.param.name; });

TEST_F(Targa, EveryCutOfEveryKindLeavesTheBitmapAlone)
{
    for (const datagen::TargaKind& kind : datagen::TargaKinds()) {
        const datagen::Bytes whole =
            datagen::TargaFile(kind, datagen::TargaPicture(), datagen::TARGA_WIDTH, datagen::TARGA_HEIGHT);
        // The cuts run from an empty file to one that lacks its last byte, through header, packets
        // and pixels.
        for (std::size_t cut = 0; cut < whole.size(); ++cut) {
            Bitmap bitmap(datagen::TARGA_WIDTH, datagen::TARGA_HEIGHT);
            const datagen::Bytes part(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(cut));
            testing::internal::CaptureStderr();
            EXPECT_EQ(Read(part, bitmap), 0) << kind.file << " cut at " << cut;
            // Fetching the text also ends the capture, which must happen before the next round
            // starts another one.
            testing::internal::GetCapturedStderr();
            EXPECT_EQ(bitmap.Pixels()[0], 0x5555);
        }
    }
}

TEST_F(Targa, HugeSizesAndWidePicturesStayInsideTheirBuffers)
{
    Bitmap small(4, 2);
    // At 24 bits this size would need 65535 * 65535 * 3 bytes, more than 32 bits can count, while
    // 64 bytes follow the header.
    EXPECT_EQ(Read(WithPixels(Header(10, 24, 65535, 65535), 64), small), 0);
    // Wider than any fixed row buffer.
    const int wide = 3000;
    datagen::Bytes file = Header(10, 24, wide, 1);
    // 3000 / 128 + 1 is 24 packets, or 3072 pixels. The last run starts at pixel 2944, so 56 of
    // its pixels fit and 72 are cut at the row's end.
    for (int packets = 0; packets < wide / 128 + 1; ++packets) {
        file.push_back(0x80 | 127);
        for (const std::uint8_t byte : {8, 16, 24})
            file.push_back(byte);
    }
    Bitmap bitmap(wide, 1);
    ASSERT_EQ(Read(file, bitmap), 1);
    EXPECT_EQ(bitmap.Pixels(), std::vector<std::uint16_t>(wide, (3 << 10) | (2 << 5) | 1));
}

}  // namespace
