#pragma once
// The skills as the skills window shows them: the player's values, which the server's skill
// packets set, and the user's groups of skills, kept for all characters in "skillgrp.mul".
//
// "skillgrp.mul", all numbers 32-bit little-endian:
//   u32 numGroups (1 to MAX_SKILL_GROUPS)
//   17 bytes for each of groups 1 to numGroups - 1: the name, 0-terminated and 0-padded (group 0,
//     "Miscellaneous", is not stored)
//   i32 group of each skill id 0 to 49 (-1: a skill listed without a group)
// What the file gives is held within these bounds: a file with a count outside 1-12 or too short
// for its count is ignored (the single default group stays), a name ends within its 17 bytes and
// a group number outside -1 to numGroups - 1 becomes 0.

#include <cstddef>
#include <cstdint>
#include <string>

#include "world/skilltables.h"

constexpr int MAX_SKILL_GROUPS = 12;
constexpr int GROUP_NAME_BYTES = 17;
constexpr int MAX_GROUP_NAME = GROUP_NAME_BYTES - 1;
constexpr const char* SKILL_GROUP_FILE = "skillgrp.mul";
constexpr int NO_SKILL_GROUP = -1;

// The player's skill values in tenths, by skill id.
extern std::uint16_t mySkills[MAX_SKILLS];

extern std::int32_t numGroups;
extern char groupNames[MAX_SKILL_GROUPS][GROUP_NAME_BYTES];
extern std::int32_t skillGroup[MAX_SKILLS];

// The default skill table (nine skills, replaced when the skill files are read) and one group,
// then the user's groups from "skillgrp.mul" when it can be read.
void LoadSkillGroups();
// Takes the groups from the bytes of a skill-group file; false, with the groups unchanged and a
// warning, for a file the bounds above refuse.
bool ReadSkillGroups(const std::uint8_t* bytes, std::size_t size);
// The groups as "skillgrp.mul" holds them.
std::string SkillGroupBytes();
// Rewrites "skillgrp.mul" in the hard disk path (owner read and write only); a failure is logged.
void SaveSkillGroups();
