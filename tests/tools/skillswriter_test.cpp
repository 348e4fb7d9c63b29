/*
 * Checks that each of the 50 skill records is one flag byte followed by a name that runs to the
 * end of the record.
 */
#include <gtest/gtest.h>

#include "datagen/sampleworld.h"
#include "tools/sampledata.h"

namespace {

using namespace datagen::world;
using namespace sampletest;

TEST(SkillsWriter, FiftySkillsOfAFlagAndAName)
{
    const std::string& index = SampleFile("skills.idx");
    ASSERT_EQ(index.size(), 50u * 12);
    std::vector<std::string> names;
    for (std::size_t n = 0; n < 50; ++n) {
        const std::string record = ItemOf(index, SampleFile("skills.mul"), n);
        // More than one byte means that the name is not empty.
        ASSERT_GT(record.size(), 1u) << n;
        EXPECT_LE(U8At(record, 0), 1u);
        // The record's length alone ends the name, so a zero byte after the flag would be an
        // error.
        EXPECT_EQ(record.find('\0', 1), std::string::npos) << n;
        names.push_back(record.substr(1));
    }
    EXPECT_EQ(names[0], "Herbalism");
    EXPECT_EQ(U8At(ItemOf(index, SampleFile("skills.mul"), 0), 0), 1u);
    for (const char* filtered : {"Stealth", "Remove Trap", "Necromancy"})
        EXPECT_NE(std::find(names.begin(), names.end(), filtered), names.end()) << filtered;
}

}  // namespace
