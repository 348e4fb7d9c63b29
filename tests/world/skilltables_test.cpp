// The skill tables loaded from the skills files: the sample set's 50 skills, and small files with
// gaps, empty records, long and equal names and fewer records.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "datagen/indexedfile.h"
#include "datagen/sampleworld.h"
#include "support/testsupport.h"
#include "world/datafiles.h"
#include "world/skilltables.h"

namespace {

using datatest::OpenDataFiles;
using datatest::SampleSet;

// One record of a small skills file: nothing (no index entry), or its bytes (a flag byte, then
// the name; an empty record has neither).
struct Record {
    std::optional<std::string> bytes;
};

Record Skill(std::uint8_t flags, const std::string& name)
{
    return {std::string(1, static_cast<char>(flags)) + name};
}

const Record MISSING{};
const Record EMPTY{std::string()};

// A sample set of its own whose skills files each test replaces.
const SampleSet& Files()
{
    static const SampleSet set;
    return set;
}

void WriteSkillFiles(const std::vector<Record>& records)
{
    datagen::IndexedFile skills(records.size());
    for (std::size_t n = 0; n < records.size(); ++n) {
        if (records[n].bytes)
            skills.Set(n, datagen::Bytes(records[n].bytes->begin(), records[n].bytes->end()));
    }
    const datagen::Bytes index = skills.IndexBytes();
    const datagen::Bytes& data = skills.DataBytes();
    ektest::writeFile(Files().file("skills.idx"), std::string(index.begin(), index.end()));
    ektest::writeFile(Files().file("skills.mul"), data.empty() ? std::string(1, '\0')
                                                               : std::string(data.begin(), data.end()));
}

void LoadSkills(const std::vector<Record>& records)
{
    WriteSkillFiles(records);
    const OpenDataFiles files(Files().path(), {});
    SetupSkillData();
}

std::vector<int> Sorted()
{
    return std::vector<int>(sortedSkills, sortedSkills + MAX_SKILLS);
}

TEST(SkillTables, TheSampleSetGivesFiftySkillsOrderedByName)
{
    const OpenDataFiles files(datatest::SharedSample().path(), {});
    SetupSkillData();
    ASSERT_EQ(numSkills, MAX_SKILLS);
    const auto& sample = datagen::world::Skills();
    for (int id = 0; id < MAX_SKILLS; ++id) {
        EXPECT_EQ(std::string(skillNames[id]), std::string(sample[id].name)) << id;
        EXPECT_EQ(skillFlags[id], sample[id].flags) << id;
    }
    std::vector<int> ids = Sorted();
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end(),
                               [](int a, int b) { return std::strcmp(skillNames[a], skillNames[b]) < 0; }));
    std::sort(ids.begin(), ids.end());
    for (int id = 0; id < MAX_SKILLS; ++id)
        EXPECT_EQ(ids[id], id) << "every id once";
    EXPECT_STREQ(skillNames[sortedSkills[0]], "Alchemy");
}

// A missing record, and one of length 0, keep their id as an empty entry with flag 0; the server's
// ids of the later skills stay those of their records.
TEST(SkillTables, AGapAndAnEmptyRecordKeepTheirIdsEmpty)
{
    LoadSkills({Skill(1, "Mining"), MISSING, Skill(0, "Fishing"), EMPTY, Skill(1, "Archery")});
    ASSERT_EQ(numSkills, 5);
    EXPECT_STREQ(skillNames[0], "Mining");
    EXPECT_STREQ(skillNames[1], "");
    EXPECT_STREQ(skillNames[2], "Fishing");
    EXPECT_STREQ(skillNames[3], "");
    EXPECT_STREQ(skillNames[4], "Archery");
    EXPECT_EQ(skillFlags[0], 1);
    EXPECT_EQ(skillFlags[1], 0);
    EXPECT_EQ(skillFlags[3], 0);
    EXPECT_EQ(skillFlags[4], 1);
    const std::vector<int> expected = {1, 3, 4, 2, 0};
    EXPECT_EQ(std::vector<int>(sortedSkills, sortedSkills + 5), expected);
}

TEST(SkillTables, ANameLongerThanAnEntryIsCutTo79Bytes)
{
    const std::string longName(100, 'L');
    LoadSkills({Skill(1, longName), Skill(0, "Next")});
    ASSERT_EQ(numSkills, 2);
    EXPECT_EQ(std::string(skillNames[0]), longName.substr(0, SKILL_NAME_BYTES - 1));
    EXPECT_EQ(skillFlags[0], 1);
    EXPECT_STREQ(skillNames[1], "Next");
}

TEST(SkillTables, EqualNamesKeepTheOrderOfTheirIds)
{
    LoadSkills({Skill(0, "Same"), Skill(0, "Apart"), Skill(0, "Same"), Skill(0, "Same"), Skill(0, "Apart")});
    const std::vector<int> expected = {1, 4, 0, 2, 3};
    EXPECT_EQ(std::vector<int>(sortedSkills, sortedSkills + 5), expected);
}

// After a load of 50 skills, a load of 30 clears what was past them.
TEST(SkillTables, FewerRecordsGiveTheNumberFoundAndClearTheRest)
{
    {
        const OpenDataFiles files(datatest::SharedSample().path(), {});
        SetupSkillData();
    }
    std::vector<Record> records;
    for (int n = 0; n < 30; ++n) {
        const int rank = 29 - n;  // later records sort first
        const char name[] = {'S', static_cast<char>('a' + rank / 10), static_cast<char>('0' + rank % 10), '\0'};
        records.push_back(Skill(static_cast<std::uint8_t>(n % 2), name));
    }
    LoadSkills(records);
    ASSERT_EQ(numSkills, 30);
    EXPECT_STREQ(skillNames[29], "Sa0");
    EXPECT_EQ(skillFlags[29], 1);
    for (int id = 30; id < MAX_SKILLS; ++id) {
        EXPECT_STREQ(skillNames[id], "") << id;
        EXPECT_EQ(skillFlags[id], 0) << id;
        EXPECT_EQ(sortedSkills[id], 0) << id;
    }
    for (int position = 0; position < 30; ++position)
        EXPECT_EQ(sortedSkills[position], 29 - position) << position;
}

TEST(SkillTables, NoRecordAtAllLeavesNoSkill)
{
    LoadSkills({MISSING, EMPTY});
    EXPECT_EQ(numSkills, 0);
    EXPECT_EQ(Sorted(), std::vector<int>(MAX_SKILLS, 0));
}

// A table the server replaced is sorted again within its count, whatever the count says.
TEST(SkillTables, SortingAReplacedTableStaysInsideIt)
{
    LoadSkills({Skill(0, "B"), Skill(0, "A")});
    numSkills = 1;
    SortSkills();
    EXPECT_EQ(Sorted(), std::vector<int>(MAX_SKILLS, 0));
    numSkills = 500;
    SortSkills();
    const std::vector<int> ids = Sorted();
    EXPECT_LT(std::find(ids.begin(), ids.end(), 1), std::find(ids.begin(), ids.end(), 0));
    EXPECT_EQ(std::set<int>(ids.begin(), ids.end()).size(), std::size_t{MAX_SKILLS});
    numSkills = -3;
    SortSkills();
    EXPECT_EQ(Sorted(), std::vector<int>(MAX_SKILLS, 0));
}

}  // namespace
