/*
 * Holds the skill groups and the group of each skill, and moves them between memory and the group
 * file. Loading first puts built-in skills and a single group in place, then lets the file replace
 * the groups only if it passes the count and size checks. Saving builds the same layout: the group
 * count, the names from group 1 on, then one 32-bit group number per skill slot.
 */
#include "world/skillgroups.h"

#include <algorithm>
#include <iterator>

#include "foundation/bytecursor.h"
#include "foundation/ekreport.h"
#include "foundation/filemanager.h"
#include "foundation/textcopy.h"
#include "platform/safefile.h"

std::uint16_t mySkills[MAX_SKILLS] = {};
std::int32_t numGroups = 1;
char groupNames[MAX_SKILL_GROUPS][GROUP_NAME_BYTES] = {"Miscellaneous"};
std::int32_t skillGroup[MAX_SKILLS] = {};

namespace {

constexpr const char* DEFAULT_SKILLS[] = {"Magic Defense", "Battle Defense", "Stealing",       "Hiding", "First Aid",
                                          "Peek",          "Melee",          "Ranged Weapons", "Alchemy"};
// Larger than any file of 12 groups, so that a longer file reaches the reader and is judged by its
// count.
constexpr std::size_t LARGEST_FILE = 4096;

void DefaultSkills()
{
    // Set before the loop, which reads it to decide which slots get a name; the slots after the
    // built-in ones become empty.
    numSkills = static_cast<std::int32_t>(std::size(DEFAULT_SKILLS));
    for (int skill = 0; skill < MAX_SKILLS; ++skill) {
        CopyBounded(skillNames[skill], SKILL_NAME_BYTES,
                    skill < numSkills ? DEFAULT_SKILLS[skill] : "");
        skillFlags[skill] = 0;
    }
    SortSkills();
}

void DefaultGroups()
{
    numGroups = 1;
    // Whole name buffers are written to the file, so clearing them fully keeps remnants of older,
    // longer names out of it.
    for (char* name : groupNames)
        std::fill(name, name + GROUP_NAME_BYTES, '\0');
    CopyBounded(groupNames[0], GROUP_NAME_BYTES, "Miscellaneous");
    std::fill(std::begin(skillGroup), std::end(skillGroup), 0);
}

void PutU32(std::string& bytes, std::uint32_t value)
{
    // Lowest byte first whatever the machine's own order: 0x0102 becomes 02 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        bytes.push_back(static_cast<char>(value >> shift));
}

}  // namespace

void LoadSkillGroups()
{
    DefaultSkills();
    DefaultGroups();
    char file[LARGEST_FILE];
    char* buffer = file;
    const int loaded = FileManager::load(SKILL_GROUP_FILE, buffer, static_cast<int>(sizeof file));
    // A missing or empty file leaves the defaults set above.
    if (loaded > 0)
        ReadSkillGroups(reinterpret_cast<const std::uint8_t*>(file), static_cast<std::size_t>(loaded));
}

bool ReadSkillGroups(const std::uint8_t* bytes, std::size_t size)
{
    ByteCursor in(bytes, size);
    const std::uint32_t count = in.U32();
    if (!in.Ok() || count < 1 || count > static_cast<std::uint32_t>(MAX_SKILL_GROUPS)) {
        EKReport::warning("ReadSkillGroups: a file of %u groups is outside 1 to %d; the groups are not read.\n",
                          count, MAX_SKILL_GROUPS);
        return false;
    }
    const int groups = static_cast<int>(count);
    // Checked before any group changes, so a rejected file leaves the present groups intact. Group
    // 0 has no name in the file: 3 groups need 2 names plus the skill table.
    if (in.Remaining() < static_cast<std::size_t>(GROUP_NAME_BYTES * (groups - 1) + 4 * MAX_SKILLS)) {
        EKReport::warning("ReadSkillGroups: the file of %d groups is %zu bytes long, too short; the groups are not "
                          "read.\n",
                          groups, size);
        return false;
    }
    DefaultGroups();
    numGroups = groups;
    for (int group = 1; group < groups; ++group) {
        char name[GROUP_NAME_BYTES];
        in.Copy(name, sizeof name);
        // The file's bytes may lack a terminator, which the copy below relies on.
        name[MAX_GROUP_NAME] = '\0';
        CopyBounded(groupNames[group], GROUP_NAME_BYTES, name);
    }
    for (std::int32_t& group : skillGroup) {
        group = in.I32();
        // With 3 groups, 2 is kept and 3 falls back to 0; NO_SKILL_GROUP is the lowest value
        // accepted.
        if (group < NO_SKILL_GROUP || group >= groups) {
            EKReport::warning("ReadSkillGroups: a skill in group %d, which does not exist, goes to group 0.\n",
                              group);
            group = 0;
        }
    }
    return true;
}

std::string SkillGroupBytes()
{
    std::string bytes;
    PutU32(bytes, static_cast<std::uint32_t>(numGroups));
    for (int group = 1; group < numGroups; ++group)
        bytes.append(groupNames[group], GROUP_NAME_BYTES);
    for (const std::int32_t group : skillGroup)
        PutU32(bytes, static_cast<std::uint32_t>(group));
    return bytes;
}

void SaveSkillGroups()
{
    const std::string path = std::string(FileManager::getHDPath()) + SKILL_GROUP_FILE;
    if (WriteWholeFile(path.c_str(), SkillGroupBytes(), PRIVATE_FILE_MODE) != FileWriteResult::WRITTEN)
        EKReport::error("SaveSkillGroups: the skill groups could not be saved to '%s'.\n", path.c_str());
}
