/*
 * Compares three layouts of the same five regions: one of bare 58-byte records, and two that put a
 * version word in front and append fields to each record. A Layout carries the header and record
 * sizes, so one loop can find the same record in each file. The first 58 bytes of a record are
 * laid out alike, which is why the common fields are read at the same offsets everywhere, while
 * the trailing fields need offsets of their own.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace sampletest;

struct Layout {
    const char* file;
    std::size_t header;
    std::size_t recordSize;
};
constexpr Layout OLDEST{"regions_oldest.mul", 0, 58};
constexpr Layout FACE{"regions_face.mul", 2, 103};
constexpr Layout FACF{"regions_facf.mul", 2, 107};

TEST(RegionsWriter, EachLayoutHasItsVersionWordAndRecordSize)
{
    const std::size_t count = datagen::world::Regions().size();
    ASSERT_EQ(count, 5u);
    // For five regions the sizes are 290, 517 and 537 bytes, so a missing header or a wrong record
    // size shows here first.
    EXPECT_EQ(SampleFile(OLDEST.file).size(), 58 * count);
    EXPECT_EQ(SampleFile(FACE.file).size(), 2 + 103 * count);
    EXPECT_EQ(SampleFile(FACF.file).size(), 2 + 107 * count);
    EXPECT_EQ(U16At(SampleFile(FACE.file), 0), 0xFACEu);
    EXPECT_EQ(U16At(SampleFile(FACF.file), 0), 0xFACFu);
    // The oldest layout starts with a name, which must not read as a version word.
    EXPECT_LT(U16At(SampleFile(OLDEST.file), 0), 0xFACEu);
    EXPECT_EQ(SampleFile("regions.mul"), SampleFile(FACF.file));
}

TEST(RegionsWriter, CommonFieldsDecodeAlikeInEveryLayout)
{
    for (const Layout& layout : {OLDEST, FACE, FACF}) {
        const std::string& file = SampleFile(layout.file);
        // Record 1 starts at byte 58, 105 or 109, depending on the layout.
        const std::size_t second = layout.header + layout.recordSize;  // the pond
        EXPECT_EQ(TextAt(file, second, 40), "Pond") << layout.file;
        EXPECT_EQ(U16At(file, second + 40), 2u) << layout.file;
        EXPECT_EQ(I16At(file, second + 42), datagen::world::POND_X - 9) << layout.file;
        EXPECT_EQ(I16At(file, second + 46), 19) << layout.file;
        EXPECT_EQ(I16At(file, second + 50), -10) << layout.file;
        EXPECT_EQ(I16At(file, second + 52), 10) << layout.file;
        const std::size_t last = layout.header + 4 * layout.recordSize;
        EXPECT_EQ(U16At(file, last + 40), 8191u) << layout.file;
        EXPECT_EQ(I16At(file, last + 50), -128) << layout.file;
    }
}

TEST(RegionsWriter, NewerLayoutsCarryTheirTrailingFields)
{
    const std::string& face = SampleFile(FACE.file);
    // Record 4 starts at 2 + 412 = 414, and its byte 102 is the last of the 103.
    const std::size_t faceLast = 2 + 4 * 103;
    EXPECT_EQ(TextAt(face, faceLast + 58, 40), "edge");
    EXPECT_EQ(U16At(face, faceLast + 98), 0xFFFFu);
    EXPECT_EQ(U16At(face, faceLast + 100), 0x8000u);
    EXPECT_EQ(U8At(face, faceLast + 102), 0xFFu);

    const std::string& facf = SampleFile(FACF.file);
    const std::size_t facfLast = 2 + 4 * 107;
    EXPECT_EQ(TextAt(facf, facfLast + 58, 40), "edge");
    EXPECT_EQ(U16At(facf, facfLast + 98), 0xFFFFu);
    EXPECT_EQ(U16At(facf, facfLast + 100), 0x8000u);
    // This layout has an additional word at 102, which moves the single byte from 102 to 104. The
    // word at 105 then ends the record at 107.
    EXPECT_EQ(U16At(facf, facfLast + 102), 0x7FFFu);
    EXPECT_EQ(U8At(facf, facfLast + 104), 0xFFu);
    EXPECT_EQ(U16At(facf, facfLast + 105), 0x1234u);
}

TEST(RegionsWriter, NamesAreTerminatedWithinTheirField)
{
    for (const Layout& layout : {OLDEST, FACE, FACF}) {
        const std::string& file = SampleFile(layout.file);
        // Byte 39 is the last of the 40-byte name field. It must be zero, so a name can use at
        // most 39 characters.
        for (std::size_t r = 0; r < 5; ++r)
            EXPECT_EQ(file[layout.header + r * layout.recordSize + 39], '\0') << layout.file << " record " << r;
    }
}

}  // namespace
