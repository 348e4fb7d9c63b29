/*
 * Fills the skill tables by asking the data file cache for each id's record, then orders the ids
 * by name. SetupSkillData ends with SortSkills, which sorts only the part that numSkills bounds,
 * so the count must be set first.
 */
#include "world/skilltables.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <numeric>

#include "foundation/bytecursor.h"
#include "world/dhdcache.h"

char skillNames[MAX_SKILLS][SKILL_NAME_BYTES] = {};
std::uint8_t skillFlags[MAX_SKILLS] = {};
std::int32_t numSkills = 0;
std::uint8_t sortedSkills[MAX_SKILLS] = {};

namespace {

// Entry `id` from its record, or empty when the record is missing or holds no byte.
bool ReadSkillRecord(int id)
{
    std::int32_t length = 0;
    const std::uint8_t* record = CDHDCache::GetCacheItem(SKILLS_IDX, SKILLS_MUL, id, &length, nullptr);
    ByteCursor cursor(record, record != nullptr && length > 0 ? static_cast<std::size_t>(length) : 0);
    skillFlags[id] = cursor.U8();
    std::memset(skillNames[id], 0, SKILL_NAME_BYTES);
    if (!cursor.Ok())
        return false;
    // The buffer was zeroed above, so the byte left over keeps the terminator.
    const std::size_t nameBytes = std::min<std::size_t>(cursor.Remaining(), SKILL_NAME_BYTES - 1);
    cursor.Copy(skillNames[id], nameBytes);
    return true;
}

}  // namespace

void SetupSkillData()
{
    numSkills = 0;
    for (int id = 0; id < MAX_SKILLS; ++id) {
        // A gap does not end the scan: with records 0, 1 and 4 found, numSkills ends as 5.
        if (ReadSkillRecord(id))
            numSkills = id + 1;
    }
    SortSkills();
}

void SortSkills()
{
    const int count = std::clamp(numSkills, std::int32_t{0}, std::int32_t{MAX_SKILLS});
    std::fill(std::begin(sortedSkills), std::end(sortedSkills), std::uint8_t{0});
    std::iota(sortedSkills, sortedSkills + count, std::uint8_t{0});
    // Empty names compare lowest, so entries without a record come first.
    std::stable_sort(sortedSkills, sortedSkills + count, [](std::uint8_t left, std::uint8_t right) {
        return std::strcmp(skillNames[left], skillNames[right]) < 0;
    });
}
