#pragma once
// The skill tables every user of skill names reads: the name and flag byte of each skill id,
// loaded from "skills.idx"/"skills.mul" (record n is skill id n: a flag byte, then the name), and
// the ids ordered by name. The server's skill ids follow the record numbers, so a record that is
// missing (or empty) keeps its id as an entry with an empty name and flag 0, which no chooser
// offers. Names are cut to SKILL_NAME_BYTES - 1 bytes and always 0-terminated.

#include <cstdint>

constexpr int MAX_SKILLS = 50;
constexpr int SKILL_NAME_BYTES = 80;

extern char skillNames[MAX_SKILLS][SKILL_NAME_BYTES];
extern std::uint8_t skillFlags[MAX_SKILLS];
// The entries in use: one past the last record found (0-50). An entry below it may be empty.
extern std::int32_t numSkills;
// The first numSkills skill ids ordered by name (byte-wise; equal names keep the order of their
// ids); the entries from numSkills on are 0.
extern std::uint8_t sortedSkills[MAX_SKILLS];

// Loads the tables from the skills files through the data file cache and sorts them.
void SetupSkillData();
// Orders sortedSkills by the names now in skillNames (after the tables were changed).
void SortSkills();
